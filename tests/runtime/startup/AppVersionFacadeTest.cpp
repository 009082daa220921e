/*
 * Checks two start-up pieces against a harness: reading the application version out of the
 * package, and a component that sets the screen timeout. The harness configuration decides which
 * package is read, so each version test picks its own.
 */
#include <gtest/gtest.h>

#include "platform/device/Screen.h"
#include "platform/scene/SceneObject.h"
#include "runtime/startup/AppVersionFacade.h"
#include "runtime/startup/SetScreenSleepTimeout.h"
#include "tests/support/EngineHarness.h"

namespace {

TEST(AppVersionFacade, ReadsAndParsesTheBundleVersion) {
    // The test package ships BUNDLE_VERSION=1.2.3.
    kelmo::test::EngineHarness h{kelmo::test::EngineHarness::FixtureConfig()};
    EXPECT_EQ(AppVersionFacade::_pAppVersionString(), "1.2.3");
    auto version = AppVersionFacade::_pAppVersion();
    ASSERT_TRUE(version);
    EXPECT_EQ(version->major(), 1);
    EXPECT_EQ(version->minor(), 2);
    EXPECT_EQ(version->build(), 3);
}

// The default text "0" is a single number, which does not parse as a version, so the text exists
// while the parsed value is empty.
TEST(AppVersionFacade, WithoutBuildInformationTheVersionIsTheDefaultAndEmpty) {
    auto config = kelmo::test::EngineHarness::DefaultConfig();
    config.appPackageDir = kelmo::test::EngineHarness::SourcePath("tests/fixtures/lifecycle");
    kelmo::test::EngineHarness h(config);
    EXPECT_EQ(AppVersionFacade::_pAppVersionString(), "0");
    EXPECT_FALSE(AppVersionFacade::_pAppVersion());
}

TEST(SetScreenSleepTimeout, SetsTheTimeoutWhenItWakes) {
    kelmo::test::EngineHarness h;
    EXPECT_EQ(platform::Screen::sleepTimeout(), platform::Screen::kSystemSetting);
    // The setup function fills the field before the component wakes, so the timeout has already
    // changed when AddComponent returns, without a frame step.
    platform::SceneObject::Create("Sleep")->AddComponent<SetScreenSleepTimeout>(
        [](SetScreenSleepTimeout& s) { s._sleepTimeout = SetScreenSleepTimeout::NEVER_SLEEP; });
    EXPECT_EQ(platform::Screen::sleepTimeout(), -1);
    platform::SceneObject::Create("Sleep")->AddComponent<SetScreenSleepTimeout>(
        [](SetScreenSleepTimeout& s) { s._sleepTimeout = 30; });
    EXPECT_EQ(platform::Screen::sleepTimeout(), 30);
}

}  // namespace
