#include <gtest/gtest.h>

#include "platform/device/Screen.h"

TEST(Screen, HeadlessSizeIsAPortraitPhoneUntilSet) {
    EXPECT_EQ(platform::Screen::width(), 1080);
    EXPECT_EQ(platform::Screen::height(), 1920);
    platform::Screen::SetResolution(640, 480);
    EXPECT_EQ(platform::Screen::width(), 640);
    EXPECT_EQ(platform::Screen::height(), 480);
    platform::Screen::SetResolution(0, -5);
    EXPECT_EQ(platform::Screen::width(), 1);
    EXPECT_EQ(platform::Screen::height(), 1);
}
