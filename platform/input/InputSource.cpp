/*
 * Every read is forwarded to the static DeviceInput facade and nothing is stored here, so a
 * derived source that overrides some of the reads still gets the device's own answers from the
 * others.
 */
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

Vector2 InputSource::mousePosition() const {
    return DeviceInput::mousePosition();
}

bool InputSource::IsMouseButtonHeld(MouseButton button) const {
    return DeviceInput::IsMouseButtonHeld(button);
}

bool InputSource::MouseButtonWentDown(MouseButton button) const {
    return DeviceInput::MouseButtonWentDown(button);
}

bool InputSource::MouseButtonWentUp(MouseButton button) const {
    return DeviceInput::MouseButtonWentUp(button);
}

}  // namespace platform
