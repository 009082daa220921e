#pragma once
// The host's report of the screens: each screen registration, each completed show and exit, each
// change of the screen facade's location text and each back key press with its handled flag, in
// the log with the frame they happened in. The framework itself stays silent about them.

namespace kelmo::app {

/// Subscribes to screen registrations; call once, after the engine is made.
void ReportScreens();

}  // namespace kelmo::app
