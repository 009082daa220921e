/*
 * Pins down the numeric behaviour of the three float vector types, from equality tolerance to
 * printed text. The typed tests run one body per type and feed it vectors that mostly have one
 * component set, so the same expected numbers hold in two, three and four dimensions. The plain
 * tests then cover what depends on the dimension, such as cross products, angles, reflections and
 * conversions. Exact comparison is used where a result must land on a value, and a tolerance where
 * trigonometry or many steps add rounding.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Errors.h"
#include "platform/math/Scalar.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
#include "tests/platform/math/MathTestHelpers.h"

using platform::Vector2;
using platform::Vector3;
using platform::Vector4;

namespace {

// What the three vector types share, written once.
template <class V>
class VectorTypes : public testing::Test {
protected:
    // The vector with only its first component set.
    static V AlongX(float value) {
        // The other components come from the default constructor and must be zero, otherwise the
        // lengths and distances expected below would not hold.
        V v;
        v[0] = value;
        return v;
    }
};

using AllVectors = testing::Types<Vector2, Vector3, Vector4>;
// Each typed body is compiled once per listed type, so it can use just the members that all three
// have. Helpers are called through this-> because the fixture is a dependent base class there.
TYPED_TEST_SUITE(VectorTypes, AllVectors);

// V() is the zero vector, so its squared distance to AlongX(x) is simply x², and each input probes
// one side of the limit.
TYPED_TEST(VectorTypes, EqualityUsesSquaredDistanceBelowOneTenBillionth) {
    using V = TypeParam;
    // 9.9e-6² ≈ 9.8e-11 is inside the tolerance, 1.01e-5² ≈ 1.02e-10 outside it.
    EXPECT_TRUE(V() == this->AlongX(9.9e-6f));
    // Both operators are asked about the same pair, which keeps != the exact negation of ==.
    EXPECT_FALSE(V() == this->AlongX(1.01e-5f));
    EXPECT_TRUE(V() != this->AlongX(1.01e-5f));
    // The rule is on the whole difference, not per component.
    V spread;
    // Each component alone adds 6.4e-11, which is under the limit, so a per-component comparison
    // would wrongly call these equal.
    spread[0] = 8e-6f;
    spread[1] = 8e-6f;  // 1.28e-10 in total
    EXPECT_FALSE(V() == spread);
    // Large values are compared on the same absolute scale.
    EXPECT_FALSE(this->AlongX(1000.0f) == this->AlongX(1000.0001f));
    // Infinity minus infinity is NaN, and a comparison with NaN is false, so an infinite vector
    // does not even equal itself.
    EXPECT_FALSE(V::positiveInfinity() == V::positiveInfinity());
}

// The cut-off lies between a length of 1e-5, which still gives zero, and 2e-5, which gives a full
// unit vector. The exact zero also rules out NaN from dividing by a zero length.
TYPED_TEST(VectorTypes, TinyVectorsNormaliseToZero) {
    using V = TypeParam;
    EXPECT_EQ(this->AlongX(1e-5f).normalized().magnitudeSquared(), 0.0f);
    EXPECT_EQ(this->AlongX(-1e-6f).normalized().magnitudeSquared(), 0.0f);
    EXPECT_EQ(V().normalized().magnitudeSquared(), 0.0f);
    EXPECT_FLOAT_EQ(this->AlongX(2e-5f).normalized()[0], 1.0f);
    // The in-place form must agree with normalized(): -4 / 4 = -1, so the sign survives.
    V v = this->AlongX(-4.0f);
    v.Normalize();
    EXPECT_FLOAT_EQ(v[0], -1.0f);
    EXPECT_FLOAT_EQ(v.magnitude(), 1.0f);
}

// The component count comes from the size of the type, which works as long as it holds nothing but
// floats: 8, 12 or 16 bytes give 2, 3 or 4.
TYPED_TEST(VectorTypes, IndexOutsideTheComponentsThrows) {
    using V = TypeParam;
    V v;
    const int count = static_cast<int>(sizeof(V) / sizeof(float));
    for (int i = 0; i < count; ++i)
        v[i] = static_cast<float>(i + 1);
    // A const reference selects the const operator[], which needs its own range check.
    const V& constant = v;
    EXPECT_EQ(constant[count - 1], static_cast<float>(count));
    // The first index past the end and the one just before the start are the two nearest mistakes,
    // so they show that both bounds are checked.
    EXPECT_THROW((void)v[count], platform::IndexOutOfRangeError);
    EXPECT_THROW((void)v[-1], platform::IndexOutOfRangeError);
    EXPECT_THROW((void)constant[count], platform::IndexOutOfRangeError);
}

TYPED_TEST(VectorTypes, MoveTowardsLandsOnTheTargetExactly) {
    using V = TypeParam;
    const V target = this->AlongX(10.0f);
    EXPECT_FLOAT_EQ(V::MoveTowards(V(), target, 4.0f)[0], 4.0f);
    // One unit is left and the step is 4, so the result is the target itself and not 13. The
    // comparison is exact because callers may wait for equality with the target.
    const V landed = V::MoveTowards(this->AlongX(9.0f), target, 4.0f);
    EXPECT_EQ(landed[0], 10.0f);
    // With no distance and no step there is no direction to divide out, and the result must still
    // be 10 and not NaN.
    EXPECT_EQ(V::MoveTowards(target, target, 0.0f)[0], 10.0f);
}

TYPED_TEST(VectorTypes, LerpClampsAndLerpUnclampedExtrapolates) {
    using V = TypeParam;
    const V a = this->AlongX(2.0f);
    const V b = this->AlongX(4.0f);
    // A t of 2 is clamped to 1 and gives 4, and -1 is clamped to 0 and gives 2. Unclamped, 2 + (4
    // - 2) * 2 = 6.
    EXPECT_EQ(V::Lerp(a, b, 2.0f)[0], 4.0f);
    EXPECT_EQ(V::Lerp(a, b, -1.0f)[0], 2.0f);
    EXPECT_EQ(V::LerpUnclamped(a, b, 2.0f)[0], 6.0f);
    EXPECT_EQ(V::Distance(a, b), 2.0f);
}

TEST(Vector3, AxesFollowTheLeftHandedFrame) {
    // The three products follow the cycle right, up, forward. Swapping the arguments of one would
    // give the opposite axis.
    EXPECT_TRUE(Vector3::Cross(Vector3::right(), Vector3::up()) == Vector3::forward());
    EXPECT_TRUE(Vector3::Cross(Vector3::up(), Vector3::forward()) == Vector3::right());
    EXPECT_TRUE(Vector3::Cross(Vector3::forward(), Vector3::right()) == Vector3::up());
    EXPECT_TRUE(-Vector3::forward() == Vector3::back());
    EXPECT_TRUE(-Vector3::up() == Vector3::down());
    EXPECT_TRUE(-Vector3::right() == Vector3::left());
}

TEST(Vector3, AnglesInDegrees) {
    struct Case {
        Vector3 from;
        Vector3 to;
        float angle;
    };
    // The first row has to name Case, since the loop deduces its element type from it and the
    // braced rows offer none. The last two rows bracket the length below which Angle gives 0: a
    // 1e-6 vector still has an angle, although normalized() turns it into zero.
    for (const Case& c : {Case{Vector3::forward(), Vector3::right(), 90.0f},
                          {Vector3::forward(), {1, 0, 1}, 45.0f},
                          {Vector3::up(), Vector3::down(), 180.0f},
                          {{3, 0, 0}, {5, 0, 0}, 0.0f},
                          {Vector3::zero(), Vector3::up(), 0.0f},
                          {{1e-16f, 0, 0}, Vector3::up(), 0.0f},
                          {{1e-6f, 0, 0}, Vector3::up(), 90.0f}}) {
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-4f) << c.from << " " << c.to;
    }
    // Viewed from above (axis up), turning from forward to right is clockwise and positive.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f);
    // Turning the axis over flips the sign and keeps the size.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::down()), -90.0f);
    // In two dimensions there is no axis to pass, and the counter-clockwise turn from right to up
    // is the positive one.
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90.0f);
}

TEST(Vector3, ProjectionsAndReflection) {
    const Vector3 v(3, 4, 5);
    // The dot product is 40 and the squared length 100, so the result is 0.4 * 10 = 4: the length
    // of the axis cancels out. A zero axis gives zero instead of a division by zero.
    EXPECT_TRUE(Vector3::Project(v, {0, 10, 0}) == Vector3(0, 4, 0));
    EXPECT_TRUE(Vector3::Project(v, Vector3::zero()) == Vector3::zero());
    EXPECT_TRUE(Vector3::ProjectOnPlane(v, {0, 2, 0}) == Vector3(3, 0, 5));
    // Reflection subtracts twice the part along the normal: the dot product is -1, so y goes from
    // -1 to -1 + 2 = 1.
    EXPECT_TRUE(Vector3::Reflect({1, -1, 0}, Vector3::up()) == Vector3(1, 1, 0));
    EXPECT_TRUE(Vector2::Reflect({1, -1}, Vector2::up()) == Vector2(1, 1));
    EXPECT_TRUE(Vector3::Scale(v, {2, 0, -1}) == Vector3(6, 0, -5));
    EXPECT_TRUE(Vector3::Min(v, {4, 0, 9}) == Vector3(3, 0, 5));
    EXPECT_TRUE(Vector3::Max(v, {4, 0, 9}) == Vector3(4, 4, 9));
    EXPECT_TRUE(Vector3::ClampMagnitude({0, 0, 10}, 2.0f) == Vector3(0, 0, 2));
    // A vector already shorter than the limit is left alone, not stretched to it.
    EXPECT_TRUE(Vector3::ClampMagnitude({0, 0, 1}, 2.0f) == Vector3(0, 0, 1));
    EXPECT_TRUE(Vector2::Perpendicular({2, 1}) == Vector2(-1, 2));
}

TEST(Vector3, SlerpTurnsTheDirectionAndLerpsTheLength) {
    using kelmo::test::Near;
    // This is both the sine and the cosine of 45 degrees.
    const float h = std::sqrt(0.5f);
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::forward(), Vector3::right(), 0.5f), {h, 0, h}));
    // Length goes linearly from 1 to 3 while the direction turns.
    const Vector3 mid = Vector3::Slerp(Vector3::forward(), Vector3::right() * 3.0f, 0.5f);
    // A plain lerp would give (1.5, 0, 0.5) here, about 1.58 long and 72 degrees from forward, so
    // both checks tell the two methods apart.
    EXPECT_NEAR(mid.magnitude(), 2.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Angle(mid, Vector3::forward()), 45.0f, 1e-3f);
    // t is clamped.
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::forward(), Vector3::right(), 2.0f), Vector3::right()));
    // Opposite directions still turn through a perpendicular, keeping unit length.
    const Vector3 half = Vector3::Slerp(Vector3::forward(), Vector3::back(), 0.5f);
    // A plain lerp would pass through zero here. Many perpendiculars are possible, so the test
    // asks for unit length and a right angle, not for a particular direction.
    EXPECT_NEAR(half.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(half, Vector3::forward()), 0.0f, 1e-5f);
    // A zero end interpolates linearly.
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::zero(), {0, 0, 4}, 0.25f), {0, 0, 1}));
}

TEST(Vector3, SmoothDampSettlesOnTheTarget) {
    Vector3 position;
    // Kept outside the loop along with the position, so that each step continues from the state of
    // the one before. The 300 steps of 1/60 make five seconds.
    Vector3 velocity;
    const Vector3 target(5, -2, 1);
    for (int frame = 0; frame < 300; ++frame) {
        position = Vector3::SmoothApproach(position, target, velocity, 0.3f, 100.0f, 1.0f / 60.0f);
    }
    EXPECT_TRUE(kelmo::test::Near(position, target, 1e-3f));
}

TEST(Vector3, ConversionsBetweenDimensions) {
    // Widening fills the new components with zero. Narrowing keeps the leading ones unchanged, so
    // (1, 2, 3, 4) becomes (1, 2, 3) with no division by w.
    const Vector3 v3(Vector2(1, 2));
    EXPECT_EQ(v3.z, 0.0f);
    EXPECT_TRUE(static_cast<Vector2>(Vector3(1, 2, 3)) == Vector2(1, 2));
    const Vector4 v4(Vector3(1, 2, 3), 4.0f);
    EXPECT_TRUE(v4 == Vector4(1, 2, 3, 4));
    EXPECT_TRUE(static_cast<Vector3>(v4) == Vector3(1, 2, 3));
    EXPECT_TRUE(static_cast<Vector2>(v4) == Vector2(1, 2));
    EXPECT_TRUE(Vector4(Vector2(1, 2)) == Vector4(1, 2, 0, 0));
}

TEST(Vector3, TextHasTwoDecimalsRoundedHalfAwayFromZero) {
    // 2.005f is 2.00500011…; 0.125 and -0.375 are exact ties.
    EXPECT_EQ(Vector3(1, 2.005f, -3.5f).ToString(), "(1.00, 2.01, -3.50)");
    // The tie at 0.125 separates the rules: rounding half to even would print 0.12.
    EXPECT_EQ(Vector2(0.125f, -0.375f).ToString(), "(0.13, -0.38)");
    // Large values are written out without an exponent, and negative zero keeps its sign.
    EXPECT_EQ(Vector3(2.675f, 1e9f, -0.0f).ToString(),
              "(2.67, 1000000000.00, -0.00)");  // 2.675f is 2.67499995…
    EXPECT_EQ(Vector3(std::nanf(""), platform::Scalar::Infinity, platform::Scalar::NegativeInfinity).ToString(),
              "(NaN, Infinity, -Infinity)");
    EXPECT_EQ(Vector4(1, 2, 3, 4).ToString(), "(1.00, 2.00, 3.00, 4.00)");
    // Capturing has to start before the vector is streamed, and fetching the text ends it.
    testing::internal::CaptureStdout();
    std::cout << Vector3::up();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "(0.00, 1.00, 0.00)");
}

TEST(Vector4, ProjectAndDot) {
    EXPECT_EQ(Vector4::Dot({1, 2, 3, 4}, {1, 1, 1, 1}), 10.0f);
    // The dot product is 8 and the squared length 4, so the factor 2 times the axis gives 4 in the
    // last component.
    EXPECT_TRUE(Vector4::Project({1, 2, 3, 4}, {0, 0, 0, 2}) == Vector4(0, 0, 0, 4));
    EXPECT_TRUE(Vector4::Project({1, 2, 3, 4}, Vector4::zero()) == Vector4::zero());
}

}  // namespace
