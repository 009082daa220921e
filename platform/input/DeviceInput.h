#pragma once
// DeviceInput: what the device's input reports this frame (touches, mouse, keys, typed text,
// axes, gyroscope), sampled at the start of each frame. Headless, the input driver
// (InputDriver.h) feeds it; edges (a key that went down, a touch that began) last one frame.

#include "platform/input/TouchRecord.h"

namespace platform {

class DeviceInput {
public:
    /// Fingers on the screen this frame.
    static int touchCount();
    /// Touch `index` (0 .. touchCount() - 1); an index outside gives IndexOutOfRangeError.
    static TouchRecord GetTouch(int index);
};

}  // namespace platform
