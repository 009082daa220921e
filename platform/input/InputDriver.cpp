/*
 * Turns input calls and scripted actions into posts on the engine's InputState. A direct call
 * posts at once and leaves it to the state to spread queued events over frames. A script takes the
 * same way: Play stores it, RunDue picks the actions whose time has come, and Apply hands each to
 * its public method.
 */
#include "platform/input/InputDriver.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/input/InputState.h"
#include "platform/text/NumberText.h"

namespace platform {

using Kind = InputState::EventKind;

void InputDriver::TouchDown(int finger, Vector2 position) {
    state_.Post(Kind::TouchDown, finger, position);
}
void InputDriver::TouchMove(int finger, Vector2 position) {
    state_.Post(Kind::TouchMove, finger, position);
}
void InputDriver::TouchUp(int finger) {
    state_.Post(Kind::TouchUp, finger);
}

// Posts both events at once; the state's queue for the finger is what puts the up a frame after
// the down.
void InputDriver::Tap(int finger, Vector2 position) {
    TouchDown(finger, position);
    TouchUp(finger);
}

void InputDriver::Drag(int finger, Vector2 from, Vector2 to, int frames) {
    // Zero or a negative count becomes 1, which keeps the division below valid and still gives one
    // move, straight to `to`.
    frames = std::max(frames, 1);
    TouchDown(finger, from);
    // From (0, 0) to (100, 0) in 4 frames the moves go to x = 25, 50, 75 and 100; with the down
    // and the up that makes six events.
    for (int i = 1; i <= frames; ++i) {
        // The last step lands on `to` exactly.
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        TouchMove(finger, i == frames ? to : from + (to - from) * t);
    }
    TouchUp(finger);
}

void InputDriver::KeyDown(Key key) {
    state_.Post(Kind::KeyDown, static_cast<int>(key));
}
void InputDriver::KeyUp(Key key) {
    state_.Post(Kind::KeyUp, static_cast<int>(key));
}
void InputDriver::PressKey(Key key) {
    KeyDown(key);
    KeyUp(key);
}
void InputDriver::TypeText(std::string_view text) {
    state_.PostText(text);
}

void InputDriver::MoveMouse(Vector2 position) {
    state_.PostMousePosition(position);
}
void InputDriver::MouseDown(MouseButton button) {
    state_.Post(Kind::ButtonDown, static_cast<int>(button));
}
void InputDriver::MouseUp(MouseButton button) {
    state_.Post(Kind::ButtonUp, static_cast<int>(button));
}

bool InputDriver::SetAxis(std::string_view name, float value) {
    if (!state_.HasAxis(name)) {
        Log::Error("Input axis \"" + std::string(name) + "\" is not defined in the project settings");
        return false;
    }
    state_.PostAxis(std::string(name), std::clamp(value, -1.0f, 1.0f));
    return true;
}
void InputDriver::ClearAxis(std::string_view name) {
    // No value means the axis goes back to its keys. The name is not checked here, unlike in
    // SetAxis.
    state_.PostAxis(std::string(name), std::nullopt);
}

void InputDriver::SetGyroscopeSupported(bool supported) {
    state_.PostGyroscopeSupported(supported);
}
void InputDriver::SetGravity(Vector3 gravity) {
    state_.PostGravity(gravity);
}
void InputDriver::SetAttitude(Quaternion attitude) {
    state_.PostAttitude(attitude);
}

// Only Axis can be refused, so its case returns SetAxis's answer while the others reach the true
// at the end.
bool InputDriver::Apply(const InputAction& a) {
    switch (a.kind) {
        case InputActionKind::TouchDown:
            TouchDown(a.finger, a.position);
            break;
        case InputActionKind::TouchMove:
            TouchMove(a.finger, a.position);
            break;
        case InputActionKind::TouchUp:
            TouchUp(a.finger);
            break;
        case InputActionKind::Tap:
            Tap(a.finger, a.position);
            break;
        case InputActionKind::Drag:
            Drag(a.finger, a.position, a.to, a.frames);
            break;
        case InputActionKind::KeyDown:
            KeyDown(a.key);
            break;
        case InputActionKind::KeyUp:
            KeyUp(a.key);
            break;
        case InputActionKind::KeyPress:
            PressKey(a.key);
            break;
        case InputActionKind::Text:
            TypeText(a.text);
            break;
        case InputActionKind::Axis:
            return SetAxis(a.text, a.value);
        case InputActionKind::AxisClear:
            ClearAxis(a.text);
            break;
        case InputActionKind::MouseMove:
            MoveMouse(a.position);
            break;
        case InputActionKind::MouseDown:
            MouseDown(a.button);
            break;
        case InputActionKind::MouseUp:
            MouseUp(a.button);
            break;
        case InputActionKind::GyroscopeSupported:
            SetGyroscopeSupported(a.flag);
            break;
        case InputActionKind::Gravity:
            SetGravity(a.gravity);
            break;
        case InputActionKind::Attitude:
            SetAttitude(a.attitude);
            break;
    }
    return true;
}

// Drops what was left of an earlier script. Times count on the clock given to RunDue, not from
// this call: when played at 10 s, an action at 2 s is due in the next RunDue.
void InputDriver::Play(InputScript script) {
    script_ = std::move(script);
    nextAction_ = 0;
}

void InputDriver::RunDue(double realTime) {
    const auto& actions = script_.actions();
    // Frame times are sums of the frame step: a little slack keeps "at 0.5 s" on its frame.
    while (nextAction_ < actions.size() && actions[nextAction_].time <= realTime + 1e-9) {
        // The index moves on before the action is applied, so each is applied once. The loop stops
        // at the first action not yet due, which relies on times never going down, as
        // InputScript::Parse makes sure.
        const InputAction& a = actions[nextAction_++];
        Log::Info("input: " + FormatNumber(a.time, "F2") + " s: " + a.source + " (" + a.place + ")");
        // The result is dropped: a refused axis has logged its error, and the script goes on.
        Apply(a);
    }
}

}  // namespace platform
