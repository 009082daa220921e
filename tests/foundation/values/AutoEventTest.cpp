/*
 * Checks an event with two handler lists: one that lasts across firings and one that is emptied by
 * each firing. Handlers write to a shared log whose order shows what ran and when. The log
 * outlives a test, so each test clears it first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/values/AutoEvent.h"

using testing::ElementsAre;
using VeskaEngine::AutoEvent;

namespace {
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}
void Every() {
    Log().push_back("every");
}
void Next() {
    Log().push_back("next");
}
void Sum(int a, int b) {
    Log().push_back(std::to_string(a + b));
}

AutoEvent<>* g_event = nullptr;
void Resubscribing() {
    Log().push_back("again");
    // A plain function has no access to the test's local event, so g_event must be set before the
    // firing.
    g_event->_pOnNextEvent() += &Resubscribing;
}
}  // namespace

TEST(AutoEvent, NextFiringHandlersRunOnce) {
    Log().clear();
    AutoEvent<> event;
    event._pOnNextEvent() += &Next;
    event.OnEvent();
    event.OnEvent();
    EXPECT_THAT(Log(), ElementsAre("next"));
}

TEST(AutoEvent, EveryFiringHandlersRunFirst) {
    Log().clear();
    AutoEvent<> event;
    event._pOnNextEvent() += &Every;
    event._pOnEvent() += &Every;
    event._pOnNextEvent() += &Next;
    event.OnEvent();
    event.OnEvent();
    // The first firing runs the lasting handler, then the two one-time handlers in subscription
    // order; the second runs the lasting one alone.
    EXPECT_THAT(Log(), ElementsAre("every", "every", "next", "every"));
}

TEST(AutoEvent, ResubscribingDuringTheFiringWaitsForTheNextOne) {
    Log().clear();
    AutoEvent<> event;
    g_event = &event;
    event._pOnNextEvent() += &Resubscribing;
    event.OnEvent();
    // A single entry shows that a handler added during a firing is kept for the next one, neither
    // run at once nor lost.
    EXPECT_THAT(Log(), ElementsAre("again"));
    event.OnEvent();
    EXPECT_THAT(Log(), ElementsAre("again", "again"));
}

TEST(AutoEvent, ArgumentsAndHandlerLists) {
    Log().clear();
    AutoEvent<int, int> event;
    event._pOnEvent() += &Sum;
    event._pOnEvent() += &Sum;
    event._pOnNextEvent() += &Sum;
    // Takes off one of the two equal subscriptions, leaving one in each list and so two "5"
    // entries.
    event._pOnEvent() -= &Sum;
    event.OnEvent(2, 3);
    EXPECT_THAT(Log(), ElementsAre("5", "5"));

    AutoEvent<int, int, int, int> four;
    int total = 0;
    four._pOnEvent() += platform::Delegate<void(int, int, int, int)>::Keyed(
        1, [&total](int a, int b, int c, int d) { total = a + b + c + d; });
    four.OnEvent(1, 2, 3, 4);
    EXPECT_EQ(total, 10);
    AutoEvent<std::string> one;
    one.OnEvent("nobody listens");
}
