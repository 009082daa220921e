/*
 * Drives action queues and checks the exact order in which actions start, run and end. The fixture
 * subscribes to the queue's events and wraps the actions added through it, so one log holds
 * entries such as "start 0", "run a", "end 0" and "all", and a test can compare the whole
 * sequence. An added action waits until DoActions starts it, unless it is added to start now. A
 * synchronous action ends within its start; an asynchronous one stays active until it is reported
 * complete, cancelled or forgotten by a reset.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "runtime/scheduling/ActionQueue.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/LogCapture.h"

using testing::ElementsAre;
using VeskaEngine::ActionQueue;
using EActionStart = ActionQueue::EActionStart;
using EPolicy = ActionQueue::EActionRemovePolicy;

namespace {

// A queue whose events and action runs all go to one log.
struct Fixture {
    // The subscriptions capture the fixture's address, so it must stay where it was built and not
    // be copied.
    explicit Fixture(EPolicy policy = EPolicy::ON_ALL_ENDED, std::string name = "Q")
        : queue(std::move(name)) {
        queue.SetActionRemovePolicy(policy);
        queue._pOnActionStarted() += ActionQueue::OnActionAdded::Keyed(
            1, [this](int id) { log.push_back("start " + std::to_string(id)); });
        queue._pOnActionEnded() += ActionQueue::OnActionAdded::Keyed(
            2, [this](int id) { log.push_back("end " + std::to_string(id)); });
        queue._pOnAllActionsEnded() += platform::Delegate<void()>::Keyed(3, [this] { log.push_back("all"); });
    }

    ActionQueue::Action Run(std::string what) {
        return ActionQueue::Action::Keyed(100, [this, what] { log.push_back("run " + what); });
    }
    int Add(std::string what, bool async = false, EActionStart start = EActionStart::LAST,
            ActionQueue::GroupKey group = {}) {
        return queue.AddAction(Run(what), {}, async, what, std::move(group), start);
    }

    ActionQueue queue;
    std::vector<std::string> log;
};

// The counter is shared by the queues, so the fixed ids in these tests count on it standing at 0
// when a test begins.
TEST(ActionQueue, IdsComeFromOneSequenceForEveryQueue) {
    Fixture a;
    Fixture b;
    EXPECT_EQ(a.Add("x", true), 0);
    EXPECT_EQ(b.Add("y", true), 1);
    EXPECT_EQ(a.Add("z", true), 2);
    EXPECT_EQ(a.queue.AddAction({}), -1);
    EXPECT_EQ(b.Add("w", true), 3);  // a refused add takes no id
}

// Each NEXT goes in front of the waiting ones, so the list becomes n2, n1, a, b with ids 3, 2, 0,
// 1. The NOW action starts inside AddAction, ahead of n1, without a DoActions call.
TEST(ActionQueue, PlacementLastNextAndNow) {
    Fixture f;
    f.Add("a");
    f.Add("b");
    f.Add("n1", false, EActionStart::NEXT);
    f.Add("n2", false, EActionStart::NEXT);
    EXPECT_TRUE(f.log.empty());
    f.queue.DoActions(1);
    EXPECT_THAT(f.log, ElementsAre("start 3", "run n2", "end 3"));

    f.log.clear();
    int added = -2;
    const int now = f.queue.AddAction(
        f.Run("now"),
        ActionQueue::OnActionAdded::Keyed(5,
                                          [&](int id) {
                                              f.log.push_back("added " + std::to_string(id));
                                              added = id;
                                          }),
        false, "now", {}, EActionStart::NOW);
    EXPECT_EQ(added, now);
    EXPECT_THAT(f.log, ElementsAre("added 4", "start 4", "run now", "end 4"));

    f.log.clear();
    f.queue.DoActions();
    EXPECT_THAT(f.log, ElementsAre("start 2", "run n1", "end 2", "start 0", "run a", "end 0", "start 1",
                                   "run b", "end 1", "all"));
}

TEST(ActionQueue, SynchronousActionsEndWithinTheirStartAndTheLastResetsTheQueue) {
    Fixture f;
    f.Add("a");
    f.Add("b");
    EXPECT_EQ(f.queue._pTotalCount(), 2);
    EXPECT_FALSE(f.queue._pIsAllActionsEnded());
    f.queue.DoActions();
    EXPECT_THAT(f.log, ElementsAre("start 0", "run a", "end 0", "start 1", "run b", "end 1", "all"));
    EXPECT_EQ(f.queue._pTotalCount(), 0);
    EXPECT_TRUE(f.queue._pIsAllActionsEnded());
    EXPECT_EQ(f.queue._pActiveCount(), 0);
}

// The limit of 1 starts a alone, and it stays active. When a ends with b waiting, only the
// one-ended policy drops it, so the counts are 2, 1 and 2; once b has ended too, the all-ended
// policy empties the list and only the unmanaged one still holds both.
TEST(ActionQueue, RemovePoliciesDecideWhatStaysAfterTheEnd) {
    struct Case {
        EPolicy policy;
        int countAfterFirst;
        int countAfterAll;
    };
    for (const Case& c : {Case{EPolicy::ON_ALL_ENDED, 2, 0}, Case{EPolicy::ON_ONE_ENDED, 1, 0},
                          Case{EPolicy::UNMANAGED, 2, 2}}) {
        SCOPED_TRACE(static_cast<int>(c.policy));
        Fixture f(c.policy);
        const int a = f.Add("a", true);
        f.Add("b");
        f.queue.DoActions(1);
        EXPECT_EQ(f.queue._pActiveCount(), 1);
        f.queue.OnActionComplete(a);
        EXPECT_EQ(f.queue._pTotalCount(), c.countAfterFirst);
        f.queue.DoActions();
        EXPECT_EQ(f.queue._pTotalCount(), c.countAfterAll);
        EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "all"), 1);
    }
}

TEST(ActionQueue, CountLimitIncludesActiveActionsAndSynchronousStarts) {
    Fixture f;
    f.Add("async", true);
    f.Add("s1");
    f.Add("s2");
    f.Add("s3");
    f.queue.DoActions(1);
    EXPECT_EQ(f.queue._pActiveCount(), 1);
    f.queue.DoActions(2);  // one active: one more start
    // s1 has already ended but still used up the one free place, or s2 would have started as well.
    EXPECT_THAT(f.log, ElementsAre("start 0", "run async", "start 1", "run s1", "end 1"));
    f.queue.DoActions(3);
    EXPECT_THAT(f.log, ElementsAre("start 0", "run async", "start 1", "run s1", "end 1", "start 2", "run s2",
                                   "end 2", "start 3", "run s3", "end 3"));
    EXPECT_FALSE(f.queue._pIsAllActionsEnded());
}

TEST(ActionQueue, TimeBudgetReadsTheClockAtTheCallAndBeforeEachStart) {
    Fixture f;
    for (int i = 0; i < 5; ++i)
        f.Add("s" + std::to_string(i));
    // Starting at 10 shows that only the time since the call counts, since the absolute time is
    // over the budget of 1 from the beginning.
    float now = 10;
    int reads = 0;
    // The clock moves 0.4 s per read: the questions see 0.4 and 0.8 s pass (allowed), then 1.2 s.
    f.queue.DoActions(1.0f, [&] {
        ++reads;
        const float t = now;
        now += 0.4f;
        return t;
    });
    // Searching backwards from position 0 can match only at the start of the entry, so this counts
    // the runs alone.
    EXPECT_EQ(std::count_if(f.log.begin(), f.log.end(),
                            [](const std::string& s) { return s.rfind("run", 0) == 0; }),
              2);
    EXPECT_EQ(reads, 4);  // the call, then three questions
}

TEST(ActionQueue, AsynchronousActionCompletesWhenReported) {
    kelmo::test::LogCapture capture;
    Fixture f;
    const int a = f.Add("a", true);
    // The early report is refused with an error and changes nothing: the action still waits and
    // starts below.
    f.queue.OnActionComplete(a);  // still waiting
    EXPECT_TRUE(
        capture.Contains(platform::LogType::Error, "[ActionQueue:Q] Unexpected action state: WAITING"));
    f.queue.DoActions();
    EXPECT_THAT(f.log, ElementsAre("start 0", "run a"));
    EXPECT_EQ(f.queue._pActiveCount(), 1);
    f.queue.OnActionComplete(a);
    EXPECT_THAT(f.log, ElementsAre("start 0", "run a", "end 0", "all"));
    EXPECT_EQ(f.queue._pTotalCount(), 0);
}

TEST(ActionQueue, CompletionAfterResetWarnsThatTheActionIsUnknown) {
    kelmo::test::LogCapture capture;
    Fixture f;
    const int a = f.Add("a", true);
    f.queue.DoActions();
    // A reset forgets the active action without an "end" or an "all", so the late report finds no
    // such id.
    f.queue.Reset();
    EXPECT_EQ(f.queue._pActiveCount(), 0);
    f.queue.OnActionComplete(a);
    EXPECT_TRUE(capture.Contains(platform::LogType::Warning, "[ActionQueue:Q] Failed to find action 0"));
    EXPECT_THAT(f.log, ElementsAre("start 0", "run a"));
}

TEST(ActionQueue, CancellingEndsAtOnceAndTheWaitingActionIsPassedOver) {
    kelmo::test::LogCapture capture;
    // Ended actions stay listed under this policy, so the later calls for ids 0 and 1 still find
    // them instead of warning of an unknown action.
    Fixture f(EPolicy::UNMANAGED);
    const int a = f.Add("a");
    f.Add("b");
    f.queue.CancelAction(a);
    EXPECT_THAT(f.log, ElementsAre("end 0"));
    f.queue.DoActions();
    EXPECT_THAT(f.log, ElementsAre("end 0", "start 1", "run b", "end 1", "all"));
    f.queue.OnActionComplete(a);  // cancelled: nothing
    EXPECT_EQ(capture.Count(platform::LogType::Error) + capture.Count(platform::LogType::Warning), 0u);

    // A completed action cancelled later ends a second time.
    f.log.clear();
    f.queue.CancelAction(1);
    EXPECT_THAT(f.log, ElementsAre("end 1", "all"));
}

TEST(ActionQueue, CancellingActiveActionStopsItCounting) {
    Fixture f;
    const int a = f.Add("a", true);
    f.Add("b", true);
    f.queue.DoActions();
    EXPECT_EQ(f.queue._pActiveCount(), 2);
    // b is still active, so the queue's work goes on and only the count drops, from 2 to 1.
    f.queue.CancelAction(a);
    EXPECT_EQ(f.queue._pActiveCount(), 1);
    EXPECT_FALSE(f.queue._pIsAllActionsEnded());
}

// Passing over a cancelled last action, when everything else has ended, ends the queue's work.
TEST(ActionQueue, PassingOverCancelledLastActionRaisesAllEnded) {
    struct Case {
        EPolicy policy;
        int countAfter;
    };
    for (const Case& c :
         {Case{EPolicy::ON_ALL_ENDED, 0}, Case{EPolicy::ON_ONE_ENDED, 0}, Case{EPolicy::UNMANAGED, 2}}) {
        SCOPED_TRACE(static_cast<int>(c.policy));
        Fixture f(c.policy);
        const int a = f.Add("a", true);
        const int b = f.Add("b");
        f.queue.DoActions(1);
        // a is still active, so this cancel ends b but not the queue's work; "all" must come once
        // and last.
        f.queue.CancelAction(b);  // while waiting
        f.queue.OnActionComplete(a);
        f.queue.DoActions();
        EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "all"), 1);
        EXPECT_EQ(f.log.back(), "all");
        EXPECT_TRUE(f.queue._pIsAllActionsEnded());
        EXPECT_EQ(f.queue._pTotalCount(), c.countAfter);
        EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "run b"), 0);
    }
}

TEST(ActionQueue, RemovingTheOnlyWaitingActionByCancelEndsTheQueuesWork) {
    Fixture f(EPolicy::ON_ONE_ENDED);
    const int a = f.Add("a");
    f.queue.CancelAction(a);
    EXPECT_THAT(f.log, ElementsAre("end 0", "all"));
    EXPECT_EQ(f.queue._pTotalCount(), 0);
    // The queue is already empty, and running an empty queue raises no second "all".
    f.queue.DoActions();
    EXPECT_THAT(f.log, ElementsAre("end 0", "all"));
}

TEST(ActionQueue, PassingOverCancelledActionWhileOthersRunRaisesNothing) {
    Fixture f;
    f.Add("a", true);
    const int b = f.Add("b");
    f.Add("c");
    f.queue.DoActions(1);
    f.queue.CancelAction(b);
    // With a active the limit leaves room for two starts; b is passed over without one and c runs.
    // a keeps the queue from being finished, so there is no "all".
    f.queue.DoActions(3);
    EXPECT_THAT(f.log, ElementsAre("start 0", "run a", "end 1", "start 2", "run c", "end 2"));
}

TEST(ActionQueue, OneEndedPolicyKeepsTheNextPositionRight) {
    Fixture f(EPolicy::ON_ONE_ENDED);
    const int a = f.Add("a", true);
    f.Add("b", true);
    f.Add("c");
    // The next position is now 2, at c. When a is removed the list is b, c, so the position has to
    // move back to 1 or c would never start.
    f.queue.DoActions(2);
    f.queue.OnActionComplete(a);  // removed from before the next position
    EXPECT_EQ(f.queue._pTotalCount(), 2);
    f.queue.DoActions();
    EXPECT_EQ(f.log.back(), "end 2");
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "run c"), 1);
    EXPECT_EQ(f.queue._pTotalCount(), 1);
}

TEST(ActionQueue, GroupsAreCancelledAndQueriedByKey) {
    Fixture f(EPolicy::UNMANAGED);
    f.Add("a", true, EActionStart::LAST, "net");
    f.Add("b", true, EActionStart::LAST, 7);
    f.Add("c", true, EActionStart::LAST, "net");
    f.queue.DoActions();
    EXPECT_FALSE(f.queue.IsAllActionsEnded("net"));
    // A group with no actions counts as ended.
    EXPECT_TRUE(f.queue.IsAllActionsEnded("none"));
    // The null key asks about the whole queue: the answer is false while a group is active, though
    // no action here lacks a group.
    EXPECT_FALSE(f.queue.IsAllActionsEnded(nullptr));
    f.log.clear();
    f.queue.CancelActions("net");
    EXPECT_THAT(f.log, ElementsAre("end 0", "end 2"));
    EXPECT_TRUE(f.queue.IsAllActionsEnded("net"));
    EXPECT_FALSE(f.queue.IsAllActionsEnded(7));
    f.queue.CancelActions("missing");
    f.queue.CancelActions(7);
    EXPECT_TRUE(f.queue.IsAllActionsEnded(nullptr));
}

TEST(ActionQueue, GroupOfRemovedActionsHasEnded) {
    Fixture f(EPolicy::ON_ONE_ENDED);
    int owner = 0;
    f.Add("a", false, EActionStart::LAST, &owner);
    f.Add("b", true);
    f.queue.DoActions();
    EXPECT_EQ(f.queue._pTotalCount(), 1);
    EXPECT_TRUE(f.queue.IsAllActionsEnded(&owner));
}

TEST(ActionQueue, EngineObjectsKeyGroupsByIdentity) {
    kelmo::test::EngineHarness h;
    auto first = platform::SceneObject::Create("first");
    auto second = platform::SceneObject::Create("second");
    Fixture f(EPolicy::UNMANAGED);
    f.Add("a", true, EActionStart::LAST, first);
    f.Add("b", true, EActionStart::LAST, second);
    f.queue.CancelActions(first);
    EXPECT_THAT(f.log, ElementsAre("end 0"));
    EXPECT_TRUE(f.queue.IsAllActionsEnded(first));
    EXPECT_FALSE(f.queue.IsAllActionsEnded(second));
}

TEST(ActionQueue, CallbacksMayChangeTheQueueWhileItRuns) {
    Fixture f;
    // Set only once AddAction returns, which works because the action runs later, in DoActions;
    // added to start now, it would still see -1.
    int self = -1;
    // A synchronous action that cancels itself ends once.
    self = f.queue.AddAction(ActionQueue::Action::Keyed(1, [&] { f.queue.CancelAction(self); }));
    // One that queues another in front of the waiting ones.
    f.queue.AddAction(ActionQueue::Action::Keyed(2, [&] { f.Add("inner", false, EActionStart::NEXT); }));
    f.Add("last");
    // The second action puts inner, id 3, in front of last, id 2, while the pass is under way, and
    // the same pass must pick it up next: the starts are 0, 1, 3, 2.
    f.queue.DoActions();
    EXPECT_THAT(f.log, ElementsAre("start 0", "end 0", "start 1", "end 1", "start 3", "run inner", "end 3",
                                   "start 2", "run last", "end 2", "all"));
}

TEST(ActionQueue, ResetFromTheEndedEventStopsARunningPass) {
    Fixture f;
    f.Add("a");
    f.Add("b");
    // The reset happens inside the end of a, while DoActions is still at work, so the pass must
    // not go on to b from a remembered position.
    f.queue._pOnActionEnded() += ActionQueue::OnActionAdded::Keyed(9, [&](int) { f.queue.Reset(); });
    f.queue.DoActions();
    // The emptied queue has ended all its work; b was forgotten.
    EXPECT_THAT(f.log, ElementsAre("start 0", "run a", "end 0", "all"));
    EXPECT_EQ(f.queue._pTotalCount(), 0);
    EXPECT_EQ(f.queue._pActiveCount(), 0);
}

TEST(ActionQueue, NamesAndTagHaveDefaults) {
    ActionQueue unnamed;
    EXPECT_EQ(unnamed._pName(), "unnamed queue");
    EXPECT_EQ(unnamed._pLogTag(), "[ActionQueue:unnamed queue] ");
    EXPECT_EQ(unnamed._pRemovePolicy(), EPolicy::ON_ALL_ENDED);
    // NULL itself is a macro, hence the underscore in the enumerator but not in its name text.
    EXPECT_EQ(ActionQueue::StateName(ActionQueue::EActionState::NULL_), "NULL");
    EXPECT_EQ(ActionQueue::StateName(ActionQueue::EActionState::CANCELLED), "CANCELLED");
}

TEST(ActionQueue, ActionOfADeadOwnerIsNotCalled) {
    kelmo::test::EngineHarness h;
    auto owner = platform::SceneObject::Create("owner");
    Fixture f(EPolicy::UNMANAGED);
    // The last argument ties the action to the owner: once that is destroyed the call is skipped,
    // yet the action still starts and ends, so the queue does not wait on it.
    f.queue.AddAction(ActionQueue::Action::Keyed(
        1, [&] { f.log.push_back("run"); }, owner));
    platform::DestroyNow(owner);
    f.queue.DoActions();
    EXPECT_THAT(f.log, ElementsAre("start 0", "end 0", "all"));
}

}  // namespace
