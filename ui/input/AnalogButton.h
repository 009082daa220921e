#pragma once
// AnalogButton: an on-screen button whose output ramps from 0 to 1 over a press time and back
// over a release time, shaped by curves. An opposite button held down cancels this one; a
// toggle button flips on each press and ignores releases. The ramp lives in AnalogButtonCore,
// the timings and curves in AnalogButtonParams.

#include <memory>
#include <string_view>

#include "platform/anim/Curve.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"

namespace VeskaEngine {

class AnalogButtonParams {
    KELMO_RECORD(AnalogButtonParams, "VeskaEngine.AnalogButtonParams")
public:
    static constexpr std::string_view LOG_TAG = "[AnalogButtonParams] ";

    AnalogButtonParams() = default;

    float _pDownTime() const { return _downTime; }
    void Set_pDownTime(float seconds) { _downTime = seconds; }
    const platform::Curve& _pDownCurve() const { return _downCurve; }
    platform::Curve& _pDownCurve() { return _downCurve; }
    float _pUpTime() const { return _upTime; }
    void Set_pUpTime(float seconds) { _upTime = seconds; }
    const platform::Curve& _pUpCurve() const { return _upCurve; }
    platform::Curve& _pUpCurve() { return _upCurve; }

    /// Copies the times and the curves' keys.
    void CopyFrom(const AnalogButtonParams& src);

    static void Reflect(platform::TypeBuilder<AnalogButtonParams>& t) {
        t.Field("_downTime", &AnalogButtonParams::_downTime, platform::kSerialized);
        t.Field("_downCurve", &AnalogButtonParams::_downCurve, platform::kSerialized);
        t.Field("_upTime", &AnalogButtonParams::_upTime, platform::kSerialized);
        t.Field("_upCurve", &AnalogButtonParams::_upCurve, platform::kSerialized);
    }

private:
    float _downTime = 0.0f;
    platform::Curve _downCurve;
    float _upTime = 0.0f;
    platform::Curve _upCurve;
};

class AnalogButtonCore {
public:
    static constexpr std::string_view LOG_TAG = "[AnalogButtonCore] ";

    /// The down curve at the ramp position while pressed, else the up curve there.
    float _pValue() const;
    /// The ramp position in [0, 1].
    float _pCurrTime() const { return _currTime; }
    void Update(bool buttonDown, float dt);
    void SetParams(const AnalogButtonParams& newParams) { _params.CopyFrom(newParams); }
    void SetFullyUp();

private:
    AnalogButtonParams _params;
    bool _buttonDown = false;
    float _currTime = 0.0f;
};

class AnalogButton : public platform::Component {
    KELMO_OBJECT(AnalogButton, platform::Component, "VeskaEngine.AnalogButton")
public:
    static constexpr std::string_view LOG_TAG = "[AnalogButton] ";

    AnalogButton() = default;

    /// The core's value (0 before wake).
    float _pValue() const { return _core ? _core->_pValue() : 0.0f; }
    const AnalogButtonCore* core() const { return _core.get(); }

    void OnPressed();
    void OnReleased();

    AnalogButtonParams& params() { return _params; }
    void SetOppositeButton(platform::Ref<AnalogButton> button) { _oppositeButton = std::move(button); }
    void SetIsToggle(bool isToggle) { _isToggle = isToggle; }

    static void Reflect(platform::TypeBuilder<AnalogButton>& t) {
        t.Field("_params", &AnalogButton::_params, platform::kSerialized);
        t.Field("_oppositeButton", &AnalogButton::_oppositeButton, platform::kSerialized);
        t.Field("_isToggle", &AnalogButton::_isToggle, platform::kSerialized);
    }

protected:
    void OnWake() override;
    void OnStart() override;
    void OnFrame() override;

private:
    AnalogButtonParams _params;
    platform::Ref<AnalogButton> _oppositeButton;
    std::unique_ptr<AnalogButtonCore> _core;
    bool _buttonDown = false;
    bool _isToggle = false;
};

}  // namespace VeskaEngine
