#pragma once
// AnimClip: one clip as the headless engine knows it: a name, a length in seconds, whether it
// loops, and its events (a named method called when playback passes a time). A clip is a
// record inside content: a state of an animation controller holds one, a clip player a list.
//
// Events are called on every component of the playing object that has a named method of that
// name (Reflection.h `TypeBuilder::Method`), enabled or not, with the event's argument; when no
// component has one, an error naming the method and the object is logged. An argument of a
// kind the method does not take is refused with the registry's message.

#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/reflect/MethodInfo.h"
#include "platform/reflect/Reflection.h"

namespace platform {

class SceneObject;

/// The argument an animation event passes to its method.
enum class AnimEventArgument { None = 0, Int = 1, Float = 2, String = 3, Object = 4 };

}  // namespace platform

KELMO_ENUM(platform::AnimEventArgument, "platform.AnimEventArgument",
           {{platform::AnimEventArgument::None, "None"},
            {platform::AnimEventArgument::Int, "Int"},
            {platform::AnimEventArgument::Float, "Float"},
            {platform::AnimEventArgument::String, "String"},
            {platform::AnimEventArgument::Object, "Object"}})

namespace platform {

struct AnimClipEvent {
    KELMO_RECORD(AnimClipEvent, "platform.AnimClipEvent")
public:
    /// Seconds from the clip's start, 0 to the clip's length.
    float time = 0;
    std::string method;
    /// Which of the values below is passed.
    AnimEventArgument argument = AnimEventArgument::None;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    Ref<Object> objectValue;

    MethodArgument Argument() const;

    static void Reflect(TypeBuilder<AnimClipEvent>& t) {
        t.Field("time", &AnimClipEvent::time, kSerialized);
        t.Field("method", &AnimClipEvent::method, kSerialized);
        t.Field("argument", &AnimClipEvent::argument, kSerialized);
        t.Field("intValue", &AnimClipEvent::intValue, kSerialized);
        t.Field("floatValue", &AnimClipEvent::floatValue, kSerialized);
        t.Field("stringValue", &AnimClipEvent::stringValue, kSerialized);
        t.Field("objectValue", &AnimClipEvent::objectValue, kSerialized);
    }
};

struct AnimClip {
    KELMO_RECORD(AnimClip, "platform.AnimClip")
public:
    std::string name;
    /// Seconds; 0 is a clip that is at its end as soon as it starts.
    float length = 0;
    bool loop = false;
    /// In time order once the clip is checked (`Check`).
    std::vector<AnimClipEvent> events;

    /// Checks the clip where content holds it (`place` names it in messages): a negative length
    /// becomes 0, events outside 0..length or without a method are dropped, each with a logged
    /// error; the events are then sorted by time (stable). True when nothing was wrong.
    bool Check(const std::string& place);

    /// Playback time (seconds since the clip started, counting every loop) as a fraction of the
    /// length: its whole part counts the finished passes. 1 for a clip of length 0.
    double NormalizedTime(double playTime) const;

    /// Calls the events that playback passes going from `from` to `to` seconds (both counted
    /// from the clip's start across loops), in time order, each loop too: those at a time in
    /// (from, to], or in [from, to] when `includeStart`. Calls go to the components of
    /// `target`; `shouldGoOn` is asked after each call and stops the walk when false.
    template <class ShouldGoOn>
    void FireEvents(SceneObject& target, double from, double to, bool includeStart,
                    ShouldGoOn shouldGoOn) const;

    static void Reflect(TypeBuilder<AnimClip>& t) {
        t.Field("name", &AnimClip::name, kSerialized);
        t.Field("length", &AnimClip::length, kSerialized);
        t.Field("loop", &AnimClip::loop, kSerialized);
        t.Field("events", &AnimClip::events, kSerialized);
    }
};

/// Calls an animation event's method on every component of `target` that has it (guarded: what
/// a method throws is logged and the others are still called); logs the errors described above.
void SendAnimEvent(SceneObject& target, const AnimClipEvent& event, const std::string& clipName);

// A very short looping clip under a long frame would call its events without end.
inline constexpr int kMaxClipLoopsPerStep = 1000;

template <class ShouldGoOn>
void AnimClip::FireEvents(SceneObject& target, double from, double to, bool includeStart,
                          ShouldGoOn shouldGoOn) const {
    if (events.empty() || to < from)
        return;
    const auto passed = [&](double t) { return (includeStart ? t >= from : t > from) && t <= to; };
    if (!loop || length <= 0) {
        for (const AnimClipEvent& e : events) {
            if (passed(e.time)) {
                SendAnimEvent(target, e, name);
                if (!shouldGoOn())
                    return;
            }
        }
        return;
    }
    const double len = length;
    long first = static_cast<long>(from / len);
    const long last = static_cast<long>(to / len);
    if (last - first > kMaxClipLoopsPerStep)
        first = last - kMaxClipLoopsPerStep;
    for (long cycle = first; cycle <= last; ++cycle) {
        for (const AnimClipEvent& e : events) {
            if (passed(static_cast<double>(cycle) * len + e.time)) {
                SendAnimEvent(target, e, name);
                if (!shouldGoOn())
                    return;
            }
        }
    }
}

}  // namespace platform
