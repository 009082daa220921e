/*
 * Passes the screen's values to and from the state held by Graphics, keeping no copy here.
 */
#include "platform/render/Screen.h"

#include "platform/core/Errors.h"
#include "platform/render/Graphics.h"

namespace platform {

int Screen::width() { return Graphics::State().screenWidth; }
int Screen::height() { return Graphics::State().screenHeight; }
float Screen::dpi() { return Graphics::State().screenDpi; }

void Screen::SetHeadlessSize(int width, int height) {
    // Both sides are checked before either is stored, so a rejected size changes nothing.
    if (width < 1) throw ArgumentOutOfRangeError("width");
    if (height < 1) throw ArgumentOutOfRangeError("height");
    Graphics::State().screenWidth = width;
    Graphics::State().screenHeight = height;
}

void Screen::SetHeadlessDpi(float dpi) {
    // Written as a negation so that NaN is refused too.
    if (!(dpi > 0.0f)) throw ArgumentOutOfRangeError("dpi");
    Graphics::State().screenDpi = dpi;
}

}  // namespace platform
