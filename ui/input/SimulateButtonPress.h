#pragma once
// SimulateButtonPress: presses an on-screen button from code, either by running its click
// listeners directly or by injecting a two-frame tap at its centre into the UI input, so that
// the tap goes through hit testing and blocking like a finger's.

#include <string_view>

#include "platform/ui/UiButton.h"

namespace VeskaEngine {

class SimulateButtonPress {
public:
    static constexpr std::string_view LOG_TAG = "[SimulateButtonPress] ";

    SimulateButtonPress() = delete;

    /// Runs the button's click listeners now, whatever its state or what covers it.
    static void SimulateButtonPressSuccess(platform::UiButton& button);
    /// Injects a tap at the button's screen centre: it begins in the next frame the UI reads
    /// touches and ends in the one after. Needs an OverridableInput; a tap still pending from an
    /// earlier attempt makes this one do nothing (with a warning).
    static void SimulateButtonPressAttempt(platform::UiButton& button);
};

}  // namespace VeskaEngine
