/*
 * Checks how the static screen size and safe area start, change and affect each other. The second
 * test needs the 1080 by 1920 starting state, not the size the first one leaves behind.
 */
#include <gtest/gtest.h>

#include "platform/device/Screen.h"

TEST(Screen, HeadlessSizeIsAPortraitPhoneUntilSet) {
    EXPECT_EQ(platform::Screen::width(), 1080);
    EXPECT_EQ(platform::Screen::height(), 1920);
    platform::Screen::SetResolution(640, 480);
    EXPECT_EQ(platform::Screen::width(), 640);
    EXPECT_EQ(platform::Screen::height(), 480);
    // Zero and negative sizes are both raised to 1, so neither dimension drops below one pixel.
    platform::Screen::SetResolution(0, -5);
    EXPECT_EQ(platform::Screen::width(), 1);
    EXPECT_EQ(platform::Screen::height(), 1);
}

TEST(Screen, TheSafeAreaIsTheWholeScreenUntilSet) {
    using platform::Rect;
    using platform::Screen;
    struct Case {
        const char* what;
        void (*act)();
        Rect expected;
    };
    // The rows run in order on shared state. The last one shows that the size set while the area
    // was fixed, 720 by 1280, comes through on reset.
    const Case cases[] = {
        {"default", [] {}, Rect(0, 0, 1080, 1920)},
        {"follows the size", [] { Screen::SetResolution(1080, 2340); }, Rect(0, 0, 1080, 2340)},
        {"set", [] { Screen::SetSafeArea(Rect(0, 80, 1080, 2200)); }, Rect(0, 80, 1080, 2200)},
        {"kept over a size change", [] { Screen::SetResolution(720, 1280); }, Rect(0, 80, 1080, 2200)},
        {"reset", [] { Screen::ResetSafeArea(); }, Rect(0, 0, 720, 1280)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        const Rect area = Screen::safeArea();
        EXPECT_EQ(area.x, c.expected.x);
        EXPECT_EQ(area.y, c.expected.y);
        EXPECT_EQ(area.width, c.expected.width);
        EXPECT_EQ(area.height, c.expected.height);
    }
}
