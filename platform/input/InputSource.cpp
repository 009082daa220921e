#include "platform/input/InputSource.h"

#include "platform/input/DeviceInput.h"

KELMO_REGISTER_TYPE(platform::InputSource)

namespace platform {

int InputSource::touchCount() const {
    return DeviceInput::touchCount();
}

TouchRecord InputSource::GetTouch(int index) const {
    return DeviceInput::GetTouch(index);
}

}  // namespace platform
