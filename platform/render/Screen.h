#pragma once
// Screen: the size of the surface the frames are drawn to, in pixels, and its density.
// Headless it is 1920 x 1080 at 160 dots per inch until set; the size belongs to the running
// engine (a new engine starts from the default).

namespace platform {

class Screen {
public:
    static int width();
    static int height();
    /// Dots per inch.
    static float dpi();

    /// Sets the headless size; a width or height below 1 throws ArgumentOutOfRangeError.
    static void SetHeadlessSize(int width, int height);
    /// Sets the headless density; a value not above 0 throws ArgumentOutOfRangeError.
    static void SetHeadlessDpi(float dpi);
};

}  // namespace platform
