#pragma once
// TouchRecord: one finger on the screen as the device reports it in a frame.

#include "platform/core/TypeInfo.h"
#include "platform/math/Vector2.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct TouchRecord {
    int fingerId = 0;
    /// Pixels from the bottom left corner of the screen.
    Vector2 position;
    /// Pixels moved since the previous frame.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 0;
};

}  // namespace platform
