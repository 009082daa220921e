/*
 * Keeps the reported screen values in one process-wide static, built on first use, so they need no
 * engine and outlast one: what a test sets stays until it is set again.
 */
#include "platform/device/Screen.h"

#include <optional>

namespace platform {

namespace {
struct ScreenSize {
    int width = 1080;
    int height = 1920;
    int sleepTimeout = Screen::kSystemSetting;
    std::optional<Rect> safeArea;
};

ScreenSize& Size() {
    static ScreenSize size;
    return size;
}
}  // namespace

int Screen::width() {
    return Size().width;
}
int Screen::height() {
    return Size().height;
}

void Screen::SetResolution(int width, int height) {
    Size().width = width < 1 ? 1 : width;
    Size().height = height < 1 ? 1 : height;
}

Rect Screen::safeArea() {
    const ScreenSize& s = Size();
    // Worked out on each call while no area is set: after SetResolution(800, 0) it is 800 x 1.
    return s.safeArea ? *s.safeArea
                      : Rect(0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height));
}
void Screen::SetSafeArea(const Rect& area) {
    Size().safeArea = area;
}
void Screen::ResetSafeArea() {
    Size().safeArea.reset();
}

int Screen::sleepTimeout() {
    return Size().sleepTimeout;
}
void Screen::SetSleepTimeout(int seconds) {
    Size().sleepTimeout = seconds;
}

}  // namespace platform
