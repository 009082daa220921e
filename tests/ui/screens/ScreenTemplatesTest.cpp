/*
 * Runs the splash and home screens from their asset templates, so that animator states, animation
 * events and a button drive the transitions. Templates are loaded, instantiated and handed to a
 * ScreenFlow; the tests then step frames until a callback fires or the flow comes to rest. The
 * last test needs no content and calls a state behaviour directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/anim/StateAnimator.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/Instantiate.h"
#include "platform/core/Delegate.h"
#include "platform/core/Time.h"
#include "platform/ui/UiButton.h"
#include "tests/support/EngineHarness.h"
#include "ui/screens/ScreenAnimator.h"
#include "ui/screens/ScreenAnimatorStateBehaviour.h"
#include "ui/screens/ScreenFlow.h"
#include "ui/screens/ScreenHome.h"
#include "ui/screens/ScreenSplash.h"

using namespace platform;
using kelmo::test::EngineHarness;
using ScreenRef = Ref<ScreenBase<>>;

namespace {

// Points the engine's package directory at the source tree's assets, where the templates/ paths
// used below are to be found.
EngineConfig GameContent() {
    EngineConfig config = EngineHarness::DefaultConfig();
    config.appPackageDir = EngineHarness::SourcePath("assets");
    return config;
}

ScreenRef FromTemplate(const std::string& path) {
    Object* loaded = AssetDatabase::Current().Load(path);
    auto* root = dynamic_cast<SceneObject*>(loaded);
    // Covers both a null load result and an asset whose root is not a SceneObject: dynamic_cast
    // gives null for either, and the caller gets an empty Ref to assert on.
    if (!root)
        return {};
    Ref<SceneObject> copy = Instantiate(Ref<SceneObject>(root));
    return copy->FindComponent<ScreenBase<>>();
}

template <class F>
bool StepUntil(EngineHarness& h, F done, float maxSeconds = 3.0f) {
    // At 60 steps per second of limit, the default 3 seconds allow 180 steps. The condition is
    // tested before each step, so one that already holds costs none.
    for (int i = 0; i < static_cast<int>(maxSeconds * 60.0f) && !done(); ++i)
        h.Step();
    return done();
}

// Splash → Home → back: the home screen's show ends by its animation event, its exit when the
// animator leaves the hide state, and its back button navigates back.
TEST(ScreenTemplates, HomeShowsAndHidesThroughItsAnimatorAndGoesBackByItsButton) {
    EngineHarness h{GameContent()};
    ScreenRef splash = FromTemplate("templates/ScreenSplash");
    ScreenRef home = FromTemplate("templates/ScreenHome");
    ASSERT_TRUE(splash);
    ASSERT_TRUE(home);
    EXPECT_EQ(h.log().Count(LogType::Error), 0u) << h.log().Dump();
    ASSERT_TRUE(home->sceneObject().FindComponent<ScreenAnimator>());
    h.Step();

    auto flow = ScreenFlow::Create();
    flow->ShowScreen(splash, false, false);
    EXPECT_EQ(flow->_pCurrentScreen(), splash);  // no tween widget: shown inside the call

    const float start = Time::unscaledTime();
    // Negative until the callback runs, so the wait below can tell "not called yet" from a real
    // time.
    float shownAt = -1.0f;
    flow->ShowScreen(home, false, true, [&] { shownAt = Time::unscaledTime(); });
    EXPECT_EQ(home->_pCurrentTweenType(), ScreenBase<>::ScreenTweenType::TweenIn);
    ASSERT_TRUE(StepUntil(h, [&] { return shownAt >= 0.0f; }));
    // The completion callback may not come sooner than 0.25 seconds after the call; 1e-4 absorbs
    // float rounding in the subtraction.
    EXPECT_GE(shownAt - start, 0.25f - 1e-4f);
    EXPECT_EQ(flow->_pCurrentScreen(), home);

    // Back: the exit returns -1 (the animation reports its end), and ends through the hide state.
    Ref<UiButton> back = home->sceneObject().FindComponentInChildren<UiButton>();
    ASSERT_TRUE(back);
    back->InvokeClick();
    EXPECT_TRUE(flow->_pIsTransitioningOut());
    EXPECT_EQ(home->_pCurrentTweenType(), ScreenBase<>::ScreenTweenType::TweenOut);
    ASSERT_TRUE(StepUntil(h, [&] { return !flow->_pIsTransitioning(); }));
    EXPECT_EQ(flow->_pCurrentScreen(), splash);
    EXPECT_FALSE(home->sceneObject().activeSelf());
    EXPECT_EQ(h.log().Count(LogType::Error), 0u) << h.log().Dump();

    // Shown again: the animator starts over from its hidden state.
    bool again = false;
    flow->ShowScreen(home, false, false, [&] { again = true; });
    EXPECT_TRUE(StepUntil(h, [&] { return again; }));
}

TEST(ScreenTemplates, ExitReturnsMinusOneForAnAnimatorDrivenScreen) {
    EngineHarness h{GameContent()};
    ScreenRef home = FromTemplate("templates/ScreenHome");
    ASSERT_TRUE(home);
    auto flow = ScreenFlow::Create();
    flow->ShowScreen(home, false, false);
    // The show has to finish first, so that the exit is not asked for in the middle of a
    // transition.
    ASSERT_TRUE(StepUntil(h, [&] { return !flow->_pIsTransitioning(); }));
    EXPECT_EQ(home->ExitScreen(false, false), -1.0f);
    // With -1 there is no duration to wait for, so the end is recognised by the object going
    // inactive.
    ASSERT_TRUE(StepUntil(h, [&] { return !home->sceneObject().activeSelf(); }));
}

TEST(ScreenTemplates, AStateBehaviourWithoutAScreenAnimatorReportsIt) {
    EngineHarness h;
    auto animator = SceneObject::Create("Animated")->AddComponent<StateAnimator>();
    ScreenAnimatorStateBehaviour behaviour;
    behaviour._animationType = ScreenAnimatorStateBehaviour::EAnimationType::TWEEN_OUT;
    // Called directly with a default state info and no frame stepped, so the error has to be
    // logged inside the call.
    behaviour.OnLeaveState(*animator, LayerStateInfo{});
    EXPECT_TRUE(
        h.log().Contains(LogType::Error, "[ScreenAnimatorStateBehaviour] Expected ScreenAnimator component"));
}

}  // namespace
