/*
 * Follows a single screen through showing and exiting, with fake tween widgets deciding how long
 * each takes. Without widgets both complete inside the call; with them the screen stays in a tween
 * state until the longest duration has passed, someone ends it, or a forced exit cuts it short.
 * The tests pin down the order of events and callbacks, which flow owns the screen, and what
 * happens to callbacks added while others run. Time moves only when the harness is stepped, so end
 * times can be checked to within one frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Delegate.h"
#include "tests/ui/screens/ScreenTestTypes.h"

using namespace platform;
using kelmo::test::BackScreen;
using kelmo::test::FakeTweener;
using kelmo::test::ScreenFixture;
using testing::ElementsAre;
using Tween = ScreenBase<>::ScreenTweenType;

namespace {

// Length of one harness frame in seconds, used to show that a tween did not end a frame late.
constexpr float kFrame = 1.0f / 60.0f;

// The log is captured by reference and must outlive the calls of the event; the text is copied
// into the delegate.
void Note(Event<>& event, std::vector<std::string>& log, std::string what, std::uint64_t key) {
    event.Subscribe(Delegate<void()>::Keyed(key, [&log, what] { log.push_back(what); }));
}

TEST(ScreenBase, WithoutWidgetsShowAndExitCompleteInsideTheCall) {
    ScreenFixture f;
    auto flow = ScreenFlow::Create();
    auto screen = f.Screen("A");
    std::vector<std::string> log;
    Note(screen->_pOnShowScreen(), log, "show", 1);
    Note(screen->_pOnShowComplete(), log, "show complete", 2);
    Note(screen->_pOnExitComplete(), log, "exit complete", 3);

    screen->ShowScreen(flow, false, [&] { log.push_back("onComplete"); });
    // The callback given to the call runs between the two events, so subscribers of the second see
    // a screen whose caller has already been told.
    EXPECT_THAT(log, ElementsAre("show", "onComplete", "show complete"));
    EXPECT_TRUE(screen->_pIsShowing());
    EXPECT_EQ(screen->_pScreenFlow(), flow);

    // -1 says that there is no tween-out to wait for; the screen is already inactive and out of
    // its flow when the call returns.
    EXPECT_EQ(screen->ExitScreen(false, false), -1.0f);
    EXPECT_FALSE(screen->sceneObject().activeSelf());
    EXPECT_FALSE(screen->_pIsShowing());
    EXPECT_EQ(screen->_pScreenFlow(), nullptr);
    EXPECT_EQ(log.back(), "exit complete");
}

TEST(ScreenBase, TweenInEndsOnTheFirstFrameAtTheLongestDuration) {
    ScreenFixture f;
    f.h.Step();
    auto flow = ScreenFlow::Create();
    auto screen = f.Screen("A");
    f.TweenIn(screen, 0.3f);
    // The longer of the two durations decides, so the show may not complete at 0.3 s.
    f.TweenIn(screen, 0.5f);
    // Widgets without a duration: only one that reports it is still tweening is forced to its end.
    auto running = f.Tweener(screen, [](FakeTweener& t) {
        t.autoIn = true;
        t.reportsTweening = true;
    });
    auto idle = f.Tweener(screen, [](FakeTweener& t) { t.autoIn = true; });

    const float start = ScreenFixture::Now();
    float completedAt = -1.0f;
    screen->ShowScreen(flow, false, [&] { completedAt = ScreenFixture::Now(); });
    EXPECT_EQ(screen->_pCurrentTweenType(), Tween::TweenIn);
    EXPECT_EQ(running->beganIn, 1);
    ASSERT_TRUE(f.StepUntil([&] { return completedAt >= 0.0f; }));
    // The first frame whose unscaled time reaches the end, as the screen computes it.
    EXPECT_GE(completedAt, start + 0.5f);
    // One frame earlier was still before the end, which together with the check above leaves only
    // one possible frame.
    EXPECT_LT(completedAt - kFrame, start + 0.5f);
    EXPECT_EQ(screen->_pCurrentTweenType(), Tween::Idle);
    EXPECT_EQ(running->forcedEnds, 1);
    EXPECT_EQ(idle->forcedEnds, 0);
}

TEST(ScreenBase, TweenEndsInTheWrongStateAreRefused) {
    ScreenFixture f;
    auto screen = f.Screen("A");
    // Ending a tween that is not running is logged and changes nothing.
    screen->EndTweenIn();
    screen->EndTweenOut();
    EXPECT_TRUE(f.h.log().Contains(LogType::Error, "[ScreenBase] EndTweenIn - Tween state = Idle"));
    EXPECT_TRUE(f.h.log().Contains(LogType::Error, "[ScreenBase] EndTweenOut - Tween state = Idle"));

    // A widget without a duration keeps the show going until someone ends it.
    auto flow = ScreenFlow::Create();
    f.Tweener(screen, [](FakeTweener& t) { t.autoIn = true; });
    screen->ShowScreen(flow, false);
    // 120 frames are two seconds, enough to show that no timeout ends this tween.
    f.h.Step(120);
    screen->EndTweenOut();
    EXPECT_TRUE(f.h.log().Contains(LogType::Error, "[ScreenBase] EndTweenOut - Tween state = TweenIn"));
    // The refused tween-out end must leave the running tween-in as it was, so that the proper call
    // can still finish it.
    EXPECT_EQ(screen->_pCurrentTweenType(), Tween::TweenIn);
    screen->EndTweenIn();
    EXPECT_EQ(screen->_pCurrentTweenType(), Tween::Idle);
}

TEST(ScreenBase, ExitReturnsTheLongestTweenOutAndIsMinusOneWhenForced) {
    ScreenFixture f;
    auto flow = ScreenFlow::Create();
    auto screen = f.Screen("A");
    auto blocking = f.TweenOut(screen, 0.4f, true);
    f.TweenOut(screen, 1.0f, false);
    screen->ShowScreen(flow, false);
    // The result is the longest tween-out of all widgets, 1.0 s here, not just that of the
    // blocking one at 0.4 s.
    EXPECT_FLOAT_EQ(screen->ExitScreen(false, false), 1.0f);
    EXPECT_EQ(screen->_pCurrentTweenType(), Tween::TweenOut);
    EXPECT_EQ(blocking->beganOut, 1);

    screen->ShowScreen(flow, false);  // still showing: completes at once, the exit goes on
    // The forced exit takes over from the one in progress: the screen goes inactive at once, and
    // the widgets are not started a second time.
    EXPECT_EQ(screen->ExitScreen(false, true), -1.0f);
    EXPECT_FALSE(screen->sceneObject().activeSelf());
    EXPECT_EQ(blocking->beganOut, 1);
}

TEST(ScreenBase, RepeatedShowCompletesAtOnceWithoutRestartingTweens) {
    ScreenFixture f;
    auto flow = ScreenFlow::Create();
    auto screen = f.Screen("A");
    auto tween = f.TweenIn(screen, 0.5f);
    int shows = 0;
    int completions = 0;
    screen->_pOnShowScreen().Subscribe(Delegate<void()>::Keyed(1, [&] { ++shows; }));
    screen->ShowScreen(flow, false, [&] { ++completions; });
    ASSERT_TRUE(f.StepUntil([&] { return completions == 1; }));

    bool wasShowingInHook = false;
    // A subscriber can tell a repeated show from a first one by asking whether the screen is
    // already showing while the event is raised.
    screen->_pOnShowScreen().Subscribe(
        Delegate<void()>::Keyed(2, [&] { wasShowingInHook = screen->_pIsShowing(); }));
    // The show event is raised again and the new callback completes within the call, but the
    // widget's tween-in is not restarted.
    screen->ShowScreen(flow, false, [&] { ++completions; });
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(completions, 2);
    EXPECT_TRUE(wasShowingInHook);
    EXPECT_EQ(tween->beganIn, 1);
    EXPECT_EQ(screen->_pCurrentTweenType(), Tween::Idle);
}

TEST(ScreenBase, ShowInASecondFlowIsRefused) {
    ScreenFixture f;
    auto first = ScreenFlow::Create();
    auto second = ScreenFlow::Create();
    auto screen = f.Screen("Bar");
    screen->ShowScreen(first, false);
    bool ran = false;
    screen->ShowScreen(second, false, [&] { ran = true; });
    // A refused show drops its callback, so a caller must not count on being called back.
    EXPECT_FALSE(ran);
    EXPECT_EQ(screen->_pScreenFlow(), first);
    EXPECT_TRUE(f.h.log().Contains(
        LogType::Error,
        "ShowScreen: 'Bar' already has a different screen flow set, ie already shown in a different flow!"));
}

TEST(ScreenBase, CancelShowDropsPendingCallbacksAndDoesNothingWhenHidden) {
    ScreenFixture f;
    auto flow = ScreenFlow::Create();
    auto screen = f.Screen("A");
    // Deactivated by hand and never shown, so the cancel has nothing to do and must not log an
    // error.
    screen->sceneObject().SetActive(false);
    screen->CancelShowScreen();
    EXPECT_FALSE(screen->sceneObject().activeSelf());
    EXPECT_EQ(f.h.log().Count(LogType::Error), 0u);

    f.TweenIn(screen, 0.5f);
    auto out = f.TweenOut(screen, 1.0f, true);
    bool ran = false;
    screen->ShowScreen(flow, false, [&] { ran = true; });
    screen->CancelShowScreen();
    EXPECT_FALSE(screen->sceneObject().activeSelf());
    EXPECT_EQ(out->beganOut, 0);  // forced: no tween-out
    // One second is well past the 0.5 s tween-in, so a callback that had been kept would have run
    // by now.
    f.h.Step(60);
    EXPECT_FALSE(ran);
}

// Show callbacks run and are then cleared: one added while they run is dropped with them.
TEST(ScreenBase, ShowCallbacksAddedWhileTheyRunAreDropped) {
    ScreenFixture f;
    auto flow = ScreenFlow::Create();
    auto screen = f.Screen("A");
    // The tween-in makes both shows finish on a later frame, so the first callback runs while the
    // screen is clearing its list and not inside the call that added it.
    f.TweenIn(screen, 0.5f);
    int completions = 0;
    bool second = false;
    screen->_pOnShowComplete().Subscribe(Delegate<void()>::Keyed(1, [&] { ++completions; }));
    screen->ShowScreen(flow, false, [&] {
        screen->ExitScreen(false, true);
        screen->ShowScreen(flow, false, [&] { second = true; });
    });
    // Both shows complete, as the event proves, yet the callback given to the second one was added
    // during the run and is gone.
    ASSERT_TRUE(f.StepUntil([&] { return completions == 2; }));
    EXPECT_FALSE(second);
}

// Exit callbacks are taken out before they run: an exit begun by one of them keeps its own.
// Here the re-shown screen's completion asks for the next screen while the first exit's soft
// callbacks are still running; that next transition must still end.
TEST(ScreenBase, ExitCallbacksAddedWhileTheyRunBelongToTheNextExit) {
    ScreenFixture f;
    auto flow = ScreenFlow::Create();
    auto a = f.Screen("A");
    auto x = f.Screen("X");
    f.TweenOut(a, 0.2f, true);
    flow->ShowScreen(a, false, false);
    // Showing the current screen again makes it exit, with a 0.2 s tween-out, and come back; its
    // callback then asks for the next screen.
    flow->ShowScreen(a, false, false, [&] { flow->ShowScreen(x, false, false); });
    // Both conditions are needed: the new screen may already be current while its transition is
    // still under way.
    ASSERT_TRUE(f.StepUntil([&] { return flow->_pCurrentScreen() == x && !flow->_pIsTransitioning(); }));
    EXPECT_FALSE(a->sceneObject().activeSelf());
    EXPECT_TRUE(x->_pIsShowing());
}

TEST(ScreenBase, TypedInstanceIsSetByRegistrationAndReadsEmptyOnceDestroyed) {
    ScreenFixture f;
    EXPECT_FALSE(ScreenBase<BackScreen>::_pInstance().IsSet());
    auto screen = SceneObject::Create("Back")->AddComponent<BackScreen>();
    // Creating the component is not enough; the instance is set by the registration call below.
    EXPECT_FALSE(ScreenBase<BackScreen>::_pInstance());
    screen->RegisterScreen();
    EXPECT_EQ(ScreenBase<BackScreen>::_pInstance(), screen);
    f.h.engine().DestroyNow(Ref<Object>(screen->sceneObject()));
    // The stored reference is not reset by hand here: it reads as empty because its object is
    // destroyed.
    EXPECT_FALSE(ScreenBase<BackScreen>::_pInstance());
    EXPECT_EQ(TypeName<ScreenBase<>>(), "ScreenBase");
}

}  // namespace
