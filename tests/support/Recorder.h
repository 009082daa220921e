#pragma once
// A component that appends each callback it receives to a shared call log as
// "label:callback", and can run a test's action inside any callback.

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace kelmo::test {

/// The shared call log of every Recorder in the test.
std::vector<std::string>& Calls();

class Recorder : public platform::Component {
    KELMO_OBJECT(Recorder, platform::Component, "Tests.Recorder")
public:
    std::string label = "r";
    /// Which callbacks to record; the per-frame ones are off unless asked for.
    bool recordFrames = false;
    std::function<void(Recorder&)> onWake, onEnable, onStart, onFrame, onDisable, onDestroy;

protected:
    void OnWake() override { Note("wake", onWake); }
    void OnEnable() override { Note("enable", onEnable); }
    void OnStart() override { Note("start", onStart); }
    void OnFrame() override {
        if (recordFrames)
            Calls().push_back(label + ":frame");
        if (onFrame)
            onFrame(*this);
    }
    void OnLateFrame() override {
        if (recordFrames)
            Calls().push_back(label + ":late");
    }
    void OnPhysicsStep() override {
        if (recordFrames)
            Calls().push_back(label + ":physics");
    }
    void OnDisable() override { Note("disable", onDisable); }
    void OnDestroy() override { Note("destroy", onDestroy); }
    void OnAppPause(bool paused) override { Calls().push_back(label + (paused ? ":pause" : ":resume")); }
    void OnAppFocus(bool focused) override { Calls().push_back(label + (focused ? ":focus" : ":blur")); }
    void OnAppQuit() override { Calls().push_back(label + ":quit"); }

private:
    void Note(const char* what, const std::function<void(Recorder&)>& action) {
        Calls().push_back(label + ":" + what);
        if (action)
            action(*this);
    }
};

/// A second recording type with its own execution order, for ordering tests.
class EarlyRecorder : public Recorder {
    KELMO_OBJECT(EarlyRecorder, Recorder, "Tests.EarlyRecorder")
};

}  // namespace kelmo::test
