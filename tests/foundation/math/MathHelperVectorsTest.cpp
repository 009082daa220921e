/*
 * Checks the vector, box, plane, line and cornering helpers of MathHelper, plus its linear
 * equation solver, against values that can be worked out by hand. Plain tests call the static
 * helpers directly; those that need a real scene transform use the MathHelperBoxes fixture, which
 * keeps an engine harness alive for the test. Related forms are checked against each other: scene
 * transform, matrix and SimpleTransform give the same boxes, and inverses are run as round trips.
 * Many cases pin what happens on degenerate input, where a helper falls back to a fixed value,
 * returns false or returns a null pointer. Exact comparison is used where the arithmetic is exact
 * in float, and a tolerance elsewhere.
 */
#include "foundation/math/MathHelperVectors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Errors.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/MathExpect.h"

using platform::Box;
using platform::Matrix4;
using platform::Plane;
using platform::Quaternion;
using platform::Vector2;
using platform::Vector3;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kInf = std::numeric_limits<float>::infinity();

#define EXPECT_VEC_NEAR(a, b) EXPECT_VECTOR3_NEAR(a, b, 1e-4f)

Box MakeBox(Vector3 center, Vector3 extents) {
    Box box;
    box.center = center;
    box.extents = extents;
    return box;
}

TEST(MathHelperVectors, SignedAngleAndAxisAngle) {
    // The third argument decides the sign: (0, 0, 1) × (1, 0, 0) is (0, 1, 0), so an axis of +y
    // gives +90 and an axis of −y gives −90. The result is in degrees.
    EXPECT_FLOAT_EQ(MathHelper::GetAngle({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 90.0f);
    EXPECT_FLOAT_EQ(MathHelper::GetAngle({0, 0, 1}, {1, 0, 0}, {0, -1, 0}), -90.0f);
    // Opposite vectors have a zero cross product, which carries no sign; the expected result is
    // then +180.
    EXPECT_FLOAT_EQ(MathHelper::GetAngle({0, 0, 1}, {0, 0, -1}, {0, 1, 0}), 180.0f);

    Vector3 axis;
    // Unlike GetAngle, this result is in radians, and the unit axis comes back through the last
    // argument.
    EXPECT_FLOAT_EQ(MathHelper::GetAxisAndAngle({1, 0, 0}, {0, 1, 0}, axis), kPi / 2);
    EXPECT_EQ(axis, Vector3(0, 0, 1));
    // Parallel and opposite vectors both have a zero cross product, so no axis can be derived.
    // Both give angle 0 with the fallback axis (1, 0, 0), and a caller cannot tell the two cases
    // apart from the result.
    EXPECT_EQ(MathHelper::GetAxisAndAngle({1, 0, 0}, {-1, 0, 0}, axis), 0.0f);
    EXPECT_EQ(axis, Vector3(1, 0, 0));
    EXPECT_EQ(MathHelper::GetAxisAndAngle({0, 2, 0}, {0, 5, 0}, axis), 0.0f);
    EXPECT_EQ(axis, Vector3(1, 0, 0));
    // Lengths do not matter.
    EXPECT_FLOAT_EQ(MathHelper::GetAxisAndAngle({3, 0, 0}, {1, 1, 0}, axis), kPi / 4);
    EXPECT_VEC_NEAR(axis, Vector3(0, 0, 1));
}

TEST(MathHelperVectors, ProjectClipAndRotate) {
    EXPECT_EQ(MathHelper::ProjectVector3({1, 2, 3}, {0, 1, 0}), Vector3(0, 2, 0));
    // The projection is axis × dot(v, axis) with no division by the squared length: the dot
    // product is 4, and 4 × (0, 2, 0) is (0, 8, 0). Callers who want a true projection must pass a
    // unit axis.
    EXPECT_EQ(MathHelper::ProjectVector3({1, 2, 3}, {0, 2, 0}),
              Vector3(0, 8, 0));  // the axis is not normalised
    // Clipping keeps what projection removes: (1, 2, 3) − (0, 2, 0) = (1, 0, 3).
    EXPECT_EQ(MathHelper::ClipVector3({1, 2, 3}, {0, 1, 0}), Vector3(1, 0, 3));
    EXPECT_EQ(MathHelper::ProjectVector2({3, 4}, {1, 0}), Vector2(3, 0));
    EXPECT_EQ(MathHelper::ClipVector2({3, 4}, {1, 0}), Vector2(0, 4));

    // Rotating about +y by a positive angle turns forward into right, as the engine does.
    const Vector3 turned = MathHelper::RotateVector3({0, 0, 1}, {0, 1, 0}, kPi / 2);
    EXPECT_VEC_NEAR(turned, Vector3(1, 0, 0));
    // RotateVector3 takes radians while AngleAxis takes degrees, hence the factor 57.29578.
    EXPECT_VEC_NEAR(MathHelper::RotateVector3({0, 0, 1}, {0, 1, 0}, 0.7f),
                    Quaternion::AngleAxis(0.7f * 57.29578f, Vector3::up()) * Vector3(0, 0, 1));
    // A vector that lies on the axis has no part to turn and must come back unchanged.
    EXPECT_EQ(MathHelper::RotateVector3({2, 0, 0}, {1, 0, 0}, 1.0f), Vector3(2, 0, 0));

    const Vector2 r = MathHelper::RotateVector2({1, 0}, kPi / 2);
    EXPECT_NEAR(r.x, 0.0f, 1e-6f);
    EXPECT_NEAR(r.y, 1.0f, 1e-6f);
    // The extents of the enclosing rectangle add absolute values: x = |2 cos| + |1 sin| = 1 and y
    // = |2 sin| + |1 cos| = 2 at a quarter turn.
    const Vector2 e = MathHelper::RotateExtents2({2, 1}, kPi / 2);
    EXPECT_NEAR(e.x, 1.0f, 1e-6f);
    EXPECT_NEAR(e.y, 2.0f, 1e-6f);
    // At 45° both terms count: 0.7071 + 0.7071 = √2.
    const Vector2 diagonal = MathHelper::RotateExtents2({1, 1}, kPi / 4);
    EXPECT_NEAR(diagonal.x, std::sqrt(2.0f), 1e-6f);
    // The sign of the angle must not matter, or a negative sine would shrink the rectangle.
    EXPECT_NEAR(MathHelper::RotateExtents2({2, 1}, -kPi / 2).x, 1.0f, 1e-6f);
}

TEST(MathHelperVectors, CrossesAndPerpendiculars) {
    // The 2D cross product is a.x × b.y − a.y × b.x, so swapping the arguments flips its sign.
    EXPECT_EQ(MathHelper::Vector2Cross({1, 0}, {0, 1}), 1.0f);
    EXPECT_EQ(MathHelper::Vector2Cross({0, 1}, {1, 0}), -1.0f);
    // (x, y) becomes (−y, x), a quarter turn from +x towards +y.
    EXPECT_EQ(MathHelper::Vector2Perp({2, 3}), Vector2(-3, 2));

    struct Case {
        Vector3 a, expected;
    };
    // The helper picks its reference axis by comparing the components of a, so there is one row
    // for each branch, one for ties and one for zero input. A zero vector has no perpendicular and
    // gives zero instead of NaN.
    for (const Case& c :
         {Case{{2, 1, 0}, {-0.4472136f, 0.8944272f, 0} /* x > y, x > z: forward × a */},
          Case{{2, 1, 3}, {0.8320503f, 0, -0.5547002f} /* x > y, x ≤ z: up × a */},
          Case{{1, 2, 0}, {0, 0, 1} /* y ≥ x, y > z: right × a */},
          Case{{1, 1, 1}, {0.70710677f, 0, -0.70710677f} /* ties pick up */}, Case{{0, 0, 0}, {0, 0, 0}}}) {
        const Vector3 perp = MathHelper::GeneratePerpVector3(c.a);
        EXPECT_VEC_NEAR(perp, c.expected);
        EXPECT_NEAR(Vector3::Dot(perp, c.a), 0.0f, 1e-6f);
    }
    const Vector3 a(1, 2, 3), b(-2, 0, 1), c(4, -1, 2);
    // The grouping matters, as the cross product is not associative. Here b × c = (1, 8, 2), and a
    // × (1, 8, 2) = (−20, 1, 6).
    EXPECT_VEC_NEAR(MathHelper::TripleProduct(a, b, c), Vector3::Cross(a, Vector3::Cross(b, c)));
}

TEST(MathHelperVectors, UphillVector) {
    // Uphill is world up with its part along the normal removed, then normalised: (0, 1, 0) −
    // 0.7071 × n = (−0.5, 0.5, 0). On level ground nothing is left over, so the second check
    // expects zero.
    const Vector3 n = Vector3(1, 1, 0).normalized();
    EXPECT_VEC_NEAR(MathHelper::GetUphillVector(n), Vector3(-1, 1, 0).normalized());
    EXPECT_EQ(MathHelper::GetUphillVector({0, 1, 0}), Vector3::zero());
}

TEST(MathHelperVectors, QuaternionFramesAndAxisAngle) {
    const Quaternion from = Quaternion::Euler(0, 30, 0);
    const Quaternion to = Quaternion::Euler(0, 100, 0);
    // The relative rotation is multiplied on the right of from; here it is a turn of 70° about y,
    // taking 30° to 100°.
    EXPECT_TRUE(from * MathHelper::GetRelativeQuaternion(from, to) == to);

    Vector3 right, up, forward;
    // This quaternion is a 120° turn about (1, 1, 1), which moves x to y, y to z and z to x. Its
    // terms are exact in float, so the axes can be compared without a tolerance.
    MathHelper::GetAxesFromQuaternion(Quaternion(0.5f, 0.5f, 0.5f, 0.5f), right, up, forward);
    EXPECT_EQ(right, Vector3(0, 1, 0));
    EXPECT_EQ(up, Vector3(0, 0, 1));
    EXPECT_EQ(forward, Vector3(1, 0, 0));

    // Each component is the sign of the direction along one box axis. A zero component counts as
    // positive, which is why x and z are +1 here.
    EXPECT_EQ(MathHelper::GetBoxMaxCorner(Quaternion::identity(), {0, -1, 0}), Vector3(1, -1, 1));
    EXPECT_EQ(MathHelper::GetBoxMaxCorner(Quaternion::identity(), {-2, 3, -0.5f}), Vector3(-1, 1, -1));
    // The box turned 90° about y: its right axis is world -z, its forward world +x.
    EXPECT_EQ(MathHelper::GetBoxMaxCorner(Quaternion::Euler(0, 90, 0), {0.5f, -1, -1}), Vector3(1, -1, 1));

    Vector3 axis;
    // Starting from −1 shows that the helper really writes the angle, since the expected result is
    // 0.
    float angle = -1.0f;
    // No rotation means no axis, so the helper supplies (1, 0, 0), which stays a usable unit
    // vector.
    MathHelper::QuaternionToAxisAngleRad(Quaternion::identity(), axis, angle);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, Vector3(1, 0, 0));
    MathHelper::QuaternionToAxisAngleRad(Quaternion::AngleAxis(90, Vector3::up()), axis, angle);
    EXPECT_NEAR(angle, kPi / 2, 1e-5f);
    EXPECT_VEC_NEAR(axis, Vector3(0, 1, 0));
    // |w| > 1 is normalised first.
    MathHelper::QuaternionToAxisAngleRad(Quaternion(0, 0, 0, 2), axis, angle);
    // (0, 0, 0, 2) is scaled to the identity first; the arccosine of 2 would be NaN.
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, Vector3(1, 0, 0));
}

TEST(MathHelperVectors, CombineAndInvertTransforms) {
    const Vector3 posA(1, 0, 0), posB(0, 0, 2);
    const Quaternion rotA = Quaternion::Euler(0, 90, 0), rotB = Quaternion::Euler(30, 0, 0);
    Vector3 posR;
    Quaternion rotR;
    // B is taken as lying inside A: rotA turns (0, 0, 2) into (2, 0, 0), and adding posA gives (3,
    // 0, 0). The rotations multiply in the same order, A first.
    MathHelper::CombineTransforms(posA, rotA, posB, rotB, posR, rotR);
    EXPECT_VEC_NEAR(posR, Vector3(3, 0, 0));
    EXPECT_TRUE(rotR == rotA * rotB);

    Vector3 invPos;
    Quaternion invRot;
    MathHelper::InvertTransform(posR, rotR, invPos, invRot);
    Vector3 back;
    Quaternion backRot;
    // Putting a transform inside its own inverse must cancel both position and rotation.
    MathHelper::CombineTransforms(invPos, invRot, posR, rotR, back, backRot);
    EXPECT_VEC_NEAR(back, Vector3::zero());
    EXPECT_TRUE(backRot == Quaternion::identity());
}

// The harness is a member, so it exists before the test body creates a scene object and is
// destroyed after the body ends. The test framework builds a fresh fixture for each test, so no
// objects carry over from one test to the next.
class MathHelperBoxes : public testing::Test {
protected:
    kelmo::test::EngineHarness h;

    // The new object has no parent, so its local scale is its whole scale. The caller gets a
    // reference and not a handle, and must not use it after the object or the harness is gone.
    platform::Transform& Make(Vector3 position, Vector3 euler, Vector3 scale) {
        platform::Transform& t = platform::SceneObject::Create("T")->transform();
        t.SetPosition(position);
        t.SetEulerAngles(euler);
        t.SetLocalScale(scale);
        return t;
    }
};

TEST_F(MathHelperBoxes, ExtentsOfTurnedBoxesBySceneTransformMatrixAndSimpleTransform) {
    const Vector3 e(1, 2, 3);
    platform::Transform& turned = Make({5, 0, 0}, {0, 90, 0}, {1, 1, 1});
    // A quarter turn about y swaps the x and z extents: (1, 2, 3) becomes (3, 2, 1). With unit
    // scale, the matrix and SimpleTransform forms must agree, and so must the inverse, because
    // turning back swaps the same two axes.
    EXPECT_VEC_NEAR(MathHelper::TransformExtents(turned, e), Vector3(3, 2, 1));
    EXPECT_VEC_NEAR(MathHelper::TransformExtents(turned.toWorldMatrix(), e), Vector3(3, 2, 1));
    const SimpleTransform simple(turned);
    EXPECT_VEC_NEAR(MathHelper::TransformExtents(simple, e), Vector3(3, 2, 1));
    EXPECT_VEC_NEAR(MathHelper::InverseTransformExtents(turned, e), Vector3(3, 2, 1));
    EXPECT_VEC_NEAR(MathHelper::InverseTransformExtents(simple, e), Vector3(3, 2, 1));

    // 45° about z: the enclosing box grows to (|c| + |s|) × ...
    platform::Transform& diagonal = Make({}, {0, 0, 45}, {1, 1, 1});
    // This is both the sine and the cosine of 45°, so the x and y extents each become 0.7071 +
    // 0.7071, while z, the axis of the turn, stays 1.
    const float h45 = std::sqrt(0.5f);
    EXPECT_VEC_NEAR(MathHelper::TransformExtents(diagonal, {1, 1, 1}), Vector3(2 * h45, 2 * h45, 1));

    // The scene transform takes scale in, the simple transform leaves it out.
    platform::Transform& scaled = Make({}, {0, 90, 0}, {2, 3, 4});
    // Scale applies along the local axes before the turn: (1, 2, 3) × (2, 3, 4) = (2, 6, 12), then
    // x and z swap to give (12, 6, 2). Scaling after the turn would give (6, 6, 4).
    EXPECT_VEC_NEAR(MathHelper::TransformExtents(scaled, e), Vector3(12, 6, 2));
    EXPECT_VEC_NEAR(MathHelper::TransformExtents(SimpleTransform(scaled), e), Vector3(3, 2, 1));
    EXPECT_VEC_NEAR(MathHelper::InverseTransformExtents(scaled, e), Vector3(3 * 2, 2 * 3, 1 * 4));
}

TEST_F(MathHelperBoxes, BoundsCarryTheCentreAndBack) {
    const Box local = MakeBox({0, 0, 1}, {1, 2, 3});
    platform::Transform& tm = Make({5, 0, 0}, {0, 90, 0}, {1, 1, 1});
    // The centre moves as a point: (0, 0, 1) turns into (1, 0, 0), and adding (5, 0, 0) gives (6,
    // 0, 0). The extents only turn.
    const Box world = MathHelper::TransformBounds(tm, local);
    EXPECT_VEC_NEAR(world.center, Vector3(6, 0, 0));
    EXPECT_VEC_NEAR(world.extents, Vector3(3, 2, 1));
    const Box viaMatrix = MathHelper::TransformBounds(tm.toWorldMatrix(), local);
    EXPECT_VEC_NEAR(viaMatrix.center, world.center);
    EXPECT_VEC_NEAR(viaMatrix.extents, world.extents);
    const SimpleTransform simple(tm);
    const Box viaSimple = MathHelper::TransformBounds(simple, local);
    EXPECT_VEC_NEAR(viaSimple.center, world.center);
    EXPECT_VEC_NEAR(viaSimple.extents, world.extents);

    // The round trip restores the extents because a quarter turn only swaps axes. At 45° each pass
    // encloses the previous box, so extents of 1 would come back as 2 on the two turned axes.
    const Box back = MathHelper::InverseTransformBounds(tm, world);
    EXPECT_VEC_NEAR(back.center, local.center);
    EXPECT_VEC_NEAR(back.extents, local.extents);
    const Box backSimple = MathHelper::InverseTransformBounds(simple, world);
    EXPECT_VEC_NEAR(backSimple.center, local.center);
    EXPECT_VEC_NEAR(backSimple.extents, local.extents);

    // The matrix form ignores the bottom row.
    Matrix4 projective = Matrix4::Translate({1, 2, 3});
    // With a perspective divide, w would be 5 and the centre (0.2, 0.4, 0.8). The expected (1, 2,
    // 4) is the plain translation of (0, 0, 1).
    projective.m30 = 7.0f;
    projective.m33 = 5.0f;
    EXPECT_VEC_NEAR(MathHelper::TransformBounds(projective, local).center, Vector3(1, 2, 4));
}

TEST(MathHelperVectors, ExtentInDirection) {
    // The result is the sum of |extent × direction| per axis, so the sign of the direction does
    // not matter. In the last case 0.5 + 1 + 2 = 3.5.
    EXPECT_EQ(MathHelper::ExtentInDirection(Vector2(2, 3), Vector2(1, 0)), 2.0f);
    EXPECT_EQ(MathHelper::ExtentInDirection(Vector2(2, 3), Vector2(0, -1)), 3.0f);
    EXPECT_EQ(MathHelper::ExtentInDirection(Vector3(1, 2, 3), Vector3(0, 0, -1)), 3.0f);
    EXPECT_EQ(MathHelper::ExtentInDirection(Vector3(1, 2, 4), Vector3(0.5f, -0.5f, 0.5f)), 3.5f);
}

TEST_F(MathHelperBoxes, PlanesFollowTheTransformAndSurviveAMissingOne) {
    const Plane ground(Vector3::up(), Vector3(0, 1, 0));  // y = 1
    // The scale of 3 makes the point and the normal behave differently: (0, 1, 0) scales to (0, 3,
    // 0), turns to (−3, 0, 0) and moves to (−3, 2, 0), while the normal just turns to (−1, 0, 0).
    // The plane y = 1 becomes x = −3.
    platform::Transform& tm = Make({0, 2, 0}, {0, 0, 90}, {3, 3, 3});
    const Plane moved = MathHelper::TransformPlane(platform::Ref<platform::Transform>(tm), ground);
    // Normal by the rotation only; the point (0, 1, 0) by the full point transform.
    const Vector3 point = tm.TransformPoint({0, 1, 0});
    EXPECT_VEC_NEAR(moved.normal, tm.TransformDirection(Vector3::up()));
    EXPECT_NEAR(moved.GetDistanceToPoint(point), 0.0f, 1e-4f);
    EXPECT_NEAR(moved.normal.magnitude(), 1.0f, 1e-6f);

    const Plane back = MathHelper::InverseTransformPlane(platform::Ref<platform::Transform>(tm), moved);
    EXPECT_VEC_NEAR(back.normal, ground.normal);
    EXPECT_NEAR(back.distance, ground.distance, 1e-4f);

    // An empty reference leaves the plane as it was, in effect an identity transform, so callers
    // need no null check of their own.
    const Plane none = MathHelper::TransformPlane(platform::Ref<platform::Transform>(), ground);
    EXPECT_EQ(none.normal, ground.normal);
    EXPECT_EQ(none.distance, ground.distance);
    auto object = platform::SceneObject::Create("Gone");
    // The reference must be taken while the object is alive. After DestroyNow it refers to a
    // destroyed transform, which is treated like an empty one.
    platform::Ref<platform::Transform> dead(object->transform());
    h.engine().DestroyNow(object);
    EXPECT_EQ(MathHelper::InverseTransformPlane(dead, ground).distance, ground.distance);
    EXPECT_EQ(MathHelper::TransformPlane(dead, ground).distance, ground.distance);
}

TEST(MathHelperVectors, ClosestPointOnLineAndSegment) {
    float coeff = 5.0f;
    EXPECT_TRUE(MathHelper::ClosestPointOnLine({3, 4, 0}, {0, 0, 0}, {2, 0, 0}, coeff));
    // The coefficient counts lengths of the direction vector, not world units: dot((3, 4, 0), (2,
    // 0, 0)) / 4 = 1.5, which puts the nearest point at (3, 0, 0).
    EXPECT_EQ(coeff, 1.5f);
    // A zero direction would mean dividing by zero; the helper returns false and still overwrites
    // the coefficient with 0.
    EXPECT_FALSE(MathHelper::ClosestPointOnLine({3, 4, 0}, {0, 0, 0}, {0, 0, 0}, coeff));
    EXPECT_EQ(coeff, 0.0f);

    struct Case {
        Vector3 point, start, end, expected;
    };
    // In order: a point beside the segment, one past the end, one before the start, one level with
    // the end, and a segment of zero length, which gives its start point.
    for (const Case& c :
         {Case{{1, 1, 0}, {0, 0, 0}, {4, 0, 0}, {1, 0, 0}}, Case{{9, 1, 0}, {0, 0, 0}, {4, 0, 0}, {4, 0, 0}},
          Case{{-3, 1, 0}, {0, 0, 0}, {4, 0, 0}, {0, 0, 0}}, Case{{4, 5, 0}, {0, 0, 0}, {4, 0, 0}, {4, 0, 0}},
          Case{{2, 2, 2}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}}}) {
        EXPECT_VEC_NEAR(MathHelper::ClosestPointOnLineSegment(c.point, c.start, c.end), c.expected);
        // The 2D form can share these cases because dropping z leaves the nearest point unchanged
        // in each of them.
        const Vector2 flat =
            MathHelper::ClosestPointOnLineSegment2D(Vector2(c.point), Vector2(c.start), Vector2(c.end));
        EXPECT_EQ(flat, Vector2(c.expected));
    }
}

TEST(MathHelperVectors, ClosestPointsOnTwoLines) {
    float a = 7.0f, b = 7.0f;
    EXPECT_TRUE(MathHelper::ClosestPointOnLines({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, a, b));
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    // The lines cross at a distance of 1 in z and never meet, yet the solution is unique: −3 + a =
    // 2 gives a = 5, and −5 + 2b = 0 gives b = 2.5.
    EXPECT_TRUE(MathHelper::ClosestPointOnLines({-3, 0, 0}, {1, 0, 0}, {2, -5, 1}, {0, 2, 0}, a, b));
    EXPECT_FLOAT_EQ(a, 5.0f);
    EXPECT_FLOAT_EQ(b, 2.5f);
    // Parallel lines have no single nearest pair. The old 5 and 2.5 must be replaced by zeros, so
    // a caller who ignores the return value does not read stale coefficients.
    EXPECT_FALSE(MathHelper::ClosestPointOnLines({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}, a, b));
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_FALSE(MathHelper::ClosestPointOnLines({0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, a, b));
    // The shared rows and solver are reused, not rebuilt.
    const std::vector<float>* row = &MathHelper::_sClosestPointOnLinesEqs()[0];
    EXPECT_TRUE(MathHelper::ClosestPointOnLines({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, a, b));
    EXPECT_EQ(row, &MathHelper::_sClosestPointOnLinesEqs()[0]);
    // Two unknowns and a right-hand side make three entries in a row.
    EXPECT_EQ(MathHelper::_sClosestPointOnLinesEqs()[1].size(), 3u);
}

TEST(MathHelperSimEqSolver, SolvesWithFullPivoting) {
    MathHelper::SimEqSolver solver;
    // Each row of m holds the coefficients followed by the right-hand side; {0, 2, 4} means 2y =
    // 4.
    struct Case {
        MathHelper::SimEqSolver::Matrix m;
        std::vector<float> expected;
    };
    // Zeros in the first pivot position make row or column exchanges necessary. Exchanging columns
    // reorders the unknowns, so the solver has to put them back: the last system lists z, y, x and
    // must still return 1, 2, 3.
    for (const Case& c : {Case{{{0, 2, 4}, {3, 0, 3}}, {1, 2}}, Case{{{2, 8}}, {4}},
                          Case{{{1, 1, 1, 6}, {0, 2, 5, -4}, {2, 5, -1, 27}}, {5, 3, -2}},
                          Case{{{0, 0, 1, 3}, {0, 1, 0, 2}, {1, 0, 0, 1}}, {1, 2, 3}}}) {
        const MathHelper::SimEqSolver::Matrix input = c.m;
        const std::vector<float>* solution = solver.Solve(c.m);
        ASSERT_NE(solution, nullptr);
        ASSERT_EQ(solution->size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR((*solution)[i], c.expected[i], 1e-5f) << i;
        EXPECT_EQ(c.m, input);  // the input is not changed
    }
}

TEST(MathHelperSimEqSolver, RefusesDegenerateSystems) {
    MathHelper::SimEqSolver solver(2);
    // The second row is twice the first, so elimination leaves a zero pivot. In the next system
    // all coefficients are zero from the start.
    EXPECT_EQ(solver.Solve({{1, 2, 3}, {2, 4, 6}}), nullptr);
    EXPECT_EQ(solver.Solve({{0, 0, 1}, {0, 0, 2}}), nullptr);
    // Only an exactly zero pivot counts: a nearly singular system is solved.
    EXPECT_NE(solver.Solve({{1, 2, 3}, {2, 4.0001f, 6}}), nullptr);
}

TEST(MathHelperSimEqSolver, RefusesSystemsThatAreNotSquare) {
    MathHelper::SimEqSolver solver;
    // A solvable shape is n rows of n + 1 entries with n at least 1. The list covers no rows, too
    // many rows, too few rows, rows of unequal length, a lone right-hand side and an empty row.
    for (const MathHelper::SimEqSolver::Matrix& m :
         {MathHelper::SimEqSolver::Matrix{}, MathHelper::SimEqSolver::Matrix{{1, 2}, {3, 4}, {5, 6}},
          MathHelper::SimEqSolver::Matrix{{1, 2, 3, 4}, {5, 6, 7, 8}},
          MathHelper::SimEqSolver::Matrix{{1, 2, 3}, {4, 5}}, MathHelper::SimEqSolver::Matrix{{1}},
          MathHelper::SimEqSolver::Matrix{{}}}) {
        EXPECT_EQ(solver.Solve(m), nullptr) << m.size();
    }
    // Sizes given to the constructor do not relax that rule: three rows for one unknown are still
    // refused. A negative size throws instead of giving a null result.
    MathHelper::SimEqSolver sized(3, 1);
    EXPECT_EQ(sized.Solve({{1, 2}, {3, 4}, {5, 6}}), nullptr);
    EXPECT_THROW(MathHelper::SimEqSolver(-1), platform::ArgumentOutOfRangeError);
}

TEST(MathHelperSimEqSolver, ReusesItsSolutionUntilTheSizeChanges) {
    MathHelper::SimEqSolver solver(2);
    // The returned vector belongs to the solver. The next Solve of the same size overwrites it in
    // place, so a caller who needs the values later must copy them.
    const std::vector<float>* first = solver.Solve({{1, 0, 1}, {0, 1, 2}});
    ASSERT_NE(first, nullptr);
    const float* storage = first->data();
    const std::vector<float>* second = solver.Solve({{2, 0, 2}, {0, 4, 2}});
    ASSERT_EQ(second, first);
    EXPECT_EQ(second->data(), storage);
    EXPECT_EQ((*second)[0], 1.0f);
    EXPECT_EQ((*second)[1], 0.5f);
    // A larger system makes the solver change size. From here on the earlier data pointer must not
    // be relied on, so only the new result is read.
    const std::vector<float>* bigger = solver.Solve({{1, 0, 0, 1}, {0, 1, 0, 2}, {0, 0, 1, 3}});
    ASSERT_NE(bigger, nullptr);
    EXPECT_EQ(bigger->size(), 3u);
}

TEST(MathHelperVectors, CorneringRadiusCentreAndArc) {
    const Quaternion ahead = Quaternion::identity();
    // Straight ahead: infinite radius and arc.
    EXPECT_TRUE(std::isinf(MathHelper::GetCircleRadius(Vector3::zero(), ahead, {0, 0, 10})));
    EXPECT_TRUE(std::isinf(MathHelper::GetArcDistance(Vector3::zero(), ahead, {0, 0, 10})));
    // 45° to the right at distance √2 × 10: |d × cos θ / sin θ| = d.
    const Vector3 dest(10, 0, 10);
    const float d = dest.magnitude();
    EXPECT_NEAR(MathHelper::GetCircleRadius(Vector3::zero(), ahead, dest), d, 1e-3f);
    // To the right the sign is +1, and the centre lies along the rotated (−1, 0, 0).
    EXPECT_VEC_NEAR(MathHelper::GetCircleCenter(Vector3::zero(), ahead, dest), Vector3(-d, 0, 0));
    EXPECT_VEC_NEAR(MathHelper::GetCircleCenter(Vector3::zero(), ahead, {-10, 0, 10}), Vector3(d, 0, 0));
    // The arc spans the angle at that centre.
    const Vector3 centre(-d, 0, 0);
    const float alpha = Vector3::Angle(Vector3::zero() - centre, dest - centre);
    EXPECT_NEAR(MathHelper::GetArcDistance(Vector3::zero(), ahead, dest), d * 6.2831855f * alpha / 360.0f,
                1e-3f);
    // Straight across (90°) the formula gives a radius of (nearly) zero.
    EXPECT_NEAR(MathHelper::GetCircleRadius(Vector3::zero(), ahead, {10, 0, 0}), 0.0f, 1e-4f);
}

TEST(MathHelperVectors, CorneringSpeeds) {
    // The radius is speed² / (|second argument| × third argument): 100 / (0.5 × 10) = 20. Its
    // magnitude is used, so the sign has no effect.
    EXPECT_EQ(MathHelper::GetCircleRadius(10.0f, 0.5f, 10.0f), 20.0f);
    EXPECT_EQ(MathHelper::GetCircleRadius(10.0f, -0.5f, 10.0f), 20.0f);
    // This is the reverse of the formula above: √(20 × 0.5 × 10) = 10.
    EXPECT_EQ(MathHelper::GetMaxSpeed(20.0f, 0.5f, 10.0f), 10.0f);
    // An infinite radius is replaced by 10000, giving √(10000 × 9.81) ≈ 313.2. NaN takes the same
    // value, so neither spreads into the speed.
    EXPECT_NEAR(MathHelper::GetMaxSpeed(kInf, 1.0f, 9.81f), std::sqrt(98100.0f), 1e-3f);
    EXPECT_NEAR(MathHelper::GetMaxSpeed(kInf, 1.0f, 9.81f), 313.2f, 0.05f);
    EXPECT_NEAR(MathHelper::GetMaxSpeed(std::nanf(""), 1.0f, 9.81f), 313.2f, 0.05f);

    const Quaternion ahead = Quaternion::identity();
    // Straight ahead the arc is infinite, so the grip limit at radius 10000 rules.
    EXPECT_NEAR(MathHelper::GetMaxSpeed(Vector3::zero(), ahead, {0, 0, 10}, 5.0f, 1.0f, 1.0f, 9.81f), 313.2f,
                0.05f);
    // Straight across the radius is (nearly) zero; the result never drops below 1.
    EXPECT_EQ(MathHelper::GetMaxSpeed(Vector3::zero(), ahead, {10, 0, 0}, 0.0f, 1.0f, 0.0f, 9.81f), 1.0f);
    // Otherwise the lower of the grip limit and the braking allowance.
    const Vector3 dest(10, 0, 10);
    // For this destination the radius is about 14.14 and the arc about 5.55. The grip limit is
    // then about 11.8 and the braking allowance 2 + 0.0555, so the second one decides.
    const float r = MathHelper::GetCircleRadius(Vector3::zero(), ahead, dest);
    const float arc = MathHelper::GetArcDistance(Vector3::zero(), ahead, dest);
    EXPECT_FLOAT_EQ(MathHelper::GetMaxSpeed(Vector3::zero(), ahead, dest, 2.0f, 1.0f, 0.01f, 9.81f),
                    std::min(MathHelper::GetMaxSpeed(r, 1.0f, 9.81f), 2.0f + arc * 0.01f));
}

}  // namespace
