/*
 * Forwards each static input call to one InputState shared by the whole process. Install sets
 * which one; the other calls go through State(), which picks the installed state or an empty one,
 * so no caller has to test for a running engine. SetGyroscopeEnabled changes that state, the
 * others read it.
 */
#include "platform/input/DeviceInput.h"

#include "platform/core/Errors.h"
#include "platform/input/InputState.h"

namespace platform {

namespace {
// Borrowed, not owned: nothing here deletes it, so a state must be replaced or cleared through
// Install before it is destroyed.
InputState* g_installed = nullptr;

InputState& State() {
    if (g_installed)
        return *g_installed;
    // Built on first use and kept, so typedText() can return a reference into it.
    static InputState empty;
    return empty;
}
}  // namespace

void DeviceInput::Install(InputState* state) {
    g_installed = state;
}

int DeviceInput::touchCount() {
    return static_cast<int>(State().touches().size());
}

TouchRecord DeviceInput::GetTouch(int index) {
    const auto& touches = State().touches();
    // With two touches, 0 and 1 pass and 2 throws.
    if (index < 0 || static_cast<std::size_t>(index) >= touches.size())
        throw IndexOutOfRangeError("No touch at index " + std::to_string(index));
    return touches[static_cast<std::size_t>(index)];
}

bool DeviceInput::IsKeyHeld(Key key) {
    return State().IsKeyHeld(key);
}
bool DeviceInput::KeyWentDown(Key key) {
    return State().KeyWentDown(key);
}
bool DeviceInput::KeyWentUp(Key key) {
    return State().KeyWentUp(key);
}

Vector2 DeviceInput::mousePosition() {
    return State().mousePosition();
}
bool DeviceInput::IsMouseButtonHeld(MouseButton button) {
    return State().IsMouseButtonHeld(button);
}
bool DeviceInput::MouseButtonWentDown(MouseButton button) {
    return State().MouseButtonWentDown(button);
}
bool DeviceInput::MouseButtonWentUp(MouseButton button) {
    return State().MouseButtonWentUp(button);
}

const std::string& DeviceInput::typedText() {
    return State().typedText();
}

float DeviceInput::AxisValue(std::string_view name) {
    return State().AxisValue(name);
}

bool DeviceInput::gyroscopeSupported() {
    return State().gyroscopeSupported();
}
bool DeviceInput::gyroscopeEnabled() {
    return State().gyroscopeEnabled();
}
void DeviceInput::SetGyroscopeEnabled(bool enabled) {
    State().SetGyroscopeEnabled(enabled);
}
Vector3 DeviceInput::gyroscopeGravity() {
    return State().gyroscopeGravity();
}
Quaternion DeviceInput::gyroscopeAttitude() {
    return State().gyroscopeAttitude();
}

}  // namespace platform
