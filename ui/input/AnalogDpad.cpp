/*
 * Polls two axes, compares each with the threshold and its negative, and turns the change since
 * the previous poll into press and release events.
 */
#include "ui/input/AnalogDpad.h"

#include "platform/input/DeviceInput.h"

namespace {

void RaiseEdge(bool now, bool before, platform::Event<>& pressed, platform::Event<>& released) {
    if (now && !before)
        pressed.Raise();
    else if (!now && before)
        released.Raise();
}

}  // namespace

AnalogDpad::AnalogDpad(std::string horzAxis, std::string vertAxis, float pressValueThreshold)
    : _horzAxis(std::move(horzAxis)),
      _vertAxis(std::move(vertAxis)),
      _pressValueThreshold(pressValueThreshold) {}

void AnalogDpad::OnUpdate() {
    // Saved before the new reading because the events and the just-pressed getters compare both
    // sets. An edge stays visible to the getters until the next call.
    _wasPressedUp = _isPressedUp;
    _wasPressedDown = _isPressedDown;
    _wasPressedLeft = _isPressedLeft;
    _wasPressedRight = _isPressedRight;

    const float h = platform::DeviceInput::AxisValue(_horzAxis);
    const float v = platform::DeviceInput::AxisValue(_vertAxis);
    _isPressedUp = v >= _pressValueThreshold;
    _isPressedRight = h >= _pressValueThreshold;
    _isPressedDown = v <= -_pressValueThreshold;
    _isPressedLeft = h <= -_pressValueThreshold;

    // Raised after all four states are set, so a handler can query any direction. A jump from
    // right to left raises the left press before the right release.
    RaiseEdge(_isPressedUp, _wasPressedUp, _pOnJustPressedUp, _pOnJustReleasedUp);
    RaiseEdge(_isPressedDown, _wasPressedDown, _pOnJustPressedDown, _pOnJustReleasedDown);
    RaiseEdge(_isPressedLeft, _wasPressedLeft, _pOnJustPressedLeft, _pOnJustReleasedLeft);
    RaiseEdge(_isPressedRight, _wasPressedRight, _pOnJustPressedRight, _pOnJustReleasedRight);
}
