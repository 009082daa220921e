/*
 * Checks how a camera is blended from one state to another, how a state is copied from and written
 * to a camera, and how a view ray is met with a plane. A blend puts the camera on the start state
 * when it is built, and each Update adds time, eases the progress and writes the mixed state to
 * the camera. The target is either the state given at the start or a live camera passed to Update.
 * The fixture's start and target states give round numbers at simple fractions of the way.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/camera/CameraBlend.h"
#include "foundation/camera/CameraState.h"
#include "foundation/camera/CameraUtils.h"
#include "platform/math/Scalar.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/MathExpect.h"

using namespace platform;
using VeskaEngine::CameraBlend;
using VeskaEngine::CameraState;
using VeskaEngine::CameraUtils;
using EaseType = Easing::EaseType;

namespace {

class CameraBlendTest : public testing::Test {
protected:
    // Only yaw is set for the rotation, in degrees, so blended angles can be worked out by hand.
    static CameraState State(Vector3 position, float yaw, float nearClip, float farClip, float fov) {
        CameraState s;
        s._pPosition(position);
        s._pRotation(Quaternion::Euler(0, yaw, 0));
        s._pNearClip(nearClip);
        s._pFarClip(farClip);
        s._pFieldOfView(fov);
        return s;
    }

    void ExpectCameraAt(const CameraState& s) {
        EXPECT_VECTOR3_NEAR(camera->transform().position(), s._pPosition(), 1e-4f);
        EXPECT_TRUE(camera->transform().rotation() == s._pRotation());
        EXPECT_NEAR(camera->nearClipPlane(), s._pNearClip(), 1e-4f);
        EXPECT_NEAR(camera->farClipPlane(), s._pFarClip(), 1e-3f);
        EXPECT_NEAR(camera->fieldOfView(), s._pFieldOfView(), 1e-4f);
    }

    // Members are initialised in the order of their declaration, so the harness has to stay above
    // the camera, which is created as a scene object.
    kelmo::test::EngineHarness h;
    Ref<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    CameraState start = State({0, 0, 0}, 0, 0.1f, 100, 40);
    CameraState target = State({8, 4, 0}, 90, 0.5f, 500, 80);
    int completions = 0;
};

TEST_F(CameraBlendTest, LinearBlendMovesEvenlyAndCompletesAtTheEndEveryTime) {
    CameraBlend blend(camera, start, target, 2.0f, EaseType::Linear, [this] { ++completions; });
    // No Update has run yet: building the blend already moves the camera to the start.
    ExpectCameraAt(start);
    blend.Update(0.5f);
    // 0.5 of 2 seconds is a quarter of the way: x is 8 / 4 = 2, yaw 90 / 4 = 22.5, near clip 0.1 +
    // 0.4 / 4 = 0.2, far clip 100 + 400 / 4 = 200 and field of view 40 + 40 / 4 = 50.
    ExpectCameraAt(State({2, 1, 0}, 22.5f, 0.2f, 200, 50));
    EXPECT_EQ(completions, 0);
    blend.Update(0.5f);
    blend.Update(0.5f);
    EXPECT_EQ(completions, 0);
    blend.Update(0.5f);
    ExpectCameraAt(target);
    EXPECT_EQ(completions, 1);
    // The blend does not stop itself. An Update after the end holds the target and calls the
    // completion again, so an owner that wants one call has to stop updating.
    blend.Update(0.5f);
    ExpectCameraAt(target);
    EXPECT_EQ(completions, 2);
}

TEST_F(CameraBlendTest, AStepPastTheDurationLandsExactlyOnTheTarget) {
    CameraBlend blend(camera, start, target, 1.0f, EaseType::Linear, [this] { ++completions; });
    blend.Update(5.0f);
    // The comparison is exact, without a tolerance: the progress is held at 1, and no rounding may
    // leave the camera beside the target.
    EXPECT_EQ(camera->transform().position(), Vector3(8, 4, 0));
    EXPECT_EQ(completions, 1);
}

TEST_F(CameraBlendTest, ZeroLengthBlendJumpsToTheTarget) {
    // Zero and negative durations both count as finished at once. Dividing an elapsed time of 0 by
    // a duration of 0 would give NaN, which is why the position is checked for it below.
    for (float duration : {0.0f, -1.0f}) {
        completions = 0;
        CameraBlend blend(camera, start, target, duration, EaseType::EaseInOutSine,
                          [this] { ++completions; });
        ExpectCameraAt(start);
        // A step of no time is enough to finish, but it takes an Update: the constructor alone
        // leaves the camera at the start.
        blend.Update(0.0f);
        ExpectCameraAt(target);
        EXPECT_FALSE(std::isnan(camera->transform().position().x));
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(CameraBlendTest, OvershootingCurvesNeverPassTheStartOrTheTarget) {
    // These curves leave the range 0 to 1 on their way, so the eased progress has to be limited,
    // or x would go below 0 or above 8.
    for (EaseType ease : {EaseType::EaseOutBack, EaseType::EaseInBack, EaseType::EaseInOutElastic}) {
        CameraBlend blend(camera, start, target, 1.0f, ease, {});
        // Twenty steps of 0.05 sample the whole one-second blend, including the parts where the
        // curves overshoot.
        for (int i = 0; i < 20; ++i) {
            blend.Update(0.05f);
            const Vector3 p = camera->transform().position();
            EXPECT_GE(p.x, 0.0f) << static_cast<int>(ease);
            EXPECT_LE(p.x, 8.0f) << static_cast<int>(ease);
            EXPECT_GE(camera->fieldOfView(), 40.0f);
            EXPECT_LE(camera->fieldOfView(), 80.0f);
        }
    }
}

TEST_F(CameraBlendTest, ALiveTargetIsReachedWhereverItMoved) {
    auto leader = SceneObject::Create("Leader")->AddComponent<Camera>();
    leader->transform().SetPosition({10, 0, 0});
    CameraBlend blend(camera, start, CameraState(*leader), 1.0f, EaseType::Linear, {});
    // This overload takes the target from the leader's present state: halfway from 0 to 10 is 5.
    blend.Update(*leader, 0.5f);
    EXPECT_VECTOR3_NEAR(camera->transform().position(), Vector3(5, 0, 0), 1e-4f);
    // The leader moves in the middle of the blend. The last step ends at its new place, 20, and
    // its new field of view, not at the values captured when the blend was built.
    leader->transform().SetPosition({20, 0, 0});
    leader->SetFieldOfView(30);
    blend.Update(*leader, 0.5f);
    EXPECT_VECTOR3_NEAR(camera->transform().position(), Vector3(20, 0, 0), 1e-4f);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 30.0f);
}

TEST_F(CameraBlendTest, TheBlendKeepsItsOwnCopiesOfTheStates) {
    CameraBlend blend(camera, start, target, 1.0f, EaseType::Linear, {});
    // If the blend referred to the caller's states, the camera would end at x = 100 and not at 8.
    start._pPosition({-100, 0, 0});
    target._pPosition({100, 0, 0});
    blend.Update(1.0f);
    EXPECT_VECTOR3_NEAR(camera->transform().position(), Vector3(8, 4, 0), 1e-4f);
}

TEST(CameraState, CopiesACameraAndWritesItBackInFull) {
    kelmo::test::EngineHarness h;
    auto source = SceneObject::Create("Source")->AddComponent<Camera>([](Camera& c) {
        c.SetNearClipPlane(2);
        c.SetFarClipPlane(300);
        c.SetFieldOfView(35);
    });
    auto parent = SceneObject::Create("Parent");
    parent->transform().SetPosition({1, 1, 1});
    source->transform().SetParent(parent->transform());
    // The local offset (0, 2, 0) under a parent at (1, 1, 1) gives the world position (1, 3, 1),
    // so a local and a world reading cannot be confused.
    source->transform().SetLocalPosition({0, 2, 0});
    source->transform().SetLocalRotation(Quaternion::Euler(10, 0, 0));

    const CameraState state = *source;                                 // the implicit conversion
    EXPECT_VECTOR3_NEAR(state._pPosition(), Vector3(1, 3, 1), 1e-5f);  // world, not local
    EXPECT_FLOAT_EQ(state._pFarClip(), 300.0f);
    CameraState copy(state);
    copy._pFieldOfView(70);
    EXPECT_FLOAT_EQ(state._pFieldOfView(), 35.0f);

    auto other = SceneObject::Create("Other")->AddComponent<Camera>();
    // The target camera has no parent, so the world position and rotation come back unchanged.
    state.CopyTo(*other);
    EXPECT_VECTOR3_NEAR(other->transform().position(), Vector3(1, 3, 1), 1e-5f);
    EXPECT_TRUE(other->transform().rotation() == Quaternion::Euler(10, 0, 0));
    EXPECT_FLOAT_EQ(other->nearClipPlane(), 2.0f);
    EXPECT_FLOAT_EQ(other->farClipPlane(), 300.0f);
    EXPECT_FLOAT_EQ(other->fieldOfView(), 35.0f);

    CameraState lerped;
    // Without the limit, a factor of 2 would give 35 + 2 * 35 = 105, and -1 would give 0.
    lerped.Lerp(state, copy, 2.0f);  // clamped
    EXPECT_FLOAT_EQ(lerped._pFieldOfView(), 70.0f);
    lerped.Lerp(state, copy, -1.0f);
    EXPECT_FLOAT_EQ(lerped._pFieldOfView(), 35.0f);
}

TEST(CameraUtils, ViewRayMeetsThePlaneOnlyWhenItPointsAtIt) {
    kelmo::test::EngineHarness h;
    auto camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    camera->transform().SetPosition({0, 10, 0});
    camera->transform().SetRotation(Quaternion::Euler(90, 0, 0));  // straight down
    const Plane ground(Vector3::up(), Vector3::zero());
    // The result starts away from zero, so a value left untouched would show.
    Vector3 hit{1, 1, 1};
    EXPECT_TRUE(CameraUtils::ViewToWorldPositionOnPlane(camera, {0.5f, 0.5f}, ground, hit));
    EXPECT_VECTOR3_NEAR(hit, Vector3(0, 0, 0), 1e-4f);

    // The top of the view leans forward (+z of the world for a camera looking down).
    EXPECT_TRUE(CameraUtils::ViewToWorldPositionOnPlane(camera, {0.5f, 1.0f}, ground, hit));
    // The expected angle of 30 degrees is half of a 60-degree vertical field of view. From a
    // height of 10 the top edge meets the ground at 10 * tan(30°), about 5.77.
    EXPECT_VECTOR3_NEAR(hit, Vector3(0, 0, 10 * std::tan(30.0f * Scalar::Deg2Rad)), 1e-3f);

    camera->transform().SetRotation(Quaternion::Euler(-90, 0, 0));  // straight up
    hit = {1, 1, 1};
    // The plane lies behind the ray, and a hit at a negative distance does not count. The output
    // is set to zero, so callers must go by the return value.
    EXPECT_FALSE(CameraUtils::ViewToWorldPositionOnPlane(camera, {0.5f, 0.5f}, ground, hit));
    EXPECT_EQ(hit, Vector3::zero());

    camera->transform().SetRotation(Quaternion::identity());  // parallel to the ground
    EXPECT_FALSE(CameraUtils::ViewToWorldPositionOnPlane(camera, {0.5f, 0.5f}, ground, hit));

    hit = {1, 1, 1};
    // An empty camera reference is a permitted input and ends like a miss: false and a zero
    // position.
    EXPECT_FALSE(CameraUtils::ViewToWorldPositionOnPlane({}, {0.5f, 0.5f}, ground, hit));
    EXPECT_EQ(hit, Vector3::zero());
}

}  // namespace
