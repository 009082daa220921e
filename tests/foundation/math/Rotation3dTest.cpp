/*
 * Checks three holders of a 3D rotation: Rotation3d, which keeps its own quaternion and axes;
 * SimpleTransform, which adds a position; and KelmoTransformRotationWrapper, which reads and
 * writes the rotation of a live scene transform. The first two are values: copies are independent,
 * and setting a quaternion or one axis updates the other axes. The wrapper stores nothing of its
 * own that the tests rely on, so its results are compared with the transform and with a Rotation3d
 * given the same input. Tests that touch scene objects create the engine harness before the first
 * object.
 */
#include "foundation/math/Rotation3d.h"

#include <gtest/gtest.h>

#include "foundation/math/KelmoTransformRotationWrapper.h"
#include "foundation/math/SimpleTransform.h"
#include "platform/core/Errors.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/MathExpect.h"

using platform::Quaternion;
using platform::Vector3;
using VeskaEngine::Rotation3d;

namespace {

#define EXPECT_VEC_NEAR(a, b) EXPECT_VECTOR3_NEAR(a, b, 1e-5f)

TEST(Rotation3d, MadeWithoutAConstructorHoldsZeros) {
    // A default-constructed rotation is all zeros and not the identity, so every vector maps to
    // zero. Code that needs a usable rotation has to call SetIdentity or set a quaternion first.
    Rotation3d r;
    EXPECT_EQ(r._pQuaternion().w, 0.0f);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(r[i], Vector3::zero()) << i;
    EXPECT_EQ(r.RotateVector({1, 2, 3}), Vector3::zero());
    r.SetIdentity();
    EXPECT_EQ(r.RotateVector({1, 2, 3}), Vector3(1, 2, 3));
    EXPECT_TRUE(r._pQuaternion() == Quaternion::identity());
}

TEST(Rotation3d, IsCopiedOnAssignment) {
    Rotation3d a(Quaternion::identity());
    Rotation3d b = a;
    // Only b changes; if the two shared storage, the forward axis of a would turn as well.
    b._pQuaternion(Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(a._pForward(), Vector3::forward());
    EXPECT_VEC_NEAR(b._pForward(), Vector3::right());
}

TEST(Rotation3d, AxesFollowTheQuaternionExactly) {
    Rotation3d r;
    // A 120° turn about (1, 1, 1), which passes x to y, y to z and z to x. All products are exact
    // in float, so no tolerance is needed.
    r._pQuaternion(Quaternion(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(r._pRight(), Vector3(0, 1, 0));
    EXPECT_EQ(r._pUp(), Vector3(0, 0, 1));
    EXPECT_EQ(r._pForward(), Vector3(1, 0, 0));
    // The same axes as rotating the unit vectors by the quaternion.
    const Quaternion q = Quaternion::Euler(30, -60, 15);
    const Rotation3d turned(q);
    EXPECT_VEC_NEAR(turned._pRight(), q * Vector3::right());
    EXPECT_VEC_NEAR(turned._pUp(), q * Vector3::up());
    EXPECT_VEC_NEAR(turned._pForward(), q * Vector3::forward());
    EXPECT_VEC_NEAR(turned.RotateVector({1, -2, 3}), q * Vector3(1, -2, 3));
}

TEST(Rotation3d, InverseRotateUndoesRotateForUnitQuaternionsOnly) {
    const Vector3 v(1, -2, 3);
    const Rotation3d unit(Quaternion::Euler(10, 20, 30));
    // Undoing by the same three axes works only while they are perpendicular and of length 1. The
    // setter does not normalise, so keeping the quaternion at unit length is up to the caller.
    EXPECT_VEC_NEAR(unit.InverseRotateVector(unit.RotateVector(v)), v);
    // The axes of a doubled quaternion are no longer unit vectors.
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    const Rotation3d scaled(Quaternion(2 * q.x, 2 * q.y, 2 * q.z, 2 * q.w));
    EXPECT_GT(scaled._pRight().magnitude(), 1.5f);
    EXPECT_FALSE(scaled.InverseRotateVector(scaled.RotateVector(v)) == v);
}

TEST(Rotation3d, SettingAnAxisKeepsItExactlyAndGuidesTheRest) {
    struct Case {
        const char* axis;
        Vector3 value;
        Vector3 right, up, forward;
    };
    // The given axis is normalised and kept, and the other two are rebuilt around it with the old
    // axes as a guide. For right = (0, 0, 1), up stays (0, 1, 0) and forward becomes right × up =
    // (−1, 0, 0). For up = (0, 2, 2) the length is dropped, right stays, and forward is again
    // right × up.
    for (const Case& c :
         {Case{"forward", {0, 0, 5}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
          Case{"right", {0, 0, 1}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
          Case{"up", {0, 0, 1}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
          Case{"forward", {1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
          Case{"up", {0, 2, 2}, {1, 0, 0}, {0, 0.70710677f, 0.70710677f}, {0, -0.70710677f, 0.70710677f}}}) {
        Rotation3d r;
        // The setters start from the current axes, so the expected values hold only from the
        // identity.
        r.SetIdentity();
        const std::string axis = c.axis;
        if (axis == "forward")
            r._pForward(c.value);
        if (axis == "right")
            r._pRight(c.value);
        if (axis == "up")
            r._pUp(c.value);
        SCOPED_TRACE(axis);
        EXPECT_VEC_NEAR(r._pRight(), c.right);
        EXPECT_VEC_NEAR(r._pUp(), c.up);
        EXPECT_VEC_NEAR(r._pForward(), c.forward);
        // The axes are re-derived from the new quaternion.
        EXPECT_VEC_NEAR(r._pQuaternion() * Vector3::forward(), r._pForward());
    }
}

TEST(Rotation3d, IndexersReadAxesAndComponents) {
    Rotation3d r;
    r.SetIdentity();
    EXPECT_EQ(r[0], Vector3::right());
    EXPECT_EQ(r[1], Vector3::up());
    EXPECT_EQ(r[2], Vector3::forward());
    // An axis index outside 0 to 2 gives a zero vector and does not throw.
    EXPECT_EQ(r[3], Vector3::zero());
    EXPECT_EQ(r[-1], Vector3::zero());
    EXPECT_EQ(r(1, 2), 0.0f);
    EXPECT_EQ(r(2, 2), 1.0f);
    // The first index picks the axis and the second its component. A bad axis reads 0 from the
    // zero vector, but a bad component throws, even on a valid axis.
    EXPECT_EQ(r(5, 1), 0.0f);
    EXPECT_THROW(r(0, 3), platform::IndexOutOfRangeError);
}

TEST(Rotation3d, TextListsTheAxes) {
    Rotation3d r;
    r.SetIdentity();
    EXPECT_EQ(r.ToString(), "[(1.00, 0.00, 0.00),(0.00, 1.00, 0.00),(0.00, 0.00, 1.00)]");
}

TEST(Rotation3d, TakesTheWorldRotationOfATransform) {
    kelmo::test::EngineHarness h;
    auto parent = platform::SceneObject::Create("P");
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    auto child = platform::SceneObject::Create("C", platform::Ref<platform::Transform>(parent->transform()));
    child->transform().SetLocalEulerAngles({0, 90, 0});
    // The world rotation counts: 90° from the parent and 90° from the child make 180°, so forward
    // is (0, 0, −1). The local rotation alone would give (1, 0, 0).
    const Rotation3d r(platform::Ref<platform::Transform>(child->transform()));
    EXPECT_VEC_NEAR(r._pForward(), Vector3(0, 0, -1));
    EXPECT_THROW(Rotation3d(platform::Ref<platform::Transform>()), platform::NullReferenceError);
}

TEST(SimpleTransform, MapsPointsAndDirections) {
    SimpleTransform t({1, 2, 3}, Quaternion::identity());
    EXPECT_EQ(t.TransformPoint({1, 0, 0}), Vector3(2, 2, 3));
    // Directions ignore the position; only points are moved by (1, 2, 3).
    EXPECT_EQ(t.TransformDirection({1, 0, 0}), Vector3(1, 0, 0));
    EXPECT_EQ(t.InverseTransformPoint({2, 2, 3}), Vector3(1, 0, 0));
    EXPECT_EQ(t.InverseTransformDirection({0, 0, 1}), Vector3(0, 0, 1));

    t.rotation(Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(t.position(), Vector3(1, 2, 3));
    // (0, 0, 1) turns into (1, 0, 0) before the position is added, giving (2, 2, 3). The position
    // survived the rotation setter, and the rotation must likewise survive the position setter
    // below.
    EXPECT_VEC_NEAR(t.TransformPoint({0, 0, 1}), Vector3(2, 2, 3));
    EXPECT_VEC_NEAR(t.TransformDirection({0, 0, 1}), Vector3(1, 0, 0));
    EXPECT_VEC_NEAR(t.InverseTransformPoint(t.TransformPoint({4, -5, 6})), Vector3(4, -5, 6));
    EXPECT_VEC_NEAR(t.InverseTransformDirection(t.TransformDirection({4, -5, 6})), Vector3(4, -5, 6));
    t.position({0, 0, 0});
    EXPECT_VEC_NEAR(t.forward(), Vector3(1, 0, 0));
}

TEST(SimpleTransform, MadeWithoutAConstructorHoldsZeros) {
    SimpleTransform t;
    EXPECT_EQ(t.right(), Vector3::zero());
    // With zero axes and a zero position every point collapses to the origin.
    EXPECT_EQ(t.TransformPoint({4, 5, 6}), Vector3::zero());
    EXPECT_EQ(t[0], Vector3::zero());
    SimpleTransform copy = t;
    copy.SetIdentity();
    EXPECT_EQ(copy.TransformPoint({4, 5, 6}), Vector3(4, 5, 6));
    EXPECT_EQ(t.TransformPoint({4, 5, 6}), Vector3::zero());
    EXPECT_EQ(copy[3], Vector3::zero());
    EXPECT_EQ(copy(1, 2), 0.0f);
    EXPECT_EQ(copy(1, 1), 1.0f);
}

TEST(SimpleTransform, ConvertsFromASceneTransform) {
    kelmo::test::EngineHarness h;
    auto object = platform::SceneObject::Create("O");
    platform::Transform& tm = object->transform();
    tm.SetPosition({5, 0, 0});
    tm.SetRotation(Quaternion(0.5f, 0.5f, 0.5f, 0.5f));
    tm.SetLocalScale({3, 3, 3});  // scale is not taken
    const SimpleTransform st = tm;
    EXPECT_EQ(st.position(), Vector3(5, 0, 0));
    EXPECT_TRUE(st.rotation() == tm.rotation());
    // (0, 0, 1) turns into (1, 0, 0) and moves to (6, 0, 0); a scale of 3 would have led to (8, 0,
    // 0).
    EXPECT_VEC_NEAR(st.TransformPoint({0, 0, 1}), Vector3(6, 0, 0));
    // The text lists right, up, forward and then the position, each with two decimals.
    EXPECT_EQ(st.ToString(), "[(0.00, 1.00, 0.00),(0.00, 0.00, 1.00),(1.00, 0.00, 0.00),(5.00, 0.00, 0.00)]");

    // The reference is taken before the object is destroyed. Converting it afterwards throws
    // DeadReferenceError, a different error from the NullReferenceError that Rotation3d gives for
    // an empty reference.
    platform::Ref<platform::Transform> dead(tm);
    h.engine().DestroyNow(object);
    EXPECT_THROW(SimpleTransform{dead}, platform::DeadReferenceError);
}

TEST(KelmoTransformRotationWrapper, ReadsAndWritesTheTransformsWorldRotation) {
    kelmo::test::EngineHarness h;
    auto parent = platform::SceneObject::Create("P");
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    auto child = platform::SceneObject::Create("C", platform::Ref<platform::Transform>(parent->transform()));
    platform::Transform& tm = child->transform();

    VeskaEngine::KelmoTransformRotationWrapper wrapper(tm);
    VeskaEngine::IRotation3D& rotation = wrapper;
    // The child has no turn of its own, so this forward axis comes wholly from the parent and
    // shows that the wrapper reads the world rotation.
    EXPECT_VEC_NEAR(rotation._pForward(), Vector3(1, 0, 0));
    EXPECT_VEC_NEAR(rotation._pRight(), Vector3(0, 0, -1));
    EXPECT_VEC_NEAR(rotation._pUp(), Vector3(0, 1, 0));

    // Writing is in world space too: the child ends at the identity although its parent is turned
    // by 90°.
    rotation._pQuaternion(Quaternion::identity());
    EXPECT_TRUE(tm.rotation() == Quaternion::identity());
    EXPECT_TRUE(rotation._pQuaternion() == Quaternion::identity());

    // The axis setters build the same rotation as Rotation3d from the transform's axes.
    struct Case {
        const char* axis;
        Vector3 value;
    };
    for (const Case& c : {Case{"right", {0, 0, 1}}, Case{"up", {0, 0, 1}}, Case{"forward", {1, 1, 0}}}) {
        // Each pass starts again from the same rotation, because an axis setter depends on the
        // axes it finds. Both sides must begin equal for the final comparison to mean anything.
        tm.SetRotation(Quaternion::Euler(10, 20, 30));
        Rotation3d expected(tm.rotation());
        const std::string axis = c.axis;
        if (axis == "right") {
            rotation._pRight(c.value);
            expected._pRight(c.value);
        } else if (axis == "up") {
            rotation._pUp(c.value);
            expected._pUp(c.value);
        } else {
            rotation._pForward(c.value);
            expected._pForward(c.value);
        }
        SCOPED_TRACE(axis);
        EXPECT_TRUE(tm.rotation() == expected._pQuaternion());
    }
}

TEST(KelmoTransformRotationWrapper, AMissingTransformIsANullObjectError) {
    kelmo::test::EngineHarness h;
    // Wrapping an empty reference is allowed; the error appears on the first read or write, not in
    // the constructor.
    VeskaEngine::KelmoTransformRotationWrapper empty{platform::Ref<platform::Transform>()};
    VeskaEngine::IRotation3D& rotation = empty;
    EXPECT_THROW(rotation._pQuaternion(), platform::NullReferenceError);
    EXPECT_THROW(rotation._pUp(Vector3::up()), platform::NullReferenceError);
}

}  // namespace
