#pragma once
// Screen: the size of the device screen in pixels. The headless engine has no display, so the
// size is a setting of the host (or a test); it starts as a phone in portrait, 1080 x 1920.

namespace platform {

class Screen {
public:
    static int width();
    static int height();
    /// Sets the size the screen reports; values below 1 are raised to 1.
    static void SetResolution(int width, int height);
};

}  // namespace platform
