/*
 * Tests timers that count the time the application is open and keep their totals in the SAFETIMER
 * save group. Booting runs the load hooks, which create one updater; it advances the running
 * timers as frames pass, and a close folds the unsaved time into the stored total. A stepped frame
 * lasts 1/60 s and the frame after an open is not counted, so expected totals are one frame short
 * of the steps. The restart test runs the same timer in three child processes over one folder.
 */
#include "runtime/lifecycle/SafeTimer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "runtime/lifecycle/AppOpenCloseEvents.h"
#include "runtime/lifecycle/LoadHooks.h"
#include "runtime/savedata/SaveDataFacade.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TempFolder.h"

using namespace platform;
using kelmo::test::EngineHarness;
using Timer = VeskaEngine::SafeTimer;
using VeskaEngine::AppOpenCloseEvents;
using VeskaEngine::SaveData::SaveDataFacade;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// An engine over a store in memory, booted with the framework's load hooks.
class SafeTimer : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration must come before Boot, which runs the hooks; without their updater the
        // timers would not advance.
        VeskaEngine::RegisterLoadHooks(h.engine());
        h.engine().Boot();
    }

    MemoryPrefsStore store;
    EngineHarness h{EngineHarness::StoreConfig(store)};
};

TEST_F(SafeTimer, TheLoadHookSubscribesAndCreatesTheSurvivingUpdater) {
    auto updater = Timer::Updater::_pInstance();
    ASSERT_TRUE(updater);
    EXPECT_EQ(updater->sceneObject().name(), "SafeTimersUpdater");
    EXPECT_TRUE(AppOpenCloseEvents::_pInstance());
    Scenes::LoadScene("Boot");
    h.Step(2);
    EXPECT_TRUE(updater);
    EXPECT_TRUE(AppOpenCloseEvents::_pInstance());
}

TEST_F(SafeTimer, RunningTimersCountOpenFramesButNotTheFirstAfterAnOpen) {
    Timer running("run", false, true);
    Timer paused("stopped", true, true);
    // Eleven steps less the opening one give 10 counted frames; the three steps after the second
    // open add two more, hence 12 below.
    h.Step(11);  // frame 1 opens the application
    EXPECT_NEAR(running._pTimeSecs(), 10 * kFrame, 1e-5);
    EXPECT_FLOAT_EQ(paused._pTimeSecs(), 0.0f);
    paused.AddTime(2.5f);  // taken even while paused
    EXPECT_FLOAT_EQ(paused._pTimeSecs(), 2.5f);

    h.engine().GoToBackground();
    h.engine().ComeToForeground();
    h.Step(3);  // the first frame after the open adds nothing
    EXPECT_NEAR(running._pTimeSecs(), 12 * kFrame, 1e-5);
    EXPECT_TRUE(running._pIsRunning());
    EXPECT_EQ(running._pLogTag(), "[SafeTimer:run] ");
}

TEST_F(SafeTimer, SavesFoldTheTotalsIntoTheSaveGroupUnderSafeKeys) {
    // In the keys this id becomes quest_2_b, as "-" and "." both turn into "_".
    Timer timer("quest-2.b", false, true);
    h.Step(7);
    timer.Pause();
    EXPECT_FALSE(store.HasKey("SAFETIMER_quest_2_b"));
    h.engine().GoToBackground();  // close: the save event folds, the same save flushes
    EXPECT_NEAR(store.GetFloat("SAFETIMER_quest_2_b", -1), 6 * kFrame, 1e-5);
    EXPECT_EQ(store.GetInt("SAFETIMER_quest_2_b_PAUSED", -1), 1);
    const std::string keyList = store.GetString("SAFETIMER_SDGKLK", "");
    EXPECT_NE(keyList.find("quest_2_b:FLOAT"), std::string::npos) << keyList;
    EXPECT_NE(keyList.find("quest_2_b_PAUSED:BOOL"), std::string::npos) << keyList;
    EXPECT_GE(store.flushCount(), 1);
    // The fold moves time into the saved part without counting it twice, so the saved and the full
    // time are both 6 frames.
    EXPECT_NEAR(timer._pSavedTime(), 6 * kFrame, 1e-5);
    EXPECT_NEAR(timer._pTimeSecs(), 6 * kFrame, 1e-5);

    // An id that differs only in characters outside letters, digits and "_" shares the keys.
    Timer twin("quest.2-b", false, true);
    EXPECT_NEAR(twin._pSavedTime(), 6 * kFrame, 1e-5);
    EXPECT_TRUE(twin._pIsPaused());
}

TEST_F(SafeTimer, AStoredPausedFlagWinsOverTheConstructorsUntilWritten) {
    // Stored by hand through the timers' group, this becomes the flag SAFETIMER_held_PAUSED, which
    // the constructor's true does not override.
    SaveDataFacade::SetBool("held_PAUSED", false,
                            SaveDataFacade::FindOrCreateSaveDataGroup("SAFETIMER").get());
    Timer held("held", true, true);
    EXPECT_FALSE(held._pIsPaused());
    Timer fresh("fresh", true, true);
    EXPECT_TRUE(fresh._pIsPaused());
    // Constructing a timer stores no flag; Resume does, at once and without waiting for a save.
    EXPECT_FALSE(store.HasKey("SAFETIMER_fresh_PAUSED"));
    fresh.Resume();
    EXPECT_EQ(store.GetInt("SAFETIMER_fresh_PAUSED", -1), 0);
}

TEST_F(SafeTimer, ResetsAndDestructionAffectOnlyThatTimer) {
    auto first = std::make_unique<Timer>("a", false, true);
    Timer second("b", false, true);
    Timer third("c", false, true);
    h.Step(4);
    first.reset();
    ASSERT_EQ(Timer::_pTimers().size(), 2u);
    // The list holds the addresses of live timers, so a destroyed one must leave it before the
    // next frame advances them.
    EXPECT_EQ(Timer::_pTimers().front(), &second);
    h.Step(2);
    EXPECT_NEAR(second._pTimeSecs(), 5 * kFrame, 1e-5);
    second.Reset(true);
    EXPECT_FLOAT_EQ(second._pTimeSecs(), 0.0f);
    EXPECT_TRUE(second._pIsPaused());
    // Saved first, so that the reset has to clear the saved part of the total as well.
    third.SaveTime();
    third.ResetTime();
    EXPECT_FLOAT_EQ(third._pTimeSecs(), 0.0f);
    EXPECT_FALSE(third._pIsPaused());
}

TEST_F(SafeTimer, PopupTimeCountsOnlyForRunningTimersThatDoNotPauseForPopups) {
    Timer pausing("pausing", false, true);
    Timer counting("counting", false, false);
    Timer stopped("stopped", true, false);
    // Of the three, counting alone is both running and not set to pause for popups, so it gets the
    // 4 s.
    Timer::CheckAddClosedForPopupTime(4.0f);
    EXPECT_FLOAT_EQ(pausing._pTimeSecs(), 0.0f);
    EXPECT_FLOAT_EQ(counting._pTimeSecs(), 4.0f);
    EXPECT_FLOAT_EQ(stopped._pTimeSecs(), 0.0f);
}

TEST_F(SafeTimer, ASecondUpdaterLogsAndRemovesItselfAndTimersAdvanceOncePerFrame) {
    Timer timer("t", false, true);
    auto second = SceneObject::Create("Another")->AddComponent<Timer::Updater>();
    EXPECT_TRUE(h.log().Contains(LogType::Error, "[SafeTimer] Updater: Singleton instance already exists"));
    h.Step(5);
    EXPECT_FALSE(second);
    // Five steps give 4 counted frames; a second updater that also advanced the timer would push
    // the total higher.
    EXPECT_NEAR(timer._pTimeSecs(), 4 * kFrame, 1e-5);
}

// One run of the system over the folder in $KELMO_TEST_RUN_DIR, in a child process of the
// restart test; $KELMO_TEST_RUN_PHASE says which.
TEST(SafeTimerRun, DISABLED_Phase) {
    // The DISABLED_ prefix keeps this test out of ordinary runs, where no phase is set and the
    // assertion below would fail.
    const auto run = kelmo::test::CurrentTestPhase();
    ASSERT_TRUE(run);
    const std::string& phase = run->phase;
    EngineConfig config = EngineHarness::DefaultConfig();
    config.dataDir = run->dir;
    EngineHarness h(config);
    VeskaEngine::RegisterLoadHooks(h.engine());
    h.engine().Boot();
    Timer timer("quest-1", false, true);
    if (phase == "first") {
        EXPECT_FLOAT_EQ(timer._pTimeSecs(), 0.0f);
        // 61 steps count 60 frames, or 1 s, which Quit saves.
        h.Step(61);
        h.engine().Quit();
    } else if (phase == "dies") {
        EXPECT_NEAR(timer._pTimeSecs(), 1.0f, 1e-4);
        h.Step(31);
        EXPECT_NEAR(timer._pTimeSecs(), 1.5f, 1e-4);
        // _Exit skips destructors and googletest's own result, so failures are passed on through
        // the exit code and the half second gained here is not saved.
        std::_Exit(::testing::Test::HasFailure() ? 1 : 0);  // ends without a close
    } else if (phase == "third") {
        EXPECT_NEAR(timer._pTimeSecs(), 1.0f, 1e-4);
        // The total starts again from the 1 s of the first phase, and 30 counted frames bring it
        // to 1.5 s.
        h.Step(31);
        timer.Pause();
        h.engine().Quit();
    }
}

// The name must match the disabled test above; a result of 0 means that the phase passed.
int RunPhase(const std::string& dir, const std::string& phase) {
    return kelmo::test::RunTestPhase("SafeTimerRun.DISABLED_Phase", dir, phase);
}

TEST(SafeTimerRestart, TotalsSurviveARestartAndOnlyTimeAfterTheLastSaveIsLost) {
    kelmo::test::TempFolder dir("kelmo-timer-");
    ASSERT_EQ(RunPhase(dir.path(), "first"), 0);
    {
        // The inner scope closes this store before the next phase opens the same folder.
        SqlitePrefsStore store(dir.path());
        EXPECT_NEAR(store.GetFloat("SAFETIMER_quest_1", -1), 1.0f, 1e-4);
        EXPECT_FALSE(store.HasKey("SAFETIMER_quest_1_PAUSED"));
    }
    ASSERT_EQ(RunPhase(dir.path(), "dies"), 0);
    {
        SqlitePrefsStore store(dir.path());
        EXPECT_NEAR(store.GetFloat("SAFETIMER_quest_1", -1), 1.0f, 1e-4);
    }
    ASSERT_EQ(RunPhase(dir.path(), "third"), 0);
    SqlitePrefsStore store(dir.path());
    EXPECT_NEAR(store.GetFloat("SAFETIMER_quest_1", -1), 1.5f, 1e-4);
    EXPECT_EQ(store.GetInt("SAFETIMER_quest_1_PAUSED", -1), 1);
    EXPECT_FALSE(store.movedAsidePath());
}

}  // namespace
