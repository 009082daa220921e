/*
 * Checks that UiInputBlocker switches off the current event system while at least one requester
 * asks for it, and switches the same one back on when the last request goes. Requests are static
 * and belong to a context object, while the blocked state hangs on the event system that was
 * disabled. The later tests pull these two apart by adding or destroying event systems while a
 * request is held.
 */
#include "ui/input/UiInputBlocker.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiEventSystem.h"
#include "tests/support/EngineHarness.h"

using namespace platform;
using VeskaEngine::UiInputBlocker;

namespace {

class UiInputBlockerTest : public testing::Test {
public:
    kelmo::test::EngineHarness h;
    // Requests refer to these contexts by address, so each must be released while the context
    // still exists.
    BooleanStateRequests::Context a{"A"};
    BooleanStateRequests::Context b{"B"};
    Ref<UiEventSystem> first = MakeEventSystem("First");

    static Ref<UiEventSystem> MakeEventSystem(const std::string& name) {
        return SceneObject::Create(name)->AddComponent<UiEventSystem>();
    }
    // Runs before the contexts are destroyed. Tests that have already released their requests pass
    // through here too, so a repeated release has to be harmless.
    void TearDown() override {
        // The requests are static: leave none behind for the next case in this process.
        UiInputBlocker::RequestInputBlocked(false, &a, 0);
        UiInputBlocker::RequestInputBlocked(false, &b, 0);
    }
};

TEST_F(UiInputBlockerTest, BlocksWhileAnyRequestIsHeld) {
    UiInputBlocker::RequestInputBlocked(true, &a, 0);
    EXPECT_TRUE(UiInputBlocker::_pIsInputBlocked());
    EXPECT_FALSE(first->enabled());
    UiInputBlocker::RequestInputBlocked(true, &b, 3);
    UiInputBlocker::RequestInputBlocked(false, &a, 0);
    EXPECT_TRUE(UiInputBlocker::_pIsInputBlocked());
    EXPECT_FALSE(first->enabled());
    // The request was made at priority 3 and is released with 0: the context alone decides which
    // request goes.
    UiInputBlocker::RequestInputBlocked(false, &b, 0);
    EXPECT_FALSE(UiInputBlocker::_pIsInputBlocked());
    EXPECT_TRUE(first->enabled());
    EXPECT_EQ(UiEventSystem::current(), first);
    EXPECT_TRUE(h.log().entries().empty()) << h.log().Dump();
}

// Asking again replaces the requester's earlier entry. If each priority held its own, the one at 5
// would survive this release and input would stay blocked.
TEST_F(UiInputBlockerTest, OneRequesterAtTwoPrioritiesHoldsOneRequest) {
    UiInputBlocker::RequestInputBlocked(true, &a, 1);
    UiInputBlocker::RequestInputBlocked(true, &a, 5);
    UiInputBlocker::RequestInputBlocked(false, &a, 1);
    EXPECT_FALSE(UiInputBlocker::_pIsInputBlocked());
    EXPECT_TRUE(first->enabled());
}

// The blocker remembers which event system it disabled. Looking up the current one on release
// could pick the second and leave the first switched off.
TEST_F(UiInputBlockerTest, ANewerEventSystemIsLeftAlone) {
    UiInputBlocker::RequestInputBlocked(true, &a, 0);
    Ref<UiEventSystem> second = MakeEventSystem("Second");
    UiInputBlocker::RequestInputBlocked(true, &b, 0);  // a change while blocked disables nothing
    EXPECT_TRUE(second->enabled());
    EXPECT_FALSE(first->enabled());
    UiInputBlocker::RequestInputBlocked(false, &a, 0);
    UiInputBlocker::RequestInputBlocked(false, &b, 0);
    EXPECT_TRUE(first->enabled());
    EXPECT_TRUE(second->enabled());
}

TEST_F(UiInputBlockerTest, ADestroyedEventSystemReadsUnblocked) {
    UiInputBlocker::RequestInputBlocked(true, &a, 0);
    h.engine().DestroyNow(Ref<Object>(first->sceneObject()));
    // The request of a is still held here, so the answer comes from the event system and not from
    // the list of requests.
    EXPECT_FALSE(UiInputBlocker::_pIsInputBlocked());
    UiInputBlocker::SetInputBlocked(false);
    EXPECT_TRUE(h.log().Contains(LogType::Error,
                                 "[UiInputBlocker] SetInputBlocked: there is no blocked event system"))
        << h.log().Dump();
}

TEST_F(UiInputBlockerTest, WithoutAnEventSystemTheNextChangeTriesAgain) {
    h.engine().DestroyNow(Ref<Object>(first->sceneObject()));
    UiInputBlocker::RequestInputBlocked(true, &a, 0);
    EXPECT_TRUE(h.log().Contains(LogType::Error,
                                 "[UiInputBlocker] SetInputBlocked: there is no current event system"))
        << h.log().Dump();
    EXPECT_FALSE(UiInputBlocker::_pIsInputBlocked());

    Ref<UiEventSystem> later = MakeEventSystem("Later");
    // The request of a is already held, so this one adds nothing new to whether input should be
    // blocked. It still disables the later event system, because the failed attempt was not
    // recorded as a block.
    UiInputBlocker::RequestInputBlocked(true, &b, 0);
    EXPECT_TRUE(UiInputBlocker::_pIsInputBlocked());
    EXPECT_FALSE(later->enabled());
}

}  // namespace
