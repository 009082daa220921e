/*
 * Exercises a single screen flow: moving forward, going back through its history, and ending. A
 * move has an out stage, in which the old screen and its layers exit, and an in stage, in which
 * the new one appears. A new request swaps the target during the first and cancels the move during
 * the second. Without tweens a move completes inside the call, so a test adds a tween to hold a
 * stage open and then steps frames. Other tests cover screens claimed by a second flow, destroyed
 * screens and the diagnostic drawing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Delegate.h"
#include "platform/engine/Engine.h"
#include "platform/gui/Gui.h"
#include "tests/ui/screens/ScreenTestTypes.h"

using namespace platform;
using kelmo::test::ScreenFixture;
using testing::ElementsAre;
using Stage = ScreenTransition::EStage;
using ScreenRef = Ref<ScreenBase<>>;

namespace {

// Length of one frame in seconds, used as the tolerance when a time is checked: an event is due in
// the first frame at or after its moment.
constexpr float kFrame = 1.0f / 60.0f;

// The boxes of a diagnostic view drawn in a pass of its own: "text@x,y,w,h".
template <class Draw>
std::vector<std::string> DrawnBoxes(Draw draw) {
    // The calls are read after the pass has ended. The casts below drop fractions, so a box at
    // 12.5 would be listed as 12.
    Gui::BeginPass(GuiEventType::Repaint);
    draw();
    Gui::EndPass();
    std::vector<std::string> out;
    for (const GuiCall& call : Gui::calls()) {
        out.push_back(call.text + "@" + std::to_string(static_cast<int>(call.rect.x)) + "," +
                      std::to_string(static_cast<int>(call.rect.y)) + "," +
                      std::to_string(static_cast<int>(call.rect.width)) + "," +
                      std::to_string(static_cast<int>(call.rect.height)));
    }
    return out;
}

std::vector<std::string> Names(const std::vector<ScreenRef>& screens) {
    std::vector<std::string> out;
    // A reference to a destroyed screen tests as false, so such an entry is listed as missing and
    // not dereferenced.
    for (const ScreenRef& s : screens)
        out.push_back(s ? s->_pScreenName() : "missing");
    return out;
}

TEST(ScreenFlow, MovesToTheNextScreenAndKeepsTheHistory) {
    ScreenFixture f;
    auto flow = ScreenFlow::Create();
    auto a = f.Screen("A");
    auto b = f.Screen("B");
    int changes = 0;
    flow->_pOnScreenChanged().Subscribe(Delegate<void()>::Keyed(1, [&] { ++changes; }));
    // The first flag clears the history, the second adds the screen being left to it. Nothing was
    // showing here, so nothing is added.
    flow->ShowScreen(a, false, true);
    bool done = false;
    flow->ShowScreen(b, false, true, [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(flow->_pCurrentScreen(), b);
    EXPECT_FALSE(a->sceneObject().activeSelf());
    EXPECT_THAT(Names(flow->_pHistory()), ElementsAre("A"));

    // Back: to A, without adding B.
    flow->ShowPreviousScreen();
    EXPECT_EQ(flow->_pCurrentScreen(), a);
    EXPECT_TRUE(flow->_pHistory().empty());

    // Clearing the history wins over adding to it.
    flow->ShowScreen(b, false, true);
    // B would be added here as the screen being left, behind the A stored by the previous call,
    // but the clear flag empties the history altogether.
    flow->ShowScreen(a, true, true);
    EXPECT_TRUE(flow->_pHistory().empty());

    // A null target is refused and its callback dropped. That callback would set done to false, so
    // done staying true proves that it did not run.
    flow->ShowScreen({}, false, false, [&] { done = false; });
    EXPECT_TRUE(done);
    EXPECT_TRUE(f.h.log().Contains(LogType::Error, "[ScreenFlow] Null nextScreen"));
}

TEST(ScreenFlow, BackWithoutHistoryOrCurrentScreenCompletesAtOnce) {
    ScreenFixture f;
    auto flow = ScreenFlow::Create();
    int done = 0;
    flow->ShowPreviousScreen([&] { ++done; });
    auto a = f.Screen("A");
    flow->ShowScreen(a, false, true);
    flow->ShowPreviousScreen([&] { ++done; });
    // One callback came from the empty flow and one from A with no history. Neither call changes
    // anything, but both complete, so a caller waiting on them is not left hanging.
    EXPECT_EQ(done, 2);
    EXPECT_EQ(flow->_pCurrentScreen(), a);
    EXPECT_TRUE(a->_pIsShowing());

    // A destroyed history entry is dropped with an error.
    auto b = f.Screen("B");
    auto c = f.Screen("C");
    flow->ShowScreen(b, false, true);
    f.TweenOut(c, 0.5f, true);
    flow->ShowScreen(c, false, true);
    // The history holds A, then B. Going back takes off the destroyed B, logs an error and leaves
    // C showing without running the callback; A stays for a later call.
    f.h.engine().DestroyNow(Ref<Object>(b->sceneObject()));
    flow->ShowPreviousScreen([&] { ++done; });
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(f.h.log().Contains(LogType::Error, "[ScreenFlow] Null prevScreen"));
    EXPECT_THAT(Names(flow->_pHistory()), ElementsAre("A"));
    EXPECT_EQ(flow->_pCurrentScreen(), c);
}

TEST(ScreenFlow, ARequestDuringTheOutStageRetargetsIt) {
    ScreenFixture f;
    auto flow = ScreenFlow::Create();
    auto a = f.Screen("A");
    auto b = f.Screen("B");
    auto x = f.Screen("X");
    // The blocking tween holds the flow in its out stage, where A is still current and the target
    // can be swapped.
    f.TweenOut(a, 0.5f, true);
    flow->ShowScreen(a, false, true);
    std::vector<std::string> done;
    int bShows = 0;
    b->_pOnShowScreen().Subscribe(Delegate<void()>::Keyed(1, [&] { ++bShows; }));
    flow->ShowScreen(b, false, true, [&] { done.push_back("B"); });
    EXPECT_TRUE(flow->_pIsTransitioningOut());
    EXPECT_EQ(flow->_pCurrentScreen(), a);
    flow->ShowScreen(x, false, true, [&] { done.push_back("X"); });
    ASSERT_TRUE(f.StepUntil([&] { return !flow->_pIsTransitioning(); }));
    // X takes B's place as the target, so B's callback is discarded and B is never shown. Both
    // requests asked for A to be remembered, yet it is in the history once.
    EXPECT_THAT(done, ElementsAre("X"));
    EXPECT_EQ(bShows, 0);
    EXPECT_EQ(flow->_pCurrentScreen(), x);
    EXPECT_THAT(Names(flow->_pHistory()), ElementsAre("A"));
}

// A layer kept for the first target but not owned by the new one exits, and is waited for.
TEST(ScreenFlow, ARetargetExitsTheLayersNoLongerShared) {
    ScreenFixture f;
    auto flow = ScreenFlow::Create();
    auto a = f.Screen("A");
    auto b = f.Screen("B");
    auto x = f.Screen("X");
    auto bar = f.Screen("Bar");
    a->AddLayer(bar);
    b->AddLayer(bar);
    f.TweenOut(a, 0.2f, true);
    f.TweenOut(bar, 0.5f, true);
    flow->ShowScreen(a, false, false);
    f.h.Step();
    flow->ShowScreen(b, false, false);
    EXPECT_EQ(bar->_pCurrentTweenType(), ScreenBase<>::ScreenTweenType::Idle);  // kept
    // Measured from the retarget, when Bar begins its own 0.5 second exit. A's 0.2 second tween
    // alone would let X in earlier, so the check against start + 0.5 proves the wait for Bar.
    const float start = ScreenFixture::Now();
    float xShownAt = -1.0f;
    flow->ShowScreen(x, false, false, [&] { xShownAt = ScreenFixture::Now(); });
    EXPECT_EQ(bar->_pCurrentTweenType(), ScreenBase<>::ScreenTweenType::TweenOut);
    ASSERT_TRUE(f.StepUntil([&] { return xShownAt >= 0.0f; }));
    EXPECT_GE(xShownAt, start + 0.5f);
    EXPECT_FALSE(bar->_pIsShowing());
    EXPECT_EQ(flow->_pCurrentScreen(), x);

    // To no screen: the flow ends up showing nothing.
    flow->ShowNoScreen(false, true);
    ASSERT_TRUE(f.StepUntil([&] { return !flow->_pIsTransitioning(); }));
    EXPECT_FALSE(flow->_pCurrentScreen());
    EXPECT_FALSE(x->_pIsShowing());
    EXPECT_THAT(Names(flow->_pHistory()), ElementsAre("X"));
}

TEST(ScreenFlow, ARequestDuringTheInStageCancelsIt) {
    ScreenFixture f;
    auto flow = ScreenFlow::Create();
    auto a = f.Screen("A");
    auto b = f.Screen("B");
    auto bLayer = f.Screen("BLayer");
    auto x = f.Screen("X");
    b->AddLayer(bLayer);
    f.TweenIn(b, 0.5f);
    flow->ShowScreen(a, false, false);
    bool bDone = false;
    flow->ShowScreen(b, false, false, [&] { bDone = true; });
    // In the in stage B is already the current screen, although its tween is running and its
    // callback is still pending.
    EXPECT_TRUE(flow->_pIsTransitioningIn());
    EXPECT_EQ(flow->_pCurrentScreen(), b);

    bool xDone = false;
    flow->ShowScreen(x, false, false, [&] { xDone = true; });
    // The request for X cuts B short: B and its layer are hidden within the call, and X, having no
    // tween, completes there too.
    EXPECT_FALSE(b->sceneObject().activeSelf());
    EXPECT_FALSE(bLayer->_pIsShowing());
    EXPECT_TRUE(xDone);
    EXPECT_EQ(flow->_pCurrentScreen(), x);
    // Sixty frames make one second, longer than B's 0.5 second tween, so a callback that had
    // survived the cancel would have run by now.
    f.h.Step(60);
    EXPECT_FALSE(bDone);

    // The move to X has finished, so neither stage is active and both calls are refused with an
    // error.
    flow->_pTransition().Cancel();
    flow->_pTransition().Modify(x, {});
    EXPECT_TRUE(
        f.h.log().Contains(LogType::Error, "[ScreenTransition] Can only cancel transition in IN stage!"));
    EXPECT_TRUE(
        f.h.log().Contains(LogType::Error, "[ScreenTransition] Can only modify transition in OUT stage!"));
}

TEST(ScreenFlow, EndLeavesTheCurrentScreenThenRaisesItsEvents) {
    ScreenFixture f;
    auto flow = ScreenFlow::Create();
    auto a = f.Screen("A");
    flow->ShowScreen(a, false, false);
    std::vector<std::string> log;
    flow->_pOnScreenChanged().Subscribe(Delegate<void()>::Keyed(1, [&] { log.push_back("changed"); }));
    flow->_pOnEnd().Subscribe(Delegate<void()>::Keyed(2, [&] { log.push_back("end"); }));
    flow->End([&] { log.push_back("onComplete"); });
    // By the time the end event and the callback run, the screen change has already been
    // announced, so a listener there finds the flow empty.
    EXPECT_THAT(log, ElementsAre("changed", "end", "onComplete"));
    EXPECT_FALSE(flow->_pCurrentScreen());
    EXPECT_FALSE(a->_pIsShowing());
    // A is in the history although it was shown with the add flag off: that flag concerns the
    // screen being left, not the one arriving, and End adds the screen it leaves.
    EXPECT_THAT(Names(flow->_pHistory()), ElementsAre("A"));

    // An empty flow still ends; a reset drops the end subscribers and the history.
    flow->End();
    EXPECT_EQ(std::count(log.begin(), log.end(), "end"), 2);
    // Without the reset the next End would bring the count to 3; it stays at 2 because the
    // subscriber is gone.
    flow->Reset();
    flow->End();
    EXPECT_EQ(std::count(log.begin(), log.end(), "end"), 2);
    EXPECT_TRUE(flow->_pHistory().empty());
}

// The incoming screen starts at the outgoing screen's soft point; its exit ends at the hard one.
TEST(ScreenFlow, TheNextScreenStartsWhenTheBlockingTweensHaveEnded) {
    struct Case {
        float blocking;  // < 0: none
        float nonBlocking;
        float startsAt;
        bool exitFirst;  // the exit completes before the next screen shows
    };
    // With a blocking tween the next screen waits for that one alone, 0.2 or 0.4 seconds, while
    // the exit runs on to 1.0. With none it waits for the full exit, so both fall at 1.0 and the
    // exit comes first.
    const Case cases[] = {{0.2f, 1.0f, 0.2f, false}, {0.4f, 1.0f, 0.4f, false}, {-1.0f, 1.0f, 1.0f, true}};
    ScreenFixture f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocking);
        auto flow = ScreenFlow::Create();
        auto a = f.Screen("A");
        auto b = f.Screen("B");
        if (c.blocking >= 0.0f)
            f.TweenOut(a, c.blocking, true);
        f.TweenOut(a, c.nonBlocking, false);
        flow->ShowScreen(a, false, false);
        f.h.Step();
        std::vector<std::string> order;
        float shownAt = -1.0f;
        float exitedAt = -1.0f;
        b->_pOnShowScreen().Subscribe(Delegate<void()>::Keyed(1, [&] {
            shownAt = ScreenFixture::Now();
            order.push_back("B shows");
        }));
        a->_pOnExitComplete().Subscribe(Delegate<void()>::Keyed(2, [&] {
            exitedAt = ScreenFixture::Now();
            order.push_back("A exited");
        }));
        const float start = ScreenFixture::Now();
        flow->ShowScreen(b, false, false);
        ASSERT_TRUE(f.StepUntil([&] { return exitedAt >= 0.0f && shownAt >= 0.0f; }));
        // These two checks pin the event to one frame: it is at or past the due time, and one
        // frame earlier would still be before it.
        EXPECT_GE(shownAt, start + c.startsAt);
        EXPECT_LT(shownAt - kFrame, start + c.startsAt);
        EXPECT_GE(exitedAt, start + c.nonBlocking);
        EXPECT_LT(exitedAt - kFrame, start + c.nonBlocking);
        EXPECT_EQ(order.front(), c.exitFirst ? "A exited" : "B shows");
        EXPECT_EQ(flow->_pCurrentScreen(), b);
    }
}

// A completion that starts the next transition keeps it: the ending stage does not overwrite it.
TEST(ScreenFlow, ATransitionStartedByACompletionSurvives) {
    ScreenFixture f;
    auto flow = ScreenFlow::Create();
    auto a = f.Screen("A");
    auto b = f.Screen("B");
    auto c = f.Screen("C");
    f.TweenOut(b, 0.3f, true);
    flow->ShowScreen(a, false, false);
    // B has no in tween, so this callback runs inside the outer call and starts the move to C
    // there. When the outer call returns, the flow must still be leaving B.
    flow->ShowScreen(b, false, false, [&] { flow->ShowScreen(c, false, false); });
    EXPECT_TRUE(flow->_pIsTransitioningOut());
    EXPECT_EQ(flow->_pTransition()._pScreenOut(), b);
    ASSERT_TRUE(f.StepUntil([&] { return !flow->_pIsTransitioning(); }, 2.0f));
    EXPECT_EQ(flow->_pCurrentScreen(), c);
    EXPECT_FALSE(b->sceneObject().activeSelf());
}

TEST(ScreenFlow, AScreenOfAnotherFlowIsRefusedUpFront) {
    ScreenFixture f;
    auto main = ScreenFlow::Create();
    auto popup = ScreenFlow::Create();
    auto a = f.Screen("A");
    auto shared = f.Screen("Shared");
    main->ShowScreen(a, false, false);
    popup->ShowScreen(shared, false, false);
    bool done = false;
    // The refusal comes before any change: A keeps showing, the history stays empty although the
    // add flag is set, and the callback does not run. Navigate ends the same way.
    main->ShowScreen(shared, false, true, [&] { done = true; });
    a->Navigate(shared, false, true, [&] { done = true; });
    EXPECT_FALSE(done);
    EXPECT_EQ(main->_pCurrentScreen(), a);
    EXPECT_TRUE(a->_pIsShowing());
    EXPECT_FALSE(main->_pIsTransitioning());
    EXPECT_TRUE(main->_pHistory().empty());
    EXPECT_TRUE(f.h.log().Contains(LogType::Error, "'Shared' already has a different screen flow set"));
}

// Taken by another flow while the outgoing screen exits: the stage still ends, without it.
TEST(ScreenFlow, AnIncomingScreenRefusedInTheInStageIsNotAdopted) {
    ScreenFixture f;
    auto main = ScreenFlow::Create();
    auto popup = ScreenFlow::Create();
    auto a = f.Screen("A");
    auto b = f.Screen("B");
    f.TweenOut(a, 0.3f, true);
    main->ShowScreen(a, false, false);
    bool done = false;
    main->ShowScreen(b, false, false, [&] { done = true; });
    // B is free when main asks for it, but popup takes it during A's 0.3 second exit. Main's
    // callback still runs, so completion alone does not tell a caller that the screen arrived.
    popup->ShowScreen(b, false, false);
    ASSERT_TRUE(f.StepUntil([&] { return done; }, 2.0f));
    EXPECT_FALSE(main->_pIsTransitioning());
    EXPECT_FALSE(main->_pCurrentScreen());
    EXPECT_EQ(b->_pScreenFlow(), popup);
}

TEST(ScreenFlow, TheTransitionWorksForItsOwnFlow) {
    ScreenFixture f;
    auto flow = ScreenFlow::Create();
    auto a = f.Screen("A");
    auto b = f.Screen("B");
    flow->ShowScreen(a, false, false);
    a->ExitScreen(false, false);  // outside a transition: A keeps no flow
    EXPECT_EQ(a->_pScreenFlow(), nullptr);
    // The flow coped with losing A behind its back and can still show the next screen, which then
    // belongs to it.
    flow->ShowScreen(b, false, false);
    EXPECT_EQ(b->_pScreenFlow(), flow);
    EXPECT_EQ(flow->_pCurrentScreen(), b);

    // A destroyed current screen counts as none: no outgoing stage, nothing added.
    f.h.engine().DestroyNow(Ref<Object>(b->sceneObject()));
    auto c = f.Screen("C");
    flow->ShowScreen(c, false, true);
    EXPECT_EQ(flow->_pCurrentScreen(), c);
    EXPECT_TRUE(flow->_pHistory().empty());
}

TEST(ScreenFlow, NavigationCallsUseTheFlowOfTheLatestShow) {
    ScreenFixture f;
    auto a = f.Screen("A");
    // A has not been shown yet, so it has no flow to use. Each of the three calls logs an error
    // with its own name in it.
    a->Navigate(f.Screen("B"), false, false);
    a->NavigateBack();
    a->EndFlow();
    for (const char* call : {"Navigate", "NavigateBack", "EndFlow"})
        EXPECT_TRUE(f.h.log().Contains(LogType::Error,
                                       std::string("A: ") + call + ": Null _screenFlowForNavigateEndFlow"))
            << call;

    auto flow = ScreenFlow::Create();
    auto b = f.Screen("B2");
    flow->ShowScreen(a, false, true);
    a->Navigate(b, false, true);
    EXPECT_EQ(flow->_pCurrentScreen(), b);
    b->NavigateBack();
    EXPECT_EQ(flow->_pCurrentScreen(), a);
    bool ended = false;
    b->EndFlow([&] { ended = true; });  // b is hidden: ends whatever its last flow shows
    EXPECT_TRUE(ended);
    EXPECT_FALSE(a->_pIsShowing());
}

TEST(ScreenTransition, BlockJobsOutsideTheOutStageAreErrors) {
    ScreenFixture f;
    auto flow = ScreenFlow::Create();
    // No transition has been started, so there is no out stage to hold open and the job is refused
    // with an error.
    flow->_pTransitionManager().BeginBlockNextScreenJob();
    EXPECT_TRUE(f.h.log().Contains(LogType::Error, "[ScreenTransition] Unexpected stage: NULL"));
    auto a = f.Screen("A");
    flow->_pTransition().Init(a, {}, {});
    // Clears the log so that the next check sees messages from the second Init alone. The first
    // argument is the outgoing screen, which must not be null.
    f.h.log().Clear();
    flow->_pTransition().Init(ScreenRef(), a, {});
    EXPECT_TRUE(f.h.log().Contains(LogType::Error, "[ScreenTransition] Null screenOut"));
    EXPECT_EQ(flow->_pTransition()._pCurrentStage(), Stage::NULL_);
}

}  // namespace

TEST(ScreenFlow, DebugRenderShowsTheCurrentScreenThenTheHistoryNewestFirst) {
    ScreenFixture f;
    auto flow = ScreenFlow::Create();
    // An empty flow still draws one box, without text, in the place of the current screen.
    EXPECT_THAT(DrawnBoxes([&] { flow->DebugRender(10, 999, 180, 25); }), ElementsAre("@10,25,180,25"));

    auto a = f.Screen("A");
    auto b = f.Screen("B");
    auto c = f.Screen("C");
    flow->ShowScreen(a, false, true);
    flow->ShowScreen(b, false, true);
    // This tween keeps the later move from C to D in its out stage, so that both screens can be
    // drawn.
    f.TweenOut(c, 0.5f, true);
    flow->ShowScreen(c, false, true);
    f.h.engine().DestroyNow(Ref<Object>(a->sceneObject()));
    EXPECT_THAT(DrawnBoxes([&] { flow->DebugRender(10, 999, 180, 25); }),
                ElementsAre("C@10,25,180,25", "B@10,75,180,25", "null@10,100,180,25"));

    // While transitioning: the incoming screen half a line down, the outgoing one below it (and
    // already in the history).
    auto d = f.Screen("D");
    flow->ShowScreen(d, false, true);
    ASSERT_TRUE(flow->_pIsTransitioningOut());
    // C appears twice: at 37 as the outgoing screen, and at 75 as the newest history entry. The
    // history still starts at 75, as it did without a transition, and the older entries move down
    // by one line.
    EXPECT_THAT(DrawnBoxes([&] { flow->DebugRender(0, 0, 100, 25); }),
                ElementsAre("D@0,12,100,25", "C@0,37,100,25", "C@0,75,100,25", "B@0,100,100,25",
                            "null@0,125,100,25"));
}
