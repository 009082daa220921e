/*
 * Checks how a CameraDirector moves the real camera to the pose of the virtual camera it picks,
 * and how it blends between two of them. Tests place virtual cameras, change priorities, targets
 * or noise, step whole frames and then read the director's transform, which is the real camera's.
 * A step must come before a switch, so that a first camera is live and there is a pose to blend
 * from. The frame in which a switch is noticed counts as time 0, which is why half a second is 31
 * steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/camera/VirtualCamera.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/MathExpect.h"

using namespace platform;

namespace {

// Tolerance for poses in world units, small against the 10 units between the blended cameras.
constexpr float kEps = 1e-3f;

// One real camera with a director, and virtual cameras placed along x. Frames are 1/60 s.
Ref<CameraDirector> MakeDirector(float blendTime) {
    auto object = SceneObject::Create("Main Camera");
    object->AddComponent<Camera>();
    // A blend time of 0 makes a switch take effect within one frame, so tests that are not about
    // blending pass 0.
    return object->AddComponent<CameraDirector>([&](CameraDirector& d) { d.SetBlendTime(blendTime); });
}
Ref<VirtualCamera> MakeVirtual(const char* name, int priority, Vector3 position) {
    auto object = SceneObject::Create(name);
    // The object is placed before the component is added, so the virtual camera has its pose from
    // the start.
    object->transform().SetPosition(position);
    return object->AddComponent<VirtualCamera>([&](VirtualCamera& v) { v.SetPriority(priority); });
}
// The director shares its scene object with the Camera, so its transform is the pose that is
// rendered.
Vector3 PositionOf(const Ref<CameraDirector>& d) {
    return d->transform().position();
}

class CameraRigTest : public testing::Test {
protected:
    kelmo::test::EngineHarness h;
};

TEST_F(CameraRigTest, ActiveCameraFollowsPriorityIgnoresDisabledAndBreaksTiesByLatestEnabled) {
    auto director = MakeDirector(0.0f);
    auto a = MakeVirtual("A", 1, {1, 0, 0});
    auto b = MakeVirtual("B", 0, {2, 0, 0});
    h.Step();
    EXPECT_EQ(director->activeCamera().Get(), a.Get());
    EXPECT_VECTOR3_NEAR(PositionOf(director), Vector3(1, 0, 0), kEps);

    struct Step {
        int priorityA, priorityB;
        bool aEnabled;
        const char* expected;
    };
    // The game swaps priorities 0 and 1; a disabled camera never wins; on a tie the one
    // enabled last does.
    const Step steps[] = {
        {0, 1, true, "B"}, {1, 0, true, "A"}, {1, 0, false, "B"}, {0, 0, true, "A"},  // A re-enabled last
    };
    // The rows build on each other. The third disables A, so the fourth, which enables it again at
    // equal priority, makes A the camera enabled last and lets it win the tie.
    for (const Step& s : steps) {
        a->SetPriority(s.priorityA);
        b->SetPriority(s.priorityB);
        a->SetEnabled(s.aEnabled);
        h.Step();
        const Ref<VirtualCamera> active = director->activeCamera();
        ASSERT_TRUE(active);
        EXPECT_EQ(active->sceneObject().name(), s.expected);
        // Without a blend the real camera has to stand at the winner's position in the same frame.
        EXPECT_VECTOR3_NEAR(PositionOf(director), active->transform().position(), kEps);
    }
}

TEST_F(CameraRigTest, WithNoLiveVirtualCameraTheCameraStays) {
    auto director = MakeDirector(0.0f);
    // A position that no virtual camera has, so that any move by the director would show.
    director->transform().SetPosition({5, 5, 5});
    auto a = MakeVirtual("A", 0, {1, 0, 0});
    a->sceneObject().SetActive(false);
    h.Step(3);
    EXPECT_FALSE(director->activeCamera());
    EXPECT_VECTOR3_NEAR(PositionOf(director), Vector3(5, 5, 5), kEps);
}

// A plain TEST, since every case needs a scene without the cameras of the case before it and
// therefore builds its own harness.
TEST(CameraRigBlend, SwitchBlendsWithEaseInOutAndCutsForZeroNegativeOrNanBlendTimes) {
    struct Case {
        float blendTime;
        float xAtHalfSecond;
    };
    // A blend of 1 s is halfway (eased 0.5) at 0.5 s; 2 s is at a quarter of its time, where
    // ease-in-out gives 0.15625. The others cut.
    const Case cases[] = {
        {1.0f, 5.0f},
        {2.0f, 1.5625f},
        {0.0f, 10.0f},
        {-1.0f, 10.0f},
        {std::numeric_limits<float>::quiet_NaN(), 10.0f},
    };
    for (const Case& c : cases) {
        kelmo::test::EngineHarness local;
        auto director = MakeDirector(c.blendTime);
        MakeVirtual("A", 1, {0, 0, 0});
        auto b = MakeVirtual("B", 0, {10, 0, 0});
        // Makes A the live camera first. Without this frame B would be the first choice and there
        // would be no switch to measure.
        local.Step();
        b->SetPriority(2);
        local.Step(31);  // the switch frame, then 30 frames = 0.5 s
        // The cameras are 10 apart, so x is ten times the eased share. At a quarter of the time,
        // 3t² - 2t³ gives 0.1875 - 0.03125 = 0.15625, so x = 1.5625.
        EXPECT_NEAR(PositionOf(director).x, c.xAtHalfSecond, kEps) << c.blendTime;
    }
}

TEST_F(CameraRigTest, ASwitchMidBlendBlendsFromTheCurrentPose) {
    auto director = MakeDirector(1.0f);
    MakeVirtual("A", 1, {0, 0, 0});
    auto b = MakeVirtual("B", 0, {10, 0, 0});
    h.Step();
    b->SetPriority(2);
    h.Step(31);
    // An assertion, because the second half is meaningful only if the first blend really is at its
    // middle.
    ASSERT_NEAR(PositionOf(director).x, 5.0f, kEps);
    b->SetPriority(0);  // back to A, from x = 5
    h.Step(31);
    // Halfway from 5 to 0 is 2.5. A blend that started again from B's own place at 10 would be at
    // 5 here.
    EXPECT_NEAR(PositionOf(director).x, 2.5f, 0.1f);
    // Sixty more frames take the blend past its full second, so the camera rests on A and the
    // blend has ended.
    h.Step(60);
    EXPECT_NEAR(PositionOf(director).x, 0.0f, kEps);
    EXPECT_FALSE(director->isBlending());
}

TEST_F(CameraRigTest, FollowKeepsTheOffsetAndDampingClosesTheGapOverTime) {
    auto director = MakeDirector(0.0f);
    auto target = SceneObject::Create("Target");
    struct Case {
        float damping;
        float fractionLeftAfterOneSecond;
    };
    // With damping d the gap left after t seconds is exp(-t/d). After one second that leaves 0.368
    // for d = 1 and 0.135 for d = 0.5, so the camera stands at x = 3.79 and 5.19 of the 6 units.
    // Zero damping leaves no gap.
    const Case cases[] = {{0.0f, 0.0f}, {1.0f, std::exp(-1.0f)}, {0.5f, std::exp(-2.0f)}};
    for (const Case& c : cases) {
        target->transform().SetPosition({0, 0, 0});
        // A new camera per case, so that its first frame places it on the target without damping
        // and no lag is carried over from the previous case.
        auto v = MakeVirtual("V", 5, {});
        v->SetFollowTarget(Ref<Transform>(target->transform()));
        v->SetFollowOffset({0, 2, -5});
        v->SetDamping(c.damping);
        h.Step();  // the first frame places it on its target
        EXPECT_VECTOR3_NEAR(PositionOf(director), Vector3(0, 2, -5), kEps);
        target->transform().SetPosition({6, 0, 0});
        h.Step(60);
        EXPECT_NEAR(PositionOf(director).x, 6.0f * (1.0f - c.fractionLeftAfterOneSecond), 0.01f) << c.damping;
        // The target moved along x alone, so the height from the offset must not change while the
        // gap closes.
        EXPECT_NEAR(PositionOf(director).y, 2.0f, kEps);
        // Takes this camera out of the choice. The next one has the same priority, and the
        // director should have just one candidate.
        v->sceneObject().SetActive(false);
    }
}

TEST_F(CameraRigTest, LookAtTargetTurnsTheCameraTowardsIt) {
    auto director = MakeDirector(0.0f);
    auto target = SceneObject::Create("Target");
    target->transform().SetPosition({10, 0, 0});
    auto v = MakeVirtual("V", 1, {0, 0, 0});
    v->SetLookAtTarget(Ref<Transform>(target->transform()));
    h.Step();
    // The target lies on the x axis seen from the camera at the origin, so forward has to turn to
    // (1, 0, 0).
    EXPECT_VECTOR3_NEAR(director->transform().forward(), Vector3(1, 0, 0), kEps);
}

TEST_F(CameraRigTest, NoiseMovesThePoseWithAGainAndLeavesItExactlyAtGainZero) {
    auto director = MakeDirector(0.0f);
    auto v = MakeVirtual("V", 1, {3, 4, 5});
    // The noise sits on the virtual camera's object, starts with gain 0 and has an amplitude of 1
    // on each axis.
    auto noise = v->sceneObject().AddComponent<CameraNoise>([](CameraNoise& n) {
        n.SetSeed(7);
        n.SetPositionAmplitude({1, 1, 1});
        n.SetAmplitudeGain(0.0f);
    });
    for (int i = 0; i < 20; ++i) {
        h.Step();
        const Vector3 p = PositionOf(director);
        const Quaternion q = director->transform().rotation();
        // Compared with == on purpose: at gain 0 the shake must add nothing, not merely little. 3,
        // 4 and 5 are exact as floats, so no rounding excuses a difference.
        ASSERT_TRUE(p.x == 3.0f && p.y == 4.0f && p.z == 5.0f);
        ASSERT_TRUE(q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 1.0f);
    }
    noise->SetAmplitudeGain(1.0f);
    float largest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        h.Step();
        const float away = Vector3::Distance(PositionOf(director), {3, 4, 5});
        // With at most 1 on each axis the offset is no longer than the diagonal of (1, 1, 1),
        // which is √3, about 1.73.
        EXPECT_LE(away, std::sqrt(3.0f) + kEps);  // within the profile's amplitude
        largest = std::max(largest, away);
    }
    // The upper bound alone would also hold for a camera that stands still, so some movement is
    // required as well.
    EXPECT_GT(largest, 0.05f);
    // The virtual camera's own transform never drifts with the shake.
    EXPECT_EQ(v->transform().position(), Vector3(3, 4, 5));
}

TEST_F(CameraRigTest, TheRigRunsOnTheUnscaledClock) {
    auto director = MakeDirector(1.0f);
    MakeVirtual("A", 1, {0, 0, 0});
    auto b = MakeVirtual("B", 0, {10, 0, 0});
    h.Step();
    Time::SetTimeScale(0.0f);
    b->SetPriority(2);
    // Same numbers as the 1 s blend above: 30 frames after the switch x is 5, although scaled time
    // stands still.
    h.Step(31);
    EXPECT_NEAR(PositionOf(director).x, 5.0f, kEps);
}

}  // namespace
