/*
 * Drives a scale animation that grows an object from its base scale to a peak, shrinks it back and
 * then runs end callbacks. Two tests call the update by hand with chosen time steps to hit exact
 * points of the curve, the others let engine frames drive it. The object's scale is the popper's
 * own factor times the base scale, which is the one the object had when the popper was added.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/support/EngineHarness.h"
#include "ui/screens/ScalePopper.h"

using namespace platform;

namespace {

TEST(ScalePopper, GrowsShrinksBackAndRunsItsEndCallbacksOnce) {
    kelmo::test::EngineHarness h;
    auto object = SceneObject::Create("Badge");
    object->transform().SetLocalScale(Vector3(2.0f, 2.0f, 2.0f));
    auto popper = object->AddComponent<ScalePopper>([](ScalePopper& p) { p._popTime = 0.1f; });
    int ended = 0;
    popper->TriggerPop([&] { ++ended; });
    popper->UpdatePop(0.05f);
    // Half of the 0.1 s growth has passed, so the sine ease-in gives 1 - cos(pi/4), about 0.293.
    // The factor runs from 1 to 2 and stands at 1.293, which puts the object with base scale 2 at
    // about 2.586.
    const float expected = 1.0f + (1.0f - std::cos(std::numbers::pi_v<float> / 4.0f));
    EXPECT_NEAR(popper->_pCurrentScale(), expected, 1e-5f);
    EXPECT_NEAR(object->transform().localScale().x, 2.0f * expected, 1e-5f);
    popper->UpdatePop(0.05f);  // the peak
    EXPECT_NEAR(popper->_pCurrentScale(), 2.0f, 1e-5f);
    // 0.2 s in total, which is inside the shrink, so neither the state nor the callback may change
    // yet.
    popper->UpdatePop(0.1f);
    EXPECT_TRUE(popper->_pIsPopping());
    EXPECT_EQ(ended, 0);
    popper->UpdatePop(0.11f);  // past 0.3 s
    EXPECT_FALSE(popper->_pIsPopping());
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(object->transform().localScale() == Vector3(2.0f, 2.0f, 2.0f));
    // A further update after the end must not run the callback again.
    popper->UpdatePop(0.5f);
    EXPECT_EQ(ended, 1);
}

TEST(ScalePopper, AShrinkOfNoTimeEndsAtThePeak) {
    kelmo::test::EngineHarness h;
    auto object = SceneObject::Create("Badge");
    auto popper = object->AddComponent<ScalePopper>([](ScalePopper& p) {
        p._popTime = 0.1f;
        // With a shrink of zero length, progress computed as time over duration could become 0 /
        // 0, hence the NaN check at the end.
        p._unpopTime = 0.0f;
    });
    int ended = 0;
    popper->TriggerPop([&] { ++ended; });
    popper->UpdatePop(0.05f);
    // The total of 0.11 s passes the peak at 0.1 s, and with no shrink time left the same update
    // also ends the pop and restores the scale.
    popper->UpdatePop(0.06f);
    EXPECT_FALSE(popper->_pIsPopping());
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(object->transform().localScale() == Vector3(1.0f, 1.0f, 1.0f));
    EXPECT_FALSE(std::isnan(popper->_pCurrentScale()));
}

TEST(ScalePopper, PopRemovesItsPopperBeforeCallingBack) {
    kelmo::test::EngineHarness h;
    auto object = SceneObject::Create("Badge");
    bool called = false;
    bool destroyAsked = false;
    Ref<ScalePopper> popper = ScalePopper::Pop(*object, 1.5f, 0.1f, 0.1f, Easing::EaseType::EaseInSine,
                                               Easing::EaseType::EaseInSine, [&] {
                                                   called = true;
                                                   // During the callback the component can still be
                                                   // found on the object, but its destruction has
                                                   // already been requested.
                                                   auto left = object->FindComponent<ScalePopper>();
                                                   destroyAsked = left && left->IsDestroyPending();
                                               });
    ASSERT_TRUE(popper);
    // The bound of 60 frames turns a callback that never comes into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 60 && !called; ++i)
        h.Step();
    EXPECT_TRUE(called);
    EXPECT_TRUE(destroyAsked);
    // The requested destruction is carried out by the next frame.
    h.Step();
    EXPECT_FALSE(object->FindComponent<ScalePopper>());
    EXPECT_TRUE(object->transform().localScale() == Vector3(1.0f, 1.0f, 1.0f));
}

TEST(ScalePopper, AtRestItHoldsTheBaseScale) {
    kelmo::test::EngineHarness h;
    auto object = SceneObject::Create("Badge");
    object->AddComponent<ScalePopper>();
    // The base scale of 1 was taken when the popper was added, so this later change is overwritten
    // on the next frame. Code that wants another base has to set it before adding the component.
    object->transform().SetLocalScale(Vector3(3.0f, 3.0f, 3.0f));
    h.Step();
    EXPECT_TRUE(object->transform().localScale() == Vector3(1.0f, 1.0f, 1.0f));
}

}  // namespace
