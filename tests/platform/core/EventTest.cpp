/*
 * Pins down how an event calls its handlers: in order of subscription, with duplicates, through
 * changes and nested raises, past exceptions and after owners die. Handlers append text to the
 * fixture's shared list, and each test compares that list with the expected order. Tests that
 * raise more than once mostly clear the list in between. Unsubscribing works by delegate equality,
 * so a handler can be removed with a newly built delegate for the same target.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/EngineHarness.h"

using namespace platform;
using testing::ElementsAre;

namespace {

// Handlers that write "name:argument" into a shared list.
struct Listener {
    std::string name;
    std::vector<std::string>* out;
    void On(int x) { out->push_back(name + ":" + std::to_string(x)); }
};

// Plays two parts: On records a call under the object's name, and OnFrame raises an event from
// inside an engine callback. OnFrame uses source unchecked, so it must be set before frames are
// stepped.
class Subscriber : public Component {
    KELMO_OBJECT(Subscriber, Component, "Tests.EventSubscriber")
public:
    std::vector<std::string>* out = nullptr;
    Event<int>* source = nullptr;
    void On(int x) { out->push_back(name() + ":" + std::to_string(x)); }

protected:
    void OnFrame() override { source->Raise(1); }
};

class EventTest : public testing::Test {
protected:
    // Declared before the listeners, which keep its address. Each test gets a new fixture and so
    // starts with an empty list.
    std::vector<std::string> calls;
    Listener a{"a", &calls}, b{"b", &calls}, c{"c", &calls};
    Event<int> event;
};

TEST_F(EventTest, HandlersRunInOrderDuplicatesTwiceUnsubscribeTakesTheLast) {
    event += Bind(a, &Listener::On);
    event += Bind(b, &Listener::On);
    event += Bind(a, &Listener::On);
    event.Raise(1);
    EXPECT_THAT(calls, ElementsAre("a:1", "b:1", "a:1"));

    calls.clear();
    // The list is a, b, a. Taking the last a leaves a, b; taking the first would leave b, a and
    // record b:2 first.
    event -= Bind(a, &Listener::On);
    event.Raise(2);
    EXPECT_THAT(calls, ElementsAre("a:2", "b:2"));

    calls.clear();
    event -= Bind(c, &Listener::On);  // absent: nothing happens
    event -= Bind(a, &Listener::On);
    // The second removal finds no a left and changes nothing.
    event -= Bind(a, &Listener::On);
    event.Raise(3);
    EXPECT_THAT(calls, ElementsAre("b:3"));
    EXPECT_EQ(event.handlerCount(), 1u);
}

TEST_F(EventTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    // The first handler unsubscribes the last one and subscribes c; the second raises again.
    bool nested = false;
    event += Delegate<void(int)>::Keyed(1, [&](int x) {
        calls.push_back("changer:" + std::to_string(x));
        // Only the outer raise, with 1, changes the list. Without this check the raises with 9 and
        // 2 would subscribe c again.
        if (x != 1)
            return;
        event -= Bind(b, &Listener::On);
        event += Bind(c, &Listener::On);
    });
    event += Delegate<void(int)>::Keyed(2, [&](int) {
        // Stops the handler from raising without end, since the nested raise calls it too.
        if (nested)
            return;
        nested = true;
        event.Raise(9);
    });
    event += Bind(b, &Listener::On);
    event.Raise(1);
    // The outer raise keeps the list it began with, so b still runs last. The nested raise starts
    // after the change and sees the new list: changer, the raising handler, c.
    EXPECT_THAT(calls, ElementsAre("changer:1", "changer:9", "c:9", "b:1"));

    calls.clear();
    event.Raise(2);
    EXPECT_THAT(calls, ElementsAre("changer:2", "c:2"));
}

TEST_F(EventTest, AHandlerThatUnsubscribesItselfIsCalledOnce) {
    auto self = Delegate<void(int)>::Keyed(5, [&](int x) {
        calls.push_back("self:" + std::to_string(x));
        // The variable self can't be named in its own initializer, so an equal delegate with key 5
        // is built to remove it. Its empty body is not compared.
        event -= Delegate<void(int)>::Keyed(5, [](int) {});
    });
    event += self;
    event += Bind(a, &Listener::On);
    event.Raise(1);
    event.Raise(2);
    EXPECT_THAT(calls, ElementsAre("self:1", "a:1", "a:2"));
}

TEST_F(EventTest, AnExceptionEndsTheRaiseAndLeavesTheListIntact) {
    event += Bind(a, &Listener::On);
    // Throws for 1 only, so the raise with 2 can show that all three handlers are still
    // subscribed.
    event += Delegate<void(int)>::Keyed(1, [](int x) {
        if (x == 1)
            throw InvalidOperationError("boom");
    });
    event += Bind(b, &Listener::On);
    EXPECT_THROW(event.Raise(1), InvalidOperationError);
    EXPECT_THAT(calls, ElementsAre("a:1"));
    calls.clear();
    event.Raise(2);
    EXPECT_THAT(calls, ElementsAre("a:2", "b:2"));
}

TEST_F(EventTest, HandlersOfDeadOwnersAreSkippedAndDropped) {
    kelmo::test::EngineHarness h;
    auto first =
        SceneObject::Create("first")->AddComponent<Subscriber>([&](Subscriber& s) { s.out = &calls; });
    auto second =
        SceneObject::Create("second")->AddComponent<Subscriber>([&](Subscriber& s) { s.out = &calls; });
    // A lambda that captures an engine object names it as its owner.
    auto killer = SceneObject::Create("killer")->AddComponent<Subscriber>();
    // The lambda captures this Ref but names killer as its owner, so the handler itself outlives
    // the victim.
    Ref<Subscriber> victim = second;
    event += Bind(first, &Subscriber::On);
    event += Delegate<void(int)>::Keyed(
        1, [victim](int) { DestroyNow(victim); }, killer);
    event += Bind(second, &Subscriber::On);
    event += Bind(a, &Listener::On);

    // `second` dies during the raise, before its turn: it is skipped at once.
    event.Raise(1);
    EXPECT_THAT(calls, ElementsAre("first:1", "a:1"));
    // Of four handlers only the one owned by second is gone; first, killer and a remain.
    EXPECT_EQ(event.handlerCount(), 3u);

    calls.clear();
    // Destroying the scene object also ends its component, while killer is destroyed as a
    // component. Both handlers are dropped by the next raise.
    DestroyNow(Ref<Object>(first->sceneObject()));
    DestroyNow(killer);
    event.Raise(2);
    EXPECT_THAT(calls, ElementsAre("a:2"));
    EXPECT_EQ(event.handlerCount(), 1u);
}

TEST_F(EventTest, AHandlerExceptionInsideACallbackIsLoggedByTheEngine) {
    kelmo::test::EngineHarness h;
    event += Delegate<void(int)>::Keyed(1, [](int) { throw InvalidOperationError("handler failed"); });
    event += Bind(a, &Listener::On);
    SceneObject::Create("raiser")->AddComponent<Subscriber>([&](Subscriber& s) { s.source = &event; });
    // The exception leaves Raise and OnFrame but not Step: the engine logs it and the frames go
    // on. Because it ends the raise, a is never called.
    h.Step(2);
    EXPECT_TRUE(h.log().Contains(LogType::Exception, "InvalidOperationError: handler failed"))
        << h.log().Dump();
    EXPECT_TRUE(calls.empty());
}

}  // namespace
