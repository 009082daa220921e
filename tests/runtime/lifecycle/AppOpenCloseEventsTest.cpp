/*
 * Checks when the tracker reports the app as opened or closed, what it stores at a close, and how
 * it counts open time. Subscribing creates the tracker, so the tests subscribe first, then send
 * pause, focus or quit messages through the engine and compare the recorded events. Opens and
 * closes alternate: once one has been raised, further messages of the same kind are ignored until
 * the other has happened. Time comes from the harness, which makes frame numbers and durations
 * exact enough to compare.
 */
#include "runtime/lifecycle/AppOpenCloseEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/DateTime.h"
#include "runtime/savedata/LocalPrefsUtils.h"
#include "runtime/savedata/SaveDataFacade.h"
#include "tests/support/EngineHarness.h"

using namespace platform;
using kelmo::test::EngineHarness;
using Tracker = VeskaEngine::AppOpenCloseEvents;
using VeskaEngine::LocalPrefsUtils;
using VeskaEngine::SaveData::SaveDataFacade;

namespace {

// An engine over a store in memory that counts flushes; handlers that record "open" and
// "close" with the frame they ran in.
class AppOpenCloseEvents : public ::testing::Test {
protected:
    void SubscribeRecorders() {
        // The keys 1 and 2 identify the handlers when unsubscribing, so a delegate with the same
        // key matches even if its function differs.
        Tracker::_pOnAppOpen().Subscribe(Delegate<void()>::Keyed(1, [this] { Record("open"); }));
        Tracker::_pOnAppClose().Subscribe(Delegate<void()>::Keyed(2, [this] { Record("close"); }));
    }
    void Record(const std::string& what) {
        // The frame number shows which message raised the event: frame 0 means before the first
        // step, so before the tracker's start.
        events.push_back(what + "@" + std::to_string(Time::frameCount()));
    }
    std::string ClosedTimeText() const { return store.GetString("AOCE_ACT").value_or("<none>"); }

    // Declared before the harness, whose configuration refers to it, so the store is built first
    // and destroyed last.
    MemoryPrefsStore store;
    EngineHarness h{EngineHarness::StoreConfig(store)};
    std::vector<std::string> events;
};

TEST_F(AppOpenCloseEvents, TheFirstSubscriptionCreatesTheTrackerWhichIsFirstOnTheSaveEvent) {
    // This runs before SubscribeRecorders on purpose, as any subscription would create the tracker
    // and hide what is checked here.
    Tracker::_pOnAppClose().Unsubscribe(Delegate<void()>::Keyed(2, [] {}));
    EXPECT_FALSE(Tracker::_pInstance());  // unsubscribing creates nothing
    EXPECT_EQ(SaveDataFacade::_pOnSave().handlerCount(), 0u);

    SubscribeRecorders();
    auto tracker = Tracker::_pInstance();
    ASSERT_TRUE(tracker);
    EXPECT_EQ(tracker->sceneObject().name(), "AppOpenCloseEvents");
    EXPECT_EQ(SaveDataFacade::_pOnSave().handlerCount(), 1u);
    EXPECT_EQ(Tracker::_pOnAppOpen().handlerCount(), 1u);

    // It survives a single scene load.
    Scenes::LoadScene("Boot");
    h.Step(2);
    EXPECT_TRUE(tracker);
    EXPECT_EQ(Tracker::_pInstance(), tracker);
}

TEST_F(AppOpenCloseEvents, OpenIsRaisedOnceAtTheFirstOfStartResumeOrFocusGain) {
    SubscribeRecorders();
    h.Step();  // start pass (open), then the engine's first focus gain (ignored)
    EXPECT_EQ(events, (std::vector<std::string>{"open@1"}));
    EXPECT_TRUE(Tracker::_pHasHandledAppOpen());
    h.engine().ComeToForeground();
    h.Step();
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(AppOpenCloseEvents, AResumeBeforeTheTrackersStartIsTheOpen) {
    SubscribeRecorders();
    // False means resume. It arrives before any step, so the open carries frame 0, and the start
    // pass in the steps that follow must not raise a second one.
    h.engine().SendAppPause(false);
    h.Step(2);
    EXPECT_EQ(events, (std::vector<std::string>{"open@0"}));
}

TEST_F(AppOpenCloseEvents, AFocusGainBeforeTheTrackersStartIsTheOpen) {
    SubscribeRecorders();
    h.engine().SendAppFocus(true);
    // The focus gain has already raised the open, so this resume adds nothing.
    h.engine().SendAppPause(false);
    h.Step(2);
    EXPECT_EQ(events, (std::vector<std::string>{"open@0"}));
}

TEST_F(AppOpenCloseEvents, OnlyTheFirstOfPauseFocusLossQuitAndDestructionSinceTheLastOpenIsAClose) {
    SubscribeRecorders();
    h.Step();
    h.engine().GoToBackground();  // focus loss, then pause: one close
    const std::string firstClose = ClosedTimeText();
    h.Step();
    h.engine().SendAppPause(true);
    h.engine().SendAppFocus(false);
    EXPECT_EQ(ClosedTimeText(), firstClose);  // not written again
    // The repeated messages above came in frame 2; 60 more steps put the next open in frame 62.
    h.Step(60);
    h.engine().ComeToForeground();  // resume, then focus: one open
    h.Step();
    h.engine().SendAppFocus(false);  // focus loss alone closes
    h.engine().SendAppPause(true);
    h.Step();
    h.engine().SendAppFocus(true);
    h.Step();
    h.engine().Quit();  // quit, then the tracker's destruction: one close
    EXPECT_FALSE(Tracker::_pInstance());
    EXPECT_EQ(events,
              (std::vector<std::string>{"open@1", "close@1", "open@62", "close@63", "open@64", "close@65"}));
    // The flags can still be read after the tracker is destroyed, and they show the close raised
    // by the quit.
    EXPECT_EQ(Tracker::_pHasHandledAppClose(), true);
    EXPECT_FALSE(Tracker::_pClosedForPopup());
}

TEST_F(AppOpenCloseEvents, DestroyingTheTrackerClosesOnce) {
    SubscribeRecorders();
    h.Step();
    // The destruction itself raises the close, in frame 1. The pause sent afterwards must not add
    // another.
    DestroyNow(Ref<Object>(&Tracker::_pInstance()->sceneObject()));
    h.engine().SendAppPause(true);
    EXPECT_EQ(events, (std::vector<std::string>{"open@1", "close@1"}));
}

TEST_F(AppOpenCloseEvents, SubscribersRunInSubscriptionOrderDuplicatesIncluded) {
    std::vector<int> calls;
    auto a = Delegate<void()>::Keyed(10, [&] { calls.push_back(1); });
    auto b = Delegate<void()>::Keyed(11, [&] { calls.push_back(2); });
    Tracker::_pOnAppOpen() += a;
    Tracker::_pOnAppOpen() += b;
    Tracker::_pOnAppOpen() += a;
    h.Step();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1}));
    Tracker::_pOnAppOpen() -= a;  // the last occurrence
    // An open can be raised again only after a close, hence the trip to the background. With the
    // last a removed, a then b remain, which adds 1, 2; removing the first a would have added 2,
    // 1.
    h.engine().GoToBackground();
    h.engine().ComeToForeground();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1, 1, 2}));
}

TEST_F(AppOpenCloseEvents, TheCloseTimeIsTheFallbackClockWrittenWithoutAFlush) {
    SubscribeRecorders();
    EXPECT_FALSE(Tracker::_pHasAppClosedTime());
    // With no close stored, the span counts from DateTime.MinValue. The exact comparison works
    // because the harness clock does not move between the two reads.
    EXPECT_EQ(Tracker::_pAppClosedTimeSpan().ticks(), (DateTime::Now() - DateTime::MinValue).ticks());
    h.clock().SetUtcNowTicks(DateTime(2026, 3, 4, 5, 6, 7).ticks());
    // The stored text is local time with the month first: 05:06:07 UTC plus one hour becomes
    // 06:06:07.
    h.clock().SetTimeZoneOffsetTicks(TimeSpan::kTicksPerHour);
    h.engine().SendAppPause(true);  // no frame yet: the clock reads as set
    EXPECT_EQ(ClosedTimeText(), "03/04/2026 06:06:07");
    EXPECT_EQ(store.flushCount(), 0);
    EXPECT_TRUE(Tracker::_pHasAppClosedTime());
    // The offset is unchanged, so the span is 37 - 7 = 30 seconds. Whole seconds are used because
    // the stored text holds nothing finer.
    h.clock().SetUtcNowTicks(DateTime(2026, 3, 4, 5, 6, 37).ticks());
    EXPECT_EQ(Tracker::_pAppClosedTimeSpan().totalSeconds(), 30.0);
    // Without a clock component the fallback clock warns and answers the device clock.
    EXPECT_TRUE(h.log().Contains(LogType::Warning, "[InternetTime] No InternetTime instance"));
}

TEST_F(AppOpenCloseEvents, OpenTimeSkipsTheFirstFrameAfterEachOpenAndIsFoldedOnSave) {
    SubscribeRecorders();
    h.Step(11);  // the first frame is the open's
    EXPECT_NEAR(Tracker::_pAppOpenLength(), 10.0f / 60.0f, 1e-6f);
    // 10/60 s is 166.67 ms, rounded to 167 ms, and a millisecond is 10,000 ticks.
    EXPECT_EQ(Tracker::_pAppOpenTimeSpan().ticks(), 1'670'000);  // 166.7 ms: whole milliseconds
    h.engine().GoToBackground();
    h.Step(5);  // closed: the tracker still runs its frames, but the next open skips one
    h.engine().ComeToForeground();
    h.Step(3);
    const float counted = Tracker::_pAppOpenLength();
    // The 5 frames spent closed count too, while the first of the 3 after the reopening is
    // skipped: 10 + 5 + 2 = 17 frames, about 0.283 s.
    EXPECT_NEAR(counted, (10.0f + 5.0f + 2.0f) / 60.0f, 1e-6f);

    EXPECT_FALSE(store.HasKey("AOCE_SAOL"));
    // The save event reaches the tracker, which adds the time counted so far to the saved length
    // and writes it.
    SaveDataFacade::Save();
    EXPECT_FLOAT_EQ(store.GetFloat("AOCE_SAOL", -1), counted);
    EXPECT_FLOAT_EQ(Tracker::_pSavedAppOpenLength(), counted);
    const int flushes = store.flushCount();
    Tracker::OnSave();  // nothing counted since: nothing written, no flush
    EXPECT_EQ(store.flushCount(), flushes);
    // The total is unchanged, so folding moves the counted time into the saved part without
    // counting it twice.
    EXPECT_FLOAT_EQ(Tracker::_pAppOpenLength(), counted);
}

TEST_F(AppOpenCloseEvents, ASecondTrackerLogsAndRemovesItselfWhileTheFirstKeepsRaising) {
    SubscribeRecorders();
    auto first = Tracker::_pInstance();
    // Adding the component directly bypasses creation by subscription. The error is logged at
    // once, while the removal shows after the next step, when this reference tests false.
    auto second = SceneObject::Create("Another")->AddComponent<Tracker>();
    EXPECT_TRUE(h.log().Contains(LogType::Error, "[AppOpenCloseEvents] Singleton instance already exists"));
    h.Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(Tracker::_pInstance(), first);
    h.engine().GoToBackground();
    EXPECT_EQ(events, (std::vector<std::string>{"open@1", "close@1"}));
    // The second tracker's removal leaves the first one's save handler in place and, as the events
    // above show, raises no close of its own.
    EXPECT_EQ(SaveDataFacade::_pOnSave().handlerCount(), 1u);
}

}  // namespace
