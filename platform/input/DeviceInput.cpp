#include "platform/input/DeviceInput.h"

#include "platform/core/Errors.h"

namespace platform {

// No input device is connected yet: no touches.
int DeviceInput::touchCount() {
    return 0;
}

TouchRecord DeviceInput::GetTouch(int) {
    throw IndexOutOfRangeError("No touch at that index");
}

}  // namespace platform
