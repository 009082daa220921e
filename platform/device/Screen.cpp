#include "platform/device/Screen.h"

namespace platform {

namespace {
struct ScreenSize {
    int width = 1080;
    int height = 1920;
    int sleepTimeout = Screen::kSystemSetting;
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

int Screen::sleepTimeout() {
    return Size().sleepTimeout;
}
void Screen::SetSleepTimeout(int seconds) {
    Size().sleepTimeout = seconds;
}

}  // namespace platform
