/*
 * Drives FrameRateTracker with simulated frames of a fixed length, so the expected rates are exact
 * and do not depend on the speed of the machine.
 */
#include <gtest/gtest.h>

#include "diagnostics/device/FrameRateTracker.h"
#include "tests/support/EngineHarness.h"

using VeskaEngine::FrameRateTracker;

namespace {

// Runs `frames` frames, updating the tracker once in each.
void RunFrames(kelmo::test::EngineHarness& h, FrameRateTracker& tracker, int frames) {
    // The step comes first, so that each update sees the time of a new frame.
    for (int i = 0; i < frames; ++i) {
        h.Step();
        tracker.Update();
    }
}

TEST(FrameRateTracker, ASteadyRateReadsAsItIs) {
    struct Case {
        double frameStep;
        int frames;
        float fps;
    };
    // The first two cases last 2 s, four default periods of 0.5 s; in the third a single frame is
    // longer than a period.
    const Case cases[] = {{1.0 / 60.0, 120, 60.0f}, {1.0 / 30.0, 60, 30.0f}, {1.0, 5, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        auto config = kelmo::test::EngineHarness::DefaultConfig();
        config.frameStep = c.frameStep;
        kelmo::test::EngineHarness h(config);
        FrameRateTracker tracker;
        tracker.Reset();
        EXPECT_EQ(tracker._pCurrentFps(), 0.0f);
        RunFrames(h, tracker, c.frames);
        EXPECT_NEAR(tracker._pCurrentFps(), c.fps, 0.01f);
    }
}

TEST(FrameRateTracker, TheFirstUpdateWithoutResetMeasuresAtOnce) {
    kelmo::test::EngineHarness h;
    FrameRateTracker tracker;
    // One frame of 1/60 s is far below the 0.5 s period, yet a rate is already there.
    RunFrames(h, tracker, 1);
    EXPECT_NEAR(tracker._pCurrentFps(), 60.0f, 0.01f);
}

TEST(FrameRateTracker, APeriodOfZeroOrBelowBecomesTheDefault) {
    for (const float period : {0.0f, -1.0f, -0.001f})
        EXPECT_EQ(FrameRateTracker(period)._pMeasurePeriod(), FrameRateTracker::MEASURE_PERIOD_DEFAULT)
            << period;
    EXPECT_EQ(FrameRateTracker(0.25f)._pMeasurePeriod(), 0.25f);
    EXPECT_EQ(FrameRateTracker()._pMeasurePeriod(), 0.5f);
}

}  // namespace
