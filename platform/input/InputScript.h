#pragma once
// InputScript: a timed list of input actions for the input driver, read from a text file (the
// host's `--input FILE`). One action per line:
//
//     # a comment; blank lines are skipped too
//     TIME ACTION VALUES...
//
// TIME is seconds since start-up (0 or more, never earlier than the line before); the action
// is applied in the first frame whose time reaches it, and seen in that frame. Values are
// separated by spaces; positions are pixels from the bottom left corner of the screen.
//
//     down FINGER X Y            a finger touches the screen
//     move FINGER X Y            it moves
//     up FINGER                  it lifts
//     tap FINGER X Y             down, and up the frame after
//     drag FINGER X1 Y1 X2 Y2 N  down at (X1, Y1), N frames of moves to (X2, Y2), then up
//     key-down KEY               a key goes down ("Escape" is the back key); see Key.h
//     key-up KEY                 it goes up
//     key-press KEY              down, and up the frame after
//     text TEXT...               the rest of the line is typed
//     axis NAME VALUE            an axis of the project takes VALUE (-1 to 1) over its keys
//     axis-clear NAME            the axis follows its keys again
//     mouse-move X Y             the mouse moves
//     mouse-down BUTTON          Left, Right or Middle goes down
//     mouse-up BUTTON            it goes up
//     gyro-supported true|false  the device has a gyroscope (or not)
//     gyro-gravity X Y Z         the gyroscope's gravity
//     gyro-attitude X Y Z W      the gyroscope's attitude (a quaternion)
//
// FINGER is a whole number from 0, N one from 1. A malformed line refuses the whole script
// with "FILE:LINE: what is wrong".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Key.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform {

enum class InputActionKind {
    TouchDown,
    TouchMove,
    TouchUp,
    Tap,
    Drag,
    KeyDown,
    KeyUp,
    KeyPress,
    Text,
    Axis,
    AxisClear,
    MouseMove,
    MouseDown,
    MouseUp,
    GyroscopeSupported,
    Gravity,
    Attitude,
};

struct InputAction {
    double time = 0.0;
    InputActionKind kind = InputActionKind::TouchDown;
    int finger = 0;
    Vector2 position;
    /// Drag: where it ends, over `frames` frames of moves.
    Vector2 to;
    int frames = 1;
    Key key = Key::Escape;
    MouseButton button = MouseButton::Left;
    /// Text: what is typed; axis actions: the axis name.
    std::string text;
    /// Axis: the value.
    float value = 0.0f;
    /// Gyroscope support.
    bool flag = false;
    Vector3 gravity;
    Quaternion attitude = Quaternion::identity();
    /// The line as written from the action on ("tap 0 540 960"), and where it stands
    /// ("default.txt:3"), for the log.
    std::string source;
    std::string place;
};

class InputScript {
public:
    /// Reads a script's text; on the first malformed line returns nothing and sets `error`
    /// to "FILE:LINE: message" (FILE is `fileForMessages`).
    static std::optional<InputScript> Parse(std::string_view text, const std::string& fileForMessages,
                                            std::string& error);
    /// Reads a script file; a file that cannot be read is an error as well.
    static std::optional<InputScript> Load(const std::string& path, std::string& error);

    /// In time order (as written).
    const std::vector<InputAction>& actions() const { return actions_; }

private:
    std::vector<InputAction> actions_;
};

}  // namespace platform
