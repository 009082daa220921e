/*
 * Drives the static TimedEventController with a clock that moves only when a test moves it or
 * steps the engine. An event object gives little more than an id; its expiry, flags and callback
 * are held by the controller under that id. Completion is the work of an engine step, so the tests
 * advance the clock first, then step, then read the log of callbacks and end events. Saved state
 * passes as JSON through the "TEC" save group into a memory store, and it has to be in place
 * before the first controller is created, because that is when it is loaded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Delegate.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/scene/SceneObject.h"
#include "runtime/lifecycle/TimedEventController.h"
#include "runtime/savedata/SaveDataFacade.h"
#include "tests/support/EngineHarness.h"

using namespace platform;
using kelmo::test::EngineHarness;
using testing::ElementsAre;
using VeskaEngine::TimedEventController;
using VeskaEngine::SaveData::SaveDataFacade;
using Controller = TimedEventController;

namespace {

// Clock ticks are 100 nanoseconds long, so ten million of them make one second.
constexpr Ticks kSecond = 10'000'000;

// The smallest usable event. The interface calls forward the event they are given, not this
// object, so the id that counts is that of the argument.
struct Named : ITimedEvent {
    explicit Named(std::string id) : id(std::move(id)) {}
    std::string _pTimedEventId() const override { return id; }
    void StartTimedEvent(ITimedEvent& e, double duration) override { Controller::StartEvent(e, duration); }
    void RegisterTimedEvent(ITimedEvent& e, Delegate<void()> onComplete) override {
        Controller::RegisterTimedEvent(e, std::move(onComplete));
    }
    void UnRegisterTimedEvent(ITimedEvent& e) override { Controller::UnRegisterTimedEvent(e); }
    std::string id;
};

class TimedEvents : public ::testing::Test {
protected:
    static EngineConfig Config(MemoryPrefsStore& store) {
        EngineConfig config = EngineHarness::DefaultConfig();
        config.prefsStore = &store;
        return config;
    }
    // The key is a hash of the text, so two callbacks with the same text carry the same key.
    Delegate<void()> Note(const std::string& what) {
        return Delegate<void()>::Keyed(std::hash<std::string>{}(what), [this, what] { log.push_back(what); });
    }
    // End events go to the same log as the callbacks, which lets a test check the order between
    // the two.
    void RecordEnds() {
        Controller::_pEventSystem()._OnAnyEventEnd() += Delegate<void(const std::string&)>::Keyed(
            7, [this](const std::string& id) { log.push_back("end " + id); });
    }
    // Moves the clock without running an update; nothing completes until the next step.
    void Advance(double seconds) { h.clock().Advance(static_cast<Ticks>(seconds * kSecond)); }
    // Writes to the group only. A controller that already exists does not see the new text.
    static void SaveSavedText(const std::string& json) {
        SaveDataFacade::FindOrCreateSaveDataGroup("TEC")->SetString("D", json);
    }

    // Must stay above the harness: the harness is built with a pointer to this store, and members
    // are destroyed in reverse order, so the store outlives it.
    MemoryPrefsStore store;
    EngineHarness h{Config(store)};
    Named a{"a"}, b{"b"}, c{"c"};
    std::vector<std::string> log;
};

TEST_F(TimedEvents, SavedFormIsCompactJsonUnderDInGroupTEC) {
    Controller::StartEvent(a, 30);
    ASSERT_TRUE(Controller::_pInstance());
    EXPECT_EQ(Controller::_pInstance()->sceneObject().name(), "TimedEventManager");
    Controller::ForceEventFinished(b);  // a never-used id: an inactive item with no expiry text
    SaveDataFacade::Save();
    // The clock starts at 01/01/2026 00:00:00, so a 30 second event expires at 00:00:30. The two
    // raw strings join into one text, with the items in the order they were first used.
    EXPECT_EQ(
        store.GetString("TEC_D").value_or(""),
        R"({"_eventItems":[{"_id":"a","_expiryDateTimeStr":"01/01/2026 00:00:30","_hasExpired":false,)"
        R"("_isActive":true},{"_id":"b","_expiryDateTimeStr":"","_hasExpired":false,"_isActive":false}]})");
    EXPECT_NE(store.GetString("TEC_SDGKLK").value_or("").find("D:"), std::string::npos);
}

TEST_F(TimedEvents, AnEventCompletesAtTheFirstUpdateAtOrAfterItsExpiry) {
    RecordEnds();
    Controller::StartEvent(a, 30.4);  // cut to whole seconds: expires at 30 s
    Controller::RegisterTimedEvent(a, Note("done a"));
    h.Step();
    Advance(28);
    h.Step();
    EXPECT_TRUE(log.empty());
    // The steps themselves use a little clock time, so slightly less than two seconds remain, and
    // the text cuts this to 1.
    EXPECT_EQ(Controller::GetRemainingTimeFormatted(a), "1s");
    Advance(2);
    // Three steps but one completion: the later updates must not report the event again.
    h.Step(3);
    EXPECT_THAT(log, ElementsAre("done a", "end a"));
    EXPECT_FALSE(Controller::IsEventActive(a));
    EXPECT_EQ(Controller::GetRemainingTimeFormatted(a), "0s");
    const auto stats = Controller::EditorGetStats();
    // A completed event stays in the set; it only moves from the active count to the expired one.
    EXPECT_EQ(stats._registered, 1);
    EXPECT_EQ(stats._expired, 1);
    EXPECT_EQ(stats._active, 0);
}

TEST_F(TimedEvents, WithoutACallbackAnEventStaysActivePastItsExpiry) {
    Controller::StartEvent(a, 5);
    Advance(60);
    h.Step(2);
    EXPECT_TRUE(Controller::IsEventActive(a));
    Controller::RegisterTimedEvent(a, Note("late"));
    // The expiry has long passed, but no update has marked the item as expired, so registering
    // only stores the callback and the next step runs it.
    EXPECT_TRUE(log.empty());
    h.Step();
    EXPECT_THAT(log, ElementsAre("late"));
    // Unregistering keeps a later run from completing.
    Controller::StartEvent(a, 1);
    Controller::UnRegisterTimedEvent(a);
    Advance(2);
    h.Step();
    EXPECT_TRUE(Controller::IsEventActive(a));
}

TEST_F(TimedEvents, StartingAnActiveEventChangesNothingAndAddingExtendsIt) {
    Controller::StartEvent(a, 100);
    Advance(40);
    Controller::StartEvent(a, 5);
    // 100 - 40 = 60: the second start with 5 seconds was ignored. The exact comparison holds
    // because no step has added frame time.
    EXPECT_EQ(Controller::GetRemaingEventTime(a).totalSeconds(), 60);
    Controller::AddToEventTime(a, 30);
    EXPECT_EQ(Controller::GetRemaingEventTime(a).totalSeconds(), 90);
    Controller::AddToEventTime(b, 20);  // not active: started
    EXPECT_EQ(Controller::GetRemaingEventTime(b).totalSeconds(), 20);
    Controller::DeductFromEventTime(c, 10);  // not active: nothing
    // Only a and b count; deducting from an unknown event does not create an item for it.
    EXPECT_EQ(Controller::EditorGetStats()._registered, 2);

    Controller::RegisterTimedEvent(a, Note("done a"));
    // 90 - 200 leaves the expiry 110 seconds in the past, yet the event stays active until an
    // update handles it.
    Controller::DeductFromEventTime(a, 200);  // expiry in the past
    EXPECT_TRUE(Controller::IsEventActive(a));
    h.Step();
    EXPECT_THAT(log, ElementsAre("done a"));
}

// The callback runs before the end event and before the update is done with the item, so the
// controller must not switch off a run that the callback has just started.
TEST_F(TimedEvents, AnEventRestartedInsideItsCompletionStaysRestarted) {
    RecordEnds();
    Controller::StartEvent(a, 10);
    Controller::RegisterTimedEvent(a, Delegate<void()>::Keyed(1, [this] {
                                       log.push_back("done a");
                                       Controller::StartEvent(a, 10);
                                   }));
    Advance(10);
    h.Step();
    EXPECT_THAT(log, ElementsAre("done a", "end a"));
    EXPECT_TRUE(Controller::IsEventActive(a));
    // The tolerance covers the frame time of the step in which the restart happened.
    EXPECT_NEAR(Controller::GetRemaingEventTime(a).totalSeconds(), 10, 0.1);
    Advance(10);
    h.Step();
    // The second run completes through the same callback, without a new registration.
    EXPECT_THAT(log, ElementsAre("done a", "end a", "done a", "end a"));
}

TEST_F(TimedEvents, RemainingTimeTexts) {
    struct Case {
        TimeSpan span;
        std::string text;
    };
    // Units that are zero are left out, fractions of a second are cut (999 ms gives "0s"), and a
    // negative span carries the sign on each part. With four arguments the first is days; with
    // three it is hours.
    for (const Case& c : {Case{TimeSpan(1, 2, 3, 4), "1d 2h 3m"}, Case{TimeSpan(0, 0, 45), "45s"},
                          Case{TimeSpan(2, 0, 0), "2h"}, Case{TimeSpan::FromMilliseconds(999), "0s"},
                          Case{TimeSpan::FromSeconds(-90), "-1m -30s"}, Case{TimeSpan(3, 0, 0, 0), "3d"},
                          Case{TimeSpan(0, 1, 0, 5), "1h 5s"}}) {
        EXPECT_EQ(Controller::TimeSpanToFormattedStringStrippedMinimised(c.span), c.text) << c.text;
    }
    Controller::StartEvent(a, 90);
    EXPECT_EQ(Controller::GetRemainingTimeFormatted(a), "1m 30s");
    EXPECT_EQ(Controller::GetRemainingTimeFormatted(b), "0s");
}

TEST_F(TimedEvents, TheFirstControllerLoadsTheSavedSetAndDropsOnlyUnreadableItems) {
    Advance(100);  // now 01/01/2026 00:01:40
    // At 00:01:40 item a is 40 seconds overdue, the second item has a date that cannot be parsed,
    // and c still lies ahead.
    SaveSavedText(
        R"({"_eventItems":[)"
        R"({"_id":"a","_expiryDateTimeStr":"01/01/2026 00:01:00","_hasExpired":false,"_isActive":true},)"
        R"({"_id":"bad","_expiryDateTimeStr":"not a date","_hasExpired":false,"_isActive":true},)"
        R"({"_id":"c","_expiryDateTimeStr":"01/02/2026 00:00:00","_hasExpired":false,"_isActive":true}]})");
    Controller::EnsureInstance();
    EXPECT_TRUE(h.log().Contains(LogType::Error, "not a date"));
    EXPECT_EQ(Controller::EditorGetStats()._registered, 2);
    EXPECT_EQ(Controller::EditorGetEventIdByIndex(0), "a");
    // The unreadable item leaves no gap: c was third in the text and is now at index 1. Indexes
    // outside the set give an empty result, or a default DateTime for the expiry.
    EXPECT_EQ(Controller::EditorGetEventIdByIndex(1), "c");
    EXPECT_EQ(Controller::EditorGetEventIdByIndex(2), std::nullopt);
    EXPECT_EQ(Controller::EditorGetEventIdByIndex(-1), std::nullopt);
    EXPECT_EQ(Controller::EditorGetEventExpiryByIndex(1), DateTime::Parse("01/02/2026 00:00:00"));
    EXPECT_EQ(Controller::EditorGetEventExpiryByIndex(5), DateTime());

    // Expired while the application was closed: completes once its callback is back.
    Controller::RegisterTimedEvent(a, Note("done a"));
    Controller::RegisterTimedEvent(c, Note("done c"));
    h.Step();
    EXPECT_THAT(log, ElementsAre("done a"));
}

TEST_F(TimedEvents, ALaterControllerNeitherReloadsNorSubscribesTheSaveAgain) {
    SaveSavedText(
        R"({"_eventItems":[{"_id":"a","_expiryDateTimeStr":"01/01/2026 00:00:10","_hasExpired":false,"_isActive":true}]})");
    Controller::EnsureInstance();
    const auto first = Controller::_pInstance();
    // Counted before the second controller appears, so that a repeated subscription to the save
    // would show as a higher number.
    const std::size_t saveHandlers = SaveDataFacade::_pOnSave().handlerCount();
    Controller::RegisterTimedEvent(a, Note("done a"));
    Controller::StartEvent(b, 50);
    // An empty saved set acts as a marker: if the second controller loaded it, a and b would be
    // gone and the count below would be 0.
    SaveSavedText(R"({"_eventItems":[]})");

    ASSERT_TRUE(SceneObject::Create("Second")->AddComponent<TimedEventController>());
    EXPECT_EQ(Controller::_pInstance(), first);
    EXPECT_EQ(SaveDataFacade::_pOnSave().handlerCount(), saveHandlers);
    EXPECT_EQ(Controller::EditorGetStats()._registered, 2);
    Advance(10);
    h.Step();
    EXPECT_THAT(log, ElementsAre("done a"));  // the callback survived; both controllers update
    // The save writes the live set over the empty one, so b turns up in the store.
    SaveDataFacade::Save();
    EXPECT_NE(store.GetString("TEC_D").value_or("").find(R"("_id":"b")"), std::string::npos);
}

TEST_F(TimedEvents, SavedTextThatIsNotJsonKeepsTheCurrentSet) {
    SaveSavedText("{not json");
    Controller::EnsureInstance();
    EXPECT_TRUE(h.log().Contains(LogType::Error, "[TimedEventController] Load"));
    EXPECT_EQ(Controller::EditorGetStats()._registered, 0);
    // The failed load leaves a working controller with an empty set, not a broken one.
    Controller::StartEvent(a, 1);
    EXPECT_TRUE(Controller::IsEventActive(a));
}

TEST_F(TimedEvents, RegisteringAnExpiredActiveItemCallsAtOnce) {
    SaveSavedText(
        R"({"_eventItems":[{"_id":"a","_expiryDateTimeStr":"01/01/2026 00:00:10","_hasExpired":true,"_isActive":true}]})");
    // The saved flag decides here, not the clock, which is still ten seconds short of the expiry.
    // Registering also creates the controller, and thereby loads the text, before it looks up the
    // item.
    Controller::RegisterTimedEvent(a, Note("at once"));
    EXPECT_THAT(log, ElementsAre("at once"));
    h.Step();
    EXPECT_THAT(log, ElementsAre("at once"));  // not registered
}

TEST_F(TimedEvents, ForcingFinishedExpiresWithoutCallbackOrEndEvent) {
    RecordEnds();
    Controller::StartEvent(a, 100);
    Controller::RegisterTimedEvent(a, Note("done a"));
    // Marks the item expired and inactive straight away, so the step finds nothing to complete and
    // the registered callback stays silent.
    Controller::ForceEventFinished(a);
    h.Step();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(Controller::IsEventActive(a));
    EXPECT_EQ(Controller::EditorGetStats()._expired, 1);
    EXPECT_EQ(Controller::GetAllActiveEvents().size(), 0u);
    Controller::StartEvent(a, 5);  // active again
    ASSERT_EQ(Controller::GetAllActiveEvents().size(), 1u);
    EXPECT_EQ(Controller::GetAllActiveEvents()[0]._id, "a");
}

}  // namespace
