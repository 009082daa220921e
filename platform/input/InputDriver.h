#pragma once
// InputDriver: the scriptable stand-in for the device's input, owned by the engine
// (`Engine::inputDriver()`). Every call posts to the engine's input state and is seen from
// the next frame on (sampled in that frame's input phase). Calls for one finger, key or mouse
// button queue up and take one frame each, in order: `Tap` begins in one frame and ends in the
// next; `Drag` begins, moves for `frames` frames and ends in the frame after the last move.
//
// A script (InputScript.h) plays on the engine's real time: each action is applied in the
// input phase of the first frame whose time reaches it (so it is seen in that frame), and is
// logged as it is applied ("input: 0.50 s: tap 0 540 960 (default.txt:3)").

#include <cstddef>
#include <string_view>

#include "platform/input/InputScript.h"
#include "platform/input/Key.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform {

class InputState;

class InputDriver {
public:
    explicit InputDriver(InputState& state) : state_(state) {}

    // Touches; positions are pixels from the bottom left corner of the screen.
    void TouchDown(int finger, Vector2 position);
    void TouchMove(int finger, Vector2 position);
    void TouchUp(int finger);
    /// Down, then up the frame after.
    void Tap(int finger, Vector2 position);
    /// Down at `from`, then `frames` moves (at least one) in even steps, the last at `to`, then
    /// up there.
    void Drag(int finger, Vector2 from, Vector2 to, int frames);

    void KeyDown(Key key);
    void KeyUp(Key key);
    /// Down, then up the frame after.
    void PressKey(Key key);
    void TypeText(std::string_view text);

    void MoveMouse(Vector2 position);
    void MouseDown(MouseButton button);
    void MouseUp(MouseButton button);

    /// Gives an axis of the project settings this value (clamped to -1 .. 1) in place of its
    /// keys', until cleared. An axis the project does not define: an error is logged, false.
    bool SetAxis(std::string_view name, float value);
    void ClearAxis(std::string_view name);

    void SetGyroscopeSupported(bool supported);
    void SetGravity(Vector3 gravity);
    void SetAttitude(Quaternion attitude);

    /// Applies one action now (as its own call would be); false when it is refused (an axis
    /// the project does not define).
    bool Apply(const InputAction& action);

    /// Plays `script` from the next input phase on, in place of any script playing.
    void Play(InputScript script);
    /// Actions of the playing script not applied yet.
    std::size_t scriptActionsLeft() const { return script_.actions().size() - nextAction_; }
    /// The engine's input phase, before the sample: applies and logs the script's actions due
    /// at `realTime` (seconds).
    void RunDue(double realTime);

private:
    InputState& state_;
    InputScript script_;
    std::size_t nextAction_ = 0;
};

}  // namespace platform
