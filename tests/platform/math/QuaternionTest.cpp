/*
 * Checks quaternion rotations against known turns of the axis vectors and against the same
 * rotation built by another route. Angles are in degrees throughout. Since q and -q are one
 * rotation, whole rotations are compared with == or SameRotation, and single components only where
 * the exact result matters. The == operator forgives about 0.16 degrees, so tests that need more
 * precision use SameRotation or Near with a tolerance of their own.
 */
#include "platform/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Errors.h"
#include "platform/math/Scalar.h"
#include "tests/platform/math/MathTestHelpers.h"

using kelmo::test::Near;
using kelmo::test::SameRotation;
using platform::Scalar;
using platform::Quaternion;
using platform::Vector3;

namespace {

TEST(Quaternion, DefaultIsZeroNotIdentity) {
    // All four components start at zero, which is no rotation at all, so code that wants "no turn"
    // must ask for identity().
    const Quaternion q;
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_EQ(q.y, 0.0f);
    EXPECT_EQ(q.z, 0.0f);
    EXPECT_EQ(q.w, 0.0f);
    EXPECT_FALSE(q == Quaternion::identity());
    EXPECT_EQ(Quaternion::identity().w, 1.0f);
    // A zero quaternion normalises to the identity rather than to NaN.
    const Quaternion n = q.normalized();
    EXPECT_EQ(n.w, 1.0f);
    EXPECT_EQ(n.x, 0.0f);
}

TEST(Quaternion, EulerAxesFollowTheEngineFrame) {
    struct Case {
        Vector3 euler;
        Vector3 in;
        Vector3 out;
    };
    for (const Case& c : {Case{{0, 90, 0}, Vector3::forward(), Vector3::right()},
                          {{90, 0, 0}, Vector3::forward(), Vector3::down()},
                          {{0, 0, 90}, Vector3::right(), Vector3::up()},
                          {{0, -90, 0}, Vector3::forward(), Vector3::left()},
                          {{0, 180, 0}, Vector3::right(), Vector3::left()},
                          {{-90, 0, 0}, Vector3::forward(), Vector3::up()}}) {
        // The table fixes the sign of each axis: positive x tips forward down, positive y turns
        // forward to the right, and positive z lifts right up. Flipping one sign in Euler would
        // swap a pair such as down and up.
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.in, c.out)) << c.euler;
    }
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    const Vector3 angles(30, 50, 70);
    // The rightmost factor acts first, so this product reads z, x, y from right to left.
    const Quaternion composed = Quaternion::AngleAxis(angles.y, Vector3::up()) *
                                Quaternion::AngleAxis(angles.x, Vector3::right()) *
                                Quaternion::AngleAxis(angles.z, Vector3::forward());
    EXPECT_TRUE(SameRotation(Quaternion::Euler(angles), composed, 1e-4f));
    // Rotating step by step about the fixed axes gives the same point.
    const Vector3 p(1, 2, 3);
    // The parentheses make each * act on a vector. No quaternion product is involved, so this
    // check does not lean on the product order tested above.
    const Vector3 stepwise = Quaternion::AngleAxis(angles.y, Vector3::up()) *
                             (Quaternion::AngleAxis(angles.x, Vector3::right()) *
                              (Quaternion::AngleAxis(angles.z, Vector3::forward()) * p));
    EXPECT_TRUE(Near(Quaternion::Euler(angles) * p, stepwise, 1e-5f));
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    // Angles with x inside (-90, 90) come back as given, wrapped into [0, 360).
    for (const Vector3 angles : {Vector3{0, 0, 0},
                                 {10, 20, 30},
                                 {45, -30, 170},
                                 {-60, 200, -100},
                                 {89, 10, 20},
                                 {-89, 300, 359},
                                 {89.9f, 45, 30},
                                 {-89.9f, 120, -45},
                                 {0.001f, 0.002f, 0.003f},
                                 {30, 180, 180},
                                 {-5, 0, 0},
                                 {0, 359.99f, 0}}) {
        // Negative inputs come back wrapped: an x of -30 returns as 330, and -5 as 355.
        const Vector3 back = Quaternion::Euler(angles).eulerAngles();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(back[axis], 0.0f) << angles;
            // The upper bound is strict. Adding 360 to a tiny negative angle rounds to 360 itself
            // in float, and that must not leak out.
            EXPECT_LT(back[axis], 360.0f) << angles;
        }
        // Close to x = ±90 the sine of x is almost flat, so a rounding error in the quaternion
        // grows into a much larger error in the angles. Rows at exactly ±89 still get the tight
        // limit, because the comparison is strict.
        const float tolerance = std::fabs(angles.x) > 89.0f ? 0.05f : 2e-3f;
        // The wrapped difference is needed because 355 and -5 are the same angle, while plain
        // subtraction would give 360.
        EXPECT_NEAR(Scalar::AngleDifference(back.x, angles.x), 0.0f, tolerance) << angles << " → " << back;
        EXPECT_NEAR(Scalar::AngleDifference(back.y, angles.y), 0.0f, tolerance) << angles << " → " << back;
        EXPECT_NEAR(Scalar::AngleDifference(back.z, angles.z), 0.0f, tolerance) << angles << " → " << back;
        EXPECT_TRUE(Quaternion::Euler(back) == Quaternion::Euler(angles)) << angles << " → " << back;
    }
}

TEST(Quaternion, EulerAnglesAtGimbalLockStillRebuildTheRotation) {
    // At x = ±90 only y - z (or y + z) is defined: the angles may differ, the rotation not.
    for (const Vector3 angles : {Vector3{90, 0, 0},
                                 {90, 30, 0},
                                 {90, 10, 20},
                                 {-90, 0, 40},
                                 {-90, 70, -25},
                                 {270, 15, 15},
                                 {89.999f, 40, 10},
                                 {-89.995f, 5, 80},
                                 {90.001f, 200, 100}}) {
        const Quaternion q = Quaternion::Euler(angles);
        const Vector3 back = q.eulerAngles();
        // Only the rotation is compared, never the angles. This limit of 0.01 degrees is much
        // tighter than the == on the next line.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(back), q, 0.01f)) << angles << " → " << back;
        EXPECT_TRUE(Quaternion::Euler(back) == q) << angles << " → " << back;
    }
    // With x at 90, y and z turn about the same line. The roll is set to exactly 0 and the yaw
    // carries the difference: 10 - 20 = -10, wrapped to 350.
    const Vector3 locked = Quaternion::Euler(90, 10, 20).eulerAngles();
    EXPECT_NEAR(locked.x, 90.0f, 1e-3f);
    EXPECT_EQ(locked.z, 0.0f);
    EXPECT_NEAR(locked.y, 350.0f, 1e-3f);  // y - z
}

TEST(Quaternion, EulerAnglesOfArbitraryRotationsRebuildThem) {
    // Rotations built another way, decomposed and composed again.
    for (const Quaternion q :
         {Quaternion::AngleAxis(123, {1, 2, 3}), Quaternion::AngleAxis(-77, {0.3f, -1, 0.2f}),
          Quaternion::AngleAxis(179.5f, {1, 0, 1}), Quaternion::AngleAxis(90, {1, 1, 0}),
          Quaternion(0.5f, 0.5f, 0.5f, 0.5f), Quaternion(0, 0, 0, -1)}) {
        // The last entry, (0, 0, 0, -1), is the identity with its sign flipped, so the
        // decomposition must cope with a negative w.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(q.eulerAngles()), q, 0.001f)) << q;
    }
    // The unused axes must come back as 0, not as a wrapped value near 360.
    const Vector3 negativeX = Quaternion::Euler(-10, 0, 0).eulerAngles();
    EXPECT_NEAR(negativeX.x, 350.0f, 1e-3f);
    EXPECT_EQ(negativeX.y, 0.0f);
    EXPECT_EQ(negativeX.z, 0.0f);
    EXPECT_TRUE(Near(Quaternion::identity().eulerAngles(), Vector3::zero(), 0.0f));
    // A default quaternion has zero length, yet it must give zero angles rather than NaN.
    EXPECT_TRUE(Near(Quaternion().eulerAngles(), Vector3::zero(), 0.0f));
    Quaternion set;
    set.SetEulerAngles({0, 90, 0});
    EXPECT_TRUE(set == Quaternion::Euler(0, 90, 0));
}

TEST(Quaternion, EqualityUsesTheAbsoluteDot) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    // Flipping all four signs leaves the rotation unchanged but turns the dot product with q from
    // about 1 into about -1, which is why equality takes the absolute value.
    const Quaternion negated(-q.x, -q.y, -q.z, -q.w);
    EXPECT_TRUE(q == negated);  // the same rotation
    // |dot| just above and just below 1 - 1e-6.
    EXPECT_TRUE(Quaternion::identity() == Quaternion(0, 0, 0, 1.0f - 5e-7f));
    EXPECT_TRUE(Quaternion::identity() == Quaternion(0, 0, 0, -(1.0f - 5e-7f)));
    // The dot is 1 - 2e-6, just under the limit. Equality looks at the dot alone, so a slightly
    // short quaternion counts as different even though its direction is the same.
    EXPECT_FALSE(Quaternion::identity() == Quaternion(0, 0, 0, 1.0f - 2e-6f));
    EXPECT_TRUE(Quaternion::identity() != Quaternion(0, 0, 0, 1.0f - 2e-6f));
    // In angle terms: a tenth of a degree is equal, a third of a degree is not.
    EXPECT_TRUE(Quaternion::identity() == Quaternion::AngleAxis(0.1f, Vector3::up()));
    // Half of 0.3 degrees has a cosine of about 1 - 3.4e-6, below the limit. For 0.1 degrees it is
    // about 1 - 3.8e-7, above it.
    EXPECT_FALSE(Quaternion::identity() == Quaternion::AngleAxis(0.3f, Vector3::up()));
    // Angle reports exactly 0 for a pair this close, in line with ==.
    EXPECT_EQ(Quaternion::Angle(Quaternion::identity(), Quaternion::AngleAxis(0.1f, Vector3::up())), 0.0f);
}

TEST(Quaternion, LookAlongZeroIsIdentity) {
    const Quaternion q = Quaternion::LookAlong(Vector3::zero());
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_EQ(q.y, 0.0f);
    EXPECT_EQ(q.z, 0.0f);
    EXPECT_EQ(q.w, 1.0f);
    // A vector this short counts as having no direction, so it does not turn the result to the
    // right.
    EXPECT_TRUE(Quaternion::LookAlong({1e-7f, 0, 0}) == Quaternion::identity());
    // Without a forward direction the given up is ignored too; it must not cause a roll.
    EXPECT_TRUE(Quaternion::LookAlong(Vector3::zero(), Vector3::right()) == Quaternion::identity());
}

TEST(Quaternion, LookAlongPointsForwardAndKeepsUpClose) {
    struct Case {
        Vector3 forward;
        Vector3 up;
    };
    // Forward and up need be neither unit length nor perpendicular. The last row is a pure roll,
    // with forward unchanged and up moved to the right.
    for (const Case& c : {Case{Vector3::forward(), Vector3::up()},
                          {Vector3::right(), Vector3::up()},
                          {{1, 1, 1}, Vector3::up()},
                          {{0, -3, 4}, Vector3::up()},
                          {Vector3::back(), Vector3::up()},
                          {{2, 0, 0}, {0, 5, 5}},
                          {Vector3::forward(), Vector3::right()}}) {
        const Quaternion q = Quaternion::LookAlong(c.forward, c.up);
        // The square root of the dot with itself is the length; a rotation must have length 1.
        EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0f, 1e-6f);
        EXPECT_TRUE(Near(q * Vector3::forward(), c.forward.normalized())) << c.forward;
        // The new up is the given up made perpendicular to forward.
        const Vector3 expectedUp = Vector3::ProjectOnPlane(c.up, c.forward).normalized();
        EXPECT_TRUE(Near(q * Vector3::up(), expectedUp)) << c.forward << " " << c.up;
    }
    EXPECT_TRUE(Quaternion::LookAlong(Vector3::right()) == Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(Quaternion::LookAlong(Vector3::forward()) == Quaternion::identity());
}

TEST(Quaternion, LookAlongParallelToUpIsStillAValidRotation) {
    // In the last entry forward is not exactly up, but the cross product of the two is only about
    // 1e-7 long, too short to give a reliable side axis.
    for (const Vector3 forward : {Vector3::up(), Vector3::down(), Vector3{0, 7, 0}, Vector3{1e-7f, 1, 0}}) {
        const Quaternion q = Quaternion::LookAlong(forward, Vector3::up());
        EXPECT_FALSE(std::isnan(q.x) || std::isnan(q.y) || std::isnan(q.z) || std::isnan(q.w)) << forward;
        EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0f, 1e-6f) << forward;
        EXPECT_TRUE(Near(q * Vector3::forward(), forward.normalized())) << forward;
        // Its axes stay an orthonormal frame.
        EXPECT_NEAR(Vector3::Dot(q * Vector3::up(), q * Vector3::forward()), 0.0f, 1e-6f) << forward;
    }
    // A zero up is parallel to everything.
    EXPECT_TRUE(Near(Quaternion::LookAlong(Vector3::right(), Vector3::zero()) * Vector3::forward(),
                     Vector3::right()));
}

TEST(Quaternion, FromToRotationTurnsOneDirectionIntoTheOther) {
    struct Case {
        Vector3 from;
        Vector3 to;
    };
    // Opposite pairs are the hard case: their cross product is zero, so it gives no axis and one
    // has to be picked. Any perpendicular axis will do, which is why only the end direction is
    // checked. The last row differs in length alone and needs no turn.
    for (const Case& c : {Case{Vector3::forward(), Vector3::right()},
                          {{1, 2, 3}, {-3, 1, 0.5f}},
                          {Vector3::up(), Vector3::down()},
                          {Vector3::forward(), Vector3::back()},
                          {Vector3::right(), Vector3::left()},
                          {{1, 1, 0}, {-2, -2, 0}},
                          {{0, 0, 2}, {0, 0, 5}}}) {
        const Quaternion q = Quaternion::RotationBetween(c.from, c.to);
        EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0f, 1e-6f);
        EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized())) << c.from << " → " << c.to;
    }
    // A zero vector has no direction to turn from, so the result is no rotation.
    EXPECT_TRUE(Quaternion::RotationBetween(Vector3::zero(), Vector3::up()) == Quaternion::identity());
}

TEST(Quaternion, AngleAxisRoundTrip) {
    // Starting from a negative angle shows that ToAngleAxis really writes its output.
    float angle = -1.0f;
    Vector3 axis;
    // The axis has length 2 on purpose: AngleAxis must normalise it, and the axis read back has
    // length 1.
    Quaternion::AngleAxis(90, {0, 2, 0}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 90.0f, 1e-4f);
    EXPECT_TRUE(Near(axis, Vector3::up()));
    // At 0.01 degrees w rounds to exactly 1 in float, so an angle taken from w alone would be 0.
    // The vector part still holds it.
    Quaternion::AngleAxis(0.01f, Vector3::right()).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 0.01f, 1e-5f);  // small angles stay accurate
    EXPECT_TRUE(Near(axis, Vector3::right()));
    // With no turn the axis is undefined; by convention the result is angle 0 about right.
    Quaternion::identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_TRUE(Near(axis, Vector3::right(), 0.0f));
    // A zero axis gives no rotation, whatever the angle.
    EXPECT_TRUE(Quaternion::AngleAxis(45, Vector3::zero()) == Quaternion::identity());
}

TEST(Quaternion, InverseUndoesTheRotation) {
    const Quaternion q = Quaternion::Euler(20, -130, 75);
    EXPECT_TRUE(q * Quaternion::Inverse(q) == Quaternion::identity());
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), {1, 2, 3}));
    // A non-unit quaternion still has a true inverse.
    const Quaternion scaled(q.x * 2, q.y * 2, q.z * 2, q.w * 2);
    // The scaled quaternion has squared length 4, so its inverse must divide by that. The
    // conjugate alone would give a w of 4 instead of 1.
    const Quaternion product = scaled * Quaternion::Inverse(scaled);
    EXPECT_NEAR(product.w, 1.0f, 1e-6f);
    // There is no squared length to divide by here, and the result is the zero quaternion instead
    // of infinities or NaN.
    const Quaternion zeroInverse = Quaternion::Inverse(Quaternion());
    EXPECT_EQ(Quaternion::Dot(zeroInverse, zeroInverse), 0.0f);
}

TEST(Quaternion, ProductRotatesByTheRightOperandFirst) {
    const Quaternion yaw = Quaternion::Euler(0, 90, 0);
    const Quaternion pitch = Quaternion::Euler(90, 0, 0);
    // pitch first: forward → down, then yaw leaves down alone.
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::forward(), Vector3::down()));
    // yaw first: forward → right, then pitch about x leaves right alone.
    EXPECT_TRUE(Near((pitch * yaw) * Vector3::forward(), Vector3::right()));
}

TEST(Quaternion, InterpolationTakesTheShorterArc) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    // The same rotation as b, but its dot with a is negative. Blending towards it without flipping
    // the sign would go the long way and reach -135 degrees at the halfway point instead of 45.
    const Quaternion negatedB(-b.x, -b.y, -b.z, -b.w);
    for (const Quaternion target : {b, negatedB}) {
        EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, target, 0.5f), Quaternion::Euler(0, 45, 0), 1e-3f));
        // Lerp and Slerp agree at the midpoint by symmetry, so both can be held to the same value
        // here.
        EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, target, 0.5f), Quaternion::Euler(0, 45, 0), 1e-3f));
    }
    EXPECT_TRUE(Quaternion::Slerp(a, b, 2.0f) == b);  // clamped
    EXPECT_TRUE(Quaternion::Slerp(a, b, -1.0f) == a);
    // Past t = 1 the turn goes on at the same rate, so 2 gives twice 90 degrees.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0), 1e-3f));
    EXPECT_TRUE(SameRotation(Quaternion::LerpUnclamped(a, b, 1.0f), b, 1e-3f));
    const Quaternion lerped = Quaternion::Lerp(a, b, 0.3f);
    EXPECT_NEAR(Quaternion::Dot(lerped, lerped), 1.0f, 1e-6f);  // normalised
    // Slerp moves at a constant rate; nearly equal rotations do not divide by zero.
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.25f)), 22.5f, 1e-2f);
    // The dot with identity rounds to 1 for so small an angle, so the sine that Slerp normally
    // divides by would be 0.
    const Quaternion tiny = Quaternion::AngleAxis(0.001f, Vector3::up());
    EXPECT_TRUE(Quaternion::Slerp(a, tiny, 0.5f) == a);
}

TEST(Quaternion, RotateTowardsStepsByDegreesAndLands) {
    const Quaternion from = Quaternion::identity();
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(from, Quaternion::TurnTowards(from, to, 30)), 30.0f, 1e-2f);
    // A step of 100 is more than the 90 degrees left, so the target's own components come back,
    // compared exactly and without an overshoot.
    const Quaternion landed = Quaternion::TurnTowards(from, to, 100);
    EXPECT_EQ(landed.y, to.y);
    EXPECT_EQ(landed.w, to.w);
    EXPECT_NEAR(Quaternion::Angle(from, to), 90.0f, 1e-3f);
}

TEST(Quaternion, IndexAndText) {
    Quaternion q = Quaternion::identity();
    // Indices run x, y, z, w, so 1 is y and 4 is the first one out of range.
    q[1] = 0.5f;
    EXPECT_EQ(q.y, 0.5f);
    EXPECT_THROW((void)q[4], platform::IndexOutOfRangeError);
    EXPECT_EQ(Quaternion::identity().ToString(), "(0.00, 0.00, 0.00, 1.00)");
}

}  // namespace
