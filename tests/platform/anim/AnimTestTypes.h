/*
 * Provides two reflected types that write each call they receive as a line of text into the list
 * behind Calls(), so that a test can compare what happened with plain strings. Both write to the
 * same list, and their labels tell the sources apart. The list is not tied to one object, so a
 * test clears it before it starts counting.
 */
#pragma once
// Types that the animation fixtures (tests/fixtures/anim) name: an event receiver with a named
// method per argument kind, and a state behaviour that records its steps.

#include <cstdio>
#include <string>

#include "platform/anim/StateAnimator.h"
#include "platform/anim/StateBehaviour.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "tests/support/Recorder.h"

namespace kelmo::test {

class EventProbe : public platform::Component {
    KELMO_OBJECT(EventProbe, platform::Component, "Tests.EventProbe")
public:
    std::string _label = "probe";

    void Ping() { Calls().push_back(_label + ":Ping"); }
    void TakeInt(int v) { Calls().push_back(_label + ":int " + std::to_string(v)); }
    // std::to_string prints a float with six decimals, so 0.5 is recorded as "0.500000".
    void TakeFloat(float v) { Calls().push_back(_label + ":float " + std::to_string(v)); }
    void TakeString(const std::string& v) { Calls().push_back(_label + ":string " + v); }
    void TakeObject(platform::Ref<platform::Object> v) {
        // An unset reference is recorded as "none" rather than dereferenced.
        Calls().push_back(_label + ":object " + (v ? v->name() : std::string("none")));
    }
    void EndTweenIn() { Calls().push_back(_label + ":EndTweenIn"); }
    void EndTweenOut() { Calls().push_back(_label + ":EndTweenOut"); }

    static void Reflect(platform::TypeBuilder<EventProbe>& t) {
        t.Field("_label", &EventProbe::_label, platform::kSerialized);
        t.Method("Ping", &EventProbe::Ping);
        t.Method("TakeInt", &EventProbe::TakeInt);
        t.Method("TakeFloat", &EventProbe::TakeFloat);
        t.Method("TakeString", &EventProbe::TakeString);
        t.Method("TakeObject", &EventProbe::TakeObject);
        // The reflected name differs from the C++ one: an event must name ANIM_EVENT_EndTweenIn,
        // while the recorded line says only EndTweenIn.
        t.Method("ANIM_EVENT_EndTweenIn", &EventProbe::EndTweenIn);
        t.Method("ANIM_EVENT_EndTweenOut", &EventProbe::EndTweenOut);
    }
};

/// Records "label:enter State @t #n on Object" and "label:leave …", where n counts this copy's
/// steps (so two animators sharing one copy would show it).
class RecordingBehaviour : public platform::StateBehaviour {
    KELMO_OBJECT(RecordingBehaviour, platform::StateBehaviour, "Tests.RecordingBehaviour")
public:
    std::string _label;
    // Not reflected as a field, unlike the label, so content data does not set it.
    int steps = 0;

    void OnEnterState(platform::StateAnimator& animator, const platform::LayerStateInfo& state) override {
        Note("enter", animator, state);
    }
    void OnLeaveState(platform::StateAnimator& animator, const platform::LayerStateInfo& state) override {
        Note("leave", animator, state);
    }

    static void Reflect(platform::TypeBuilder<RecordingBehaviour>& t) {
        t.Field("_label", &RecordingBehaviour::_label, platform::kSerialized);
    }

private:
    // Builds one line for either step, for example "A:enter Idle @0.50 #1 on Door". The time is
    // rounded to two decimals so that small float differences do not change the text, and the
    // counter is raised before it is written, so the first step is #1.
    void Note(const char* step, platform::StateAnimator& animator, const platform::LayerStateInfo& state) {
        char time[32];
        std::snprintf(time, sizeof time, "%.2f", static_cast<double>(state.normalizedTime));
        Calls().push_back(_label + ":" + step + " " + std::string(state.name) + " @" + time + " #" +
                          std::to_string(++steps) + " on " + animator.name());
    }
};

}  // namespace kelmo::test
