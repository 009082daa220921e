#pragma once
// Screen: the size of the device screen in pixels. The headless engine has no display, so the
// size is a setting of the host (or a test); it starts as a phone in portrait, 1080 x 1920.

#include "platform/math/Rect.h"

namespace platform {

class Screen {
public:
    static int width();
    static int height();
    /// Sets the size the screen reports; values below 1 are raised to 1.
    static void SetResolution(int width, int height);

    /// The part of the screen clear of notches and rounded corners, in pixels from the bottom
    /// left corner: the whole screen (following its size) until one is set.
    static Rect safeArea();
    /// Sets the safe area reported from now on, as given, whatever the screen's size.
    static void SetSafeArea(const Rect& area);
    /// The safe area is the whole screen again.
    static void ResetSafeArea();

    /// Seconds of inactivity before the screen dims: kNeverSleep, kSystemSetting (the device's
    /// own setting, the default) or a positive number of seconds.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
    static int sleepTimeout();
    static void SetSleepTimeout(int seconds);
};

}  // namespace platform
