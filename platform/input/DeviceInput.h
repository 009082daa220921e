#pragma once
// DeviceInput: what the device's input reports this frame (touches, mouse, keys, typed text,
// axes, gyroscope), sampled at the start of each frame, in its input phase. The running
// engine owns the state (InputState.h) and, headless, the input driver (InputDriver.h) feeds
// it; these static reads forward to the current engine's state (with no engine, to an empty
// one). Edges (a key that went down or up, a touch that began or ended, typed text) last one
// frame. Positions are pixels from the bottom left corner of the screen.

#include <string>
#include <string_view>

#include "platform/input/Key.h"
#include "platform/input/TouchRecord.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform {

class InputState;

class DeviceInput {
public:
    /// Fingers on the screen this frame (those that ended this frame included).
    static int touchCount();
    /// Touch `index` (0 .. touchCount() - 1), in the order the touches began; an index outside
    /// gives IndexOutOfRangeError.
    static TouchRecord GetTouch(int index);

    /// Held this frame. `Key::Escape` is the device's back key.
    static bool IsKeyHeld(Key key);
    /// Went down (or up) since the last frame: true for exactly one frame.
    static bool KeyWentDown(Key key);
    static bool KeyWentUp(Key key);

    static Vector2 mousePosition();
    static bool IsMouseButtonHeld(MouseButton button);
    static bool MouseButtonWentDown(MouseButton button);
    static bool MouseButtonWentUp(MouseButton button);

    /// The text typed since the last frame (UTF-8), empty when none.
    static const std::string& typedText();

    /// The value of an input axis of the project settings, in [-1, 1]: the input driver's value
    /// when it set one, else +1 while one of its positive keys is held, -1 for a negative one,
    /// 0 for both or neither. An axis the project does not define logs an error and gives 0.
    static float AxisValue(std::string_view name);

    static bool gyroscopeSupported();
    static bool gyroscopeEnabled();
    /// Turns the gyroscope on or off at once; it stays off where none is supported.
    static void SetGyroscopeEnabled(bool enabled);
    /// Gravity in device coordinates while the gyroscope is enabled, else zero.
    static Vector3 gyroscopeGravity();
    /// The device's attitude while the gyroscope is enabled, else the identity.
    static Quaternion gyroscopeAttitude();

    /// Makes `state` the one read (null: an empty one). The engine installs its own.
    static void Install(InputState* state);
};

}  // namespace platform
