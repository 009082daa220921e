/*
 * Turns press and release calls plus a per-frame tick into a ramp position, read through the down
 * or up curve. The button holds the logical pressed state. Its core, created on wake, gets a copy
 * of the parameters on start, so later edits to the button's times do not reach the ramp.
 */
#include "ui/input/AnalogButton.h"

#include <algorithm>

#include "platform/core/Time.h"

KELMO_REGISTER_TYPE(VeskaEngine::AnalogButton)

namespace VeskaEngine {

void AnalogButtonParams::CopyFrom(const AnalogButtonParams& src) {
    _downTime = src._downTime;
    _downCurve.SetKeys(src._downCurve.keys());
    _upTime = src._upTime;
    _upCurve.SetKeys(src._upCurve.keys());
}

float AnalogButtonCore::_pValue() const {
    return _buttonDown ? _params._pDownCurve().Evaluate(_currTime) : _params._pUpCurve().Evaluate(_currTime);
}

void AnalogButtonCore::Update(bool buttonDown, float dt) {
    _buttonDown = buttonDown;
    if (buttonDown) {
        const float downTime = _params._pDownTime();
        // With a down time of 0.2 s, a 0.05 s frame adds 0.25. A time of zero or less jumps to the
        // end and avoids the division.
        _currTime = downTime > 0.0f ? std::min(_currTime + dt / downTime, 1.0f) : 1.0f;
    } else {
        const float upTime = _params._pUpTime();
        _currTime = upTime > 0.0f ? std::max(_currTime - dt / upTime, 0.0f) : 0.0f;
    }
}

void AnalogButtonCore::SetFullyUp() {
    _currTime = 0.0f;
    _buttonDown = false;
}

void AnalogButton::OnWake() {
    _core = std::make_unique<AnalogButtonCore>();
}

void AnalogButton::OnStart() {
    _core->SetParams(_params);
}

void AnalogButton::OnFrame() {
    if (_oppositeButton && _oppositeButton->_buttonDown && !_buttonDown)
        _core->SetFullyUp();
    _core->Update(_buttonDown, platform::Time::deltaTime());
}

void AnalogButton::OnPressed() {
    _buttonDown = _isToggle ? !_buttonDown : true;
    // A zero step switches curves at once without moving the ramp, unless the time is not
    // positive.
    if (_core)
        _core->Update(_buttonDown, 0.0f);
}

void AnalogButton::OnReleased() {
    if (_isToggle)
        return;
    _buttonDown = false;
    if (_core)
        _core->Update(false, 0.0f);
}

}  // namespace VeskaEngine
