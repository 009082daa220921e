/*
 * Checks the frame-rate display in two steps: what waking does to the label root and which
 * defaults hold, then how a measured rate is turned into text.
 */
#include <gtest/gtest.h>

#include "diagnostics/debug/DebugFPSDisplay.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/EngineHarness.h"

using platform::Ref;

TEST(DebugFPSDisplay, WakeHidesTheLabelRootAndDefaultsHold) {
    kelmo::test::EngineHarness h;
    const Ref<platform::SceneObject> root = platform::SceneObject::Create("Labels");
    // The root is assigned in the callback, so that waking finds it and can hide it.
    auto display = platform::SceneObject::Create("Fps")->AddComponent<DebugFPSDisplay>(
        [&](DebugFPSDisplay& d) { d._uiRoot = root; });
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(display->_displayType, DebugFPSDisplay::EDisplayType::IMMEDIATE_GUI);
    EXPECT_EQ(display->_textAnchor, platform::UiAlignment::UpperCenter);
    EXPECT_EQ(display->_fontSize, 40);
    EXPECT_EQ(display->_pFrameRateTracker()._pMeasurePeriod(), 0.5f);
    const auto& table = DebugFPSDisplay::_pAnchorTable();
    // The table is indexed by the alignment's number. Its y grows downwards: 0 is the upper edge,
    // 1 the lower.
    EXPECT_EQ(table[static_cast<int>(platform::UiAlignment::UpperCenter)], (platform::Vector2{0.5f, 0.0f}));
    EXPECT_EQ(table[static_cast<int>(platform::UiAlignment::LowerRight)], (platform::Vector2{1.0f, 1.0f}));

    // Without a root nothing else is touched.
    platform::SceneObject::Create("Bare")->AddComponent<DebugFPSDisplay>();
    EXPECT_TRUE(h.log().entries().empty()) << h.log().Dump();
}

TEST(DebugFPSDisplay, RateTextHasTheDecimalsAskedFor) {
    auto config = kelmo::test::EngineHarness::DefaultConfig();
    config.frameStep = 1.0 / 59.6;
    kelmo::test::EngineHarness h(config);
    auto display = platform::SceneObject::Create("Fps")->AddComponent<DebugFPSDisplay>();
    // 90 frames at 1/59.6 s last about 1.5 s, three measuring periods of 0.5 s, so a rate is
    // ready.
    h.Step(90);
    struct Case {
        int decimals;
        const char* text;
    };
    // The value is rounded, not cut off, and trailing zeros stay.
    for (const Case c : {Case{0, "60"}, Case{1, "59.6"}, Case{2, "59.60"}}) {
        display->_decimalPlaces = c.decimals;
        EXPECT_EQ(display->_pCurrentFpsString(), c.text) << c.decimals;
    }
}
