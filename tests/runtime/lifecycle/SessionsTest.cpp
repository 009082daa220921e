// The two session trackers, AppSessionEvents (preferences store) and SessionFacade (save group
// "SSFC"), over the application's open and close events.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Delegate.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/scene/SceneObject.h"
#include "runtime/lifecycle/AppOpenCloseEvents.h"
#include "runtime/lifecycle/AppSessionEvents.h"
#include "runtime/startup/InitialisationFacade.h"
#include "runtime/lifecycle/SessionFacade.h"
#include "runtime/startup/VeskaMonoSingleton.h"
#include "runtime/savedata/SaveDataFacade.h"
#include "tests/runtime/lifecycle/LifecyclePackage.h"
#include "tests/support/EngineHarness.h"

using namespace platform;
using kelmo::test::EngineHarness;
using testing::ElementsAre;
using Tracker = VeskaEngine::AppOpenCloseEvents;
using VeskaEngine::AppSessionEvents;
using VeskaEngine::SessionFacade;
using VeskaEngine::SaveData::SaveDataFacade;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A memory store that notes, at every flush, the facade's stored session length.
class FlushSpyStore : public MemoryPrefsStore {
public:
    void Save() override {
        MemoryPrefsStore::Save();
        flushedSessionLength.push_back(GetFloat("SSFC_SLN", -1.0f));
    }
    std::vector<float> flushedSessionLength;
};

class Sessions : public ::testing::Test {
protected:
    EngineConfig Config(bool withPackage = false) {
        EngineConfig config = withPackage ? kelmo::test::LifecyclePackage() : EngineHarness::DefaultConfig();
        config.prefsStore = &store;
        return config;
    }

    // What the save facade's load hook does before any scene object wakes.
    static void HookSaveFacade() {
        Tracker::_pOnAppOpen() += Delegate<void()>(&SaveDataFacade::Load);
        Tracker::_pOnAppClose() += Delegate<void()>(&SaveDataFacade::Save);
    }

    void RecordAppSessionEvents() {
        AppSessionEvents::_pOnBeginSession() +=
            Delegate<void()>::Keyed(1, [this] { events.push_back("begin"); });
        AppSessionEvents::_pOnEndSession() += Delegate<void()>::Keyed(2, [this] { events.push_back("end"); });
        AppSessionEvents::_pOnResumeSession() +=
            Delegate<void()>::Keyed(3, [this] { events.push_back("resume"); });
    }
    void RecordSessionFacade() {
        SessionFacade::_OnBeginSession() += Delegate<void()>::Keyed(1, [this] { events.push_back("begin"); });
        SessionFacade::_OnEndSession() += Delegate<void()>::Keyed(2, [this] { events.push_back("end"); });
        SessionFacade::_OnResumeSession() +=
            Delegate<void()>::Keyed(3, [this] { events.push_back("resume"); });
    }

    Ref<SessionFacade> AddSessionFacade(const std::string& name = "Sessions") {
        return SceneObject::Create(name)->AddComponent<SessionFacade>();
    }

    // Closes the application for `seconds` of wall-clock time and opens it again.
    void CloseFor(double seconds) {
        h->engine().GoToBackground();
        h->clock().Advance(static_cast<Ticks>(seconds * 10'000'000.0));
        h->engine().ComeToForeground();
    }

    void SetUp() override { h = std::make_unique<EngineHarness>(Config(withPackage)); }

    bool withPackage = false;
    FlushSpyStore store;
    std::unique_ptr<EngineHarness> h;
    std::vector<std::string> events;
};

// Over the lifecycle test package, which holds an "AppSessionEvents" resource template.
class SessionsWithTemplate : public Sessions {
protected:
    SessionsWithTemplate() { withPackage = true; }
};

TEST_F(Sessions, FirstLaunchBeginsASessionWithoutAnEnd) {
    RecordAppSessionEvents();
    ASSERT_TRUE(AppSessionEvents::_pInstance());
    EXPECT_EQ(AppSessionEvents::_pInstance()->sceneObject().name(), "AppSessionEvents");
    store.SetInt("SSFC_INS", 1);
    EXPECT_FALSE(AppSessionEvents::_pHasAlreadyBegunNewSession());  // the open is not handled yet
    EXPECT_FALSE(AppSessionEvents::_pHasAlreadyResumedOldSession());
    h->Step();
    EXPECT_THAT(events, ElementsAre("begin"));
    EXPECT_TRUE(AppSessionEvents::_pHasAlreadyBegunNewSession());
    EXPECT_FALSE(AppSessionEvents::_pHasAlreadyResumedOldSession());
    EXPECT_EQ(store.GetInt("SSFC_INS", -1), 1);
    EXPECT_EQ(store.GetFloat("SSFC_CSLN", 0), 0.0f);
}

// A table of closed spans (one engine per process: each row is a case of its own). Up to the
// limit, and for a clock set back, the session resumes; past it, end then begin in the same open.
class SessionsClosedFor : public Sessions, public ::testing::WithParamInterface<double> {};

TEST_P(SessionsClosedFor, EndThenBeginOnlyForAClosePastTheLimit) {
    RecordAppSessionEvents();
    RecordSessionFacade();
    AddSessionFacade();
    h->Step();
    events.clear();
    CloseFor(GetParam());
    const bool resumed = GetParam() <= 600;
    // Each tracker raises its own events, in the order they subscribed to the open.
    if (resumed) {
        EXPECT_THAT(events, ElementsAre("resume", "resume"));
    } else {
        EXPECT_THAT(events, ElementsAre("end", "begin", "end", "begin"));
    }
    EXPECT_EQ(AppSessionEvents::_pHasAlreadyResumedOldSession(), resumed);
    EXPECT_EQ(SessionFacade::_pHasAlreadyResumedOldSession(), resumed);
    EXPECT_EQ(AppSessionEvents::_pHasAlreadyBegunNewSession(), !resumed);
    EXPECT_EQ(store.GetInt("SSFC_INS", -1), resumed ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Seconds, SessionsClosedFor, testing::Values(0.0, 599.0, 600.0, 601.0, -3600.0));

TEST_F(Sessions, EachCloseAddsTheOpenTimeOfThePeriodThatEnds) {
    HookSaveFacade();
    RecordAppSessionEvents();
    AddSessionFacade();
    h->Step(61);  // the first frame after the open is not counted: 60 frames
    h->engine().GoToBackground();
    EXPECT_NEAR(store.GetFloat("SSFC_CSLN", -1), 60 * kFrame, 1e-4);
    h->engine().ComeToForeground();
    h->Step(121);
    h->engine().GoToBackground();
    EXPECT_NEAR(store.GetFloat("SSFC_CSLN", -1), 180 * kFrame, 1e-4);
    EXPECT_NEAR(store.GetFloat("SSFC_SLN", -1), 180 * kFrame, 1e-4);
    EXPECT_NEAR(AppSessionEvents::_pSessionLength(), 180 * kFrame, 1e-4);

    // Live while open: the stored length plus the running period.
    h->engine().ComeToForeground();
    h->Step(31);
    EXPECT_NEAR(AppSessionEvents::_pSessionLength(), 210 * kFrame, 1e-4);
    EXPECT_NEAR(AppSessionEvents::_pEndSessionLength(), 180 * kFrame, 1e-4);

    // A new session moves the current length into the earlier total; the sum never drops.
    h->engine().GoToBackground();
    const float all = AppSessionEvents::_pAllSessionsLength();
    EXPECT_NEAR(all, 210 * kFrame, 1e-4);
    h->clock().Advance(700LL * 10'000'000);
    h->engine().ComeToForeground();
    EXPECT_EQ(store.GetFloat("SSFC_CSLN", -1), 0.0f);
    EXPECT_NEAR(store.GetFloat("SSFC_PSLN", -1), 210 * kFrame, 1e-4);
    EXPECT_NEAR(AppSessionEvents::_pAllSessionsLength(), all, 1e-4);
    EXPECT_EQ(store.GetFloat("SSFC_SLN", -1), 0.0f);
}

TEST_F(Sessions, SessionFacadeLengthWrittenAtACloseIsFlushedByThatClose) {
    HookSaveFacade();
    AddSessionFacade();
    h->Step(61);
    const std::size_t flushesBefore = store.flushedSessionLength.size();
    h->engine().GoToBackground();
    // The close's save ends with the groups' flushes: they carry the length of the period.
    ASSERT_GT(store.flushedSessionLength.size(), flushesBefore);
    EXPECT_NEAR(store.flushedSessionLength.back(), 60 * kFrame, 1e-4);
    EXPECT_EQ(store.flushedSessionLength.back(), store.GetFloat("SSFC_SLN", -1));  // nothing left unflushed
    // The group's keys, beside its key list.
    EXPECT_EQ(store.GetInt("SSFC_INS", -1), 1);
    const std::string keyList = store.GetString("SSFC_SDGKLK").value_or("");
    EXPECT_NE(keyList.find("INS:"), std::string::npos) << keyList;
    EXPECT_NE(keyList.find("SLN:"), std::string::npos) << keyList;
}

TEST_F(Sessions, AComponentThatHearsTheOpenBeforeItsStartHandlesItOnce) {
    Tracker::EnsureInstance();  // the tracker wakes, and so starts, first
    RecordAppSessionEvents();
    RecordSessionFacade();
    AddSessionFacade();
    h->Step(2);
    EXPECT_THAT(events, ElementsAre("begin", "begin"));
}

TEST_F(Sessions, TheStartCatchesUpOnAnOpenRaisedBeforeTheWake) {
    Tracker::EnsureInstance();
    h->Step(2);
    ASSERT_TRUE(Tracker::_pHasHandledAppOpen());
    RecordSessionFacade();
    AddSessionFacade();
    EXPECT_TRUE(events.empty());
    h->Step();
    EXPECT_THAT(events, ElementsAre("begin"));
    EXPECT_TRUE(SessionFacade::_pHasAlreadyBegunNewSession());
}

TEST_F(SessionsWithTemplate, InstanceComesFromTheResourceTemplateWhenThereIsOne) {
    RecordAppSessionEvents();
    auto instance = AppSessionEvents::_pInstance();
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->sceneObject().name(), "AppSessionEvents");
    EXPECT_TRUE(instance->sceneObject().activeSelf());
    EXPECT_EQ(instance->_appClosedLengthMaxSecs, 5.0f);
    h->Step();
    events.clear();
    CloseFor(6);
    EXPECT_THAT(events, ElementsAre("end", "begin"));
}

TEST_F(Sessions, ASecondComponentRemovesItselfAndTheFirstKeepsWorking) {
    RecordAppSessionEvents();
    RecordSessionFacade();
    auto firstFacade = AddSessionFacade();
    auto secondEvents = SceneObject::Create("Second")->AddComponent<AppSessionEvents>();
    auto secondFacade = AddSessionFacade("SecondFacade");
    EXPECT_TRUE(h->log().Contains(LogType::Error, "[AppSessionEvents] Singleton instance already exists"));
    EXPECT_TRUE(h->log().Contains(LogType::Error, "[SessionFacade] Singleton instance already exists"));
    h->Step(2);
    EXPECT_FALSE(secondEvents);
    EXPECT_FALSE(secondFacade);
    EXPECT_EQ(SessionFacade::_pInstance(), firstFacade);
    EXPECT_THAT(events, ElementsAre("begin", "begin"));
}

TEST_F(Sessions, SessionFacadeJobFinishesOnceTheOpenIsHandled) {
    auto facade = AddSessionFacade();
    facade->startInitialising();
    EXPECT_EQ(facade->updateInitialisation(), InitialisationState::INITIALISING);
    auto startUp = VeskaMonoSingleton<InitialisationFacade>::_pInstance();
    ASSERT_TRUE(startUp);
    EXPECT_FALSE(startUp->_pHasFinished());
    h->Step(3);
    EXPECT_TRUE(Tracker::_pHasHandledAppOpen());
    EXPECT_EQ(facade->_pInitialisationState(), InitialisationState::FINISHED);
    EXPECT_TRUE(startUp->_pHasFinished());
}

TEST_F(Sessions, BothTrackersShareTheStoredNewSessionFlag) {
    HookSaveFacade();
    RecordAppSessionEvents();
    AddSessionFacade();
    h->Step();
    h->engine().GoToBackground();
    EXPECT_EQ(store.GetInt("SSFC_INS", -1), 1);
    h->engine().ComeToForeground();  // resumed: both write 0 to the one key
    h->engine().GoToBackground();
    EXPECT_EQ(store.GetInt("SSFC_INS", -1), 0);
    EXPECT_FALSE(store.HasKey("INS"));
    EXPECT_EQ(SessionFacade::_pEndSessionLength(), store.GetFloat("SSFC_SLN", -1));
}

}  // namespace
