#pragma once
// AnalogDpad: two input axes read as four digital directions with press and release edges.
// The owner calls OnUpdate once per frame; a direction is pressed while its axis is at or
// beyond the threshold (both ends inclusive).

#include <string>
#include <string_view>

#include "platform/core/Event.h"

class AnalogDpad {
public:
    static constexpr std::string_view LOG_TAG = "[AnalogDpad] ";
    static constexpr std::string_view HORZ_AXIS_DEFAULT = "Horizontal";
    static constexpr std::string_view VERT_AXIS_DEFAULT = "Vertical";
    static constexpr float PRESS_VALUE_THRESHOLD_DEFAULT = 0.9f;

    explicit AnalogDpad(std::string horzAxis = std::string(HORZ_AXIS_DEFAULT),
                        std::string vertAxis = std::string(VERT_AXIS_DEFAULT),
                        float pressValueThreshold = PRESS_VALUE_THRESHOLD_DEFAULT);

    /// Reads the axes, keeps the previous states and raises the edge events.
    void OnUpdate();

    bool _pIsPressedUp() const { return _isPressedUp; }
    bool _pIsJustPressedUp() const { return _isPressedUp && !_wasPressedUp; }
    bool _pIsJustReleasedUp() const { return !_isPressedUp && _wasPressedUp; }
    bool _pIsPressedDown() const { return _isPressedDown; }
    bool _pIsJustPressedDown() const { return _isPressedDown && !_wasPressedDown; }
    bool _pIsJustReleasedDown() const { return !_isPressedDown && _wasPressedDown; }
    bool _pIsPressedLeft() const { return _isPressedLeft; }
    bool _pIsJustPressedLeft() const { return _isPressedLeft && !_wasPressedLeft; }
    bool _pIsJustReleasedLeft() const { return !_isPressedLeft && _wasPressedLeft; }
    bool _pIsPressedRight() const { return _isPressedRight; }
    bool _pIsJustPressedRight() const { return _isPressedRight && !_wasPressedRight; }
    bool _pIsJustReleasedRight() const { return !_isPressedRight && _wasPressedRight; }

    platform::Event<> _pOnJustPressedUp;
    platform::Event<> _pOnJustReleasedUp;
    platform::Event<> _pOnJustPressedDown;
    platform::Event<> _pOnJustReleasedDown;
    platform::Event<> _pOnJustPressedLeft;
    platform::Event<> _pOnJustReleasedLeft;
    platform::Event<> _pOnJustPressedRight;
    platform::Event<> _pOnJustReleasedRight;

private:
    std::string _horzAxis;
    std::string _vertAxis;
    float _pressValueThreshold;
    bool _isPressedUp = false;
    bool _isPressedDown = false;
    bool _isPressedLeft = false;
    bool _isPressedRight = false;
    bool _wasPressedUp = false;
    bool _wasPressedDown = false;
    bool _wasPressedLeft = false;
    bool _wasPressedRight = false;
};
