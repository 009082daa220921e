/*
 * Pins the scalar maths helpers at the inputs where a simple implementation goes wrong: ties in
 * rounding, values too large for an int, NaN, negative zero, equal bounds and angles that cross
 * 360. Most tests are tables of inputs with results worked out by hand, and the helpers are plain
 * function calls with no shared state. The exception is smoothing, where the caller keeps the
 * velocity and passes it back in on every step.
 */
#include "platform/math/Scalar.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "platform/core/Errors.h"

using platform::Scalar;

namespace {

TEST(Scalar, ConstantsAreFloatValues) {
    EXPECT_EQ(Scalar::Epsilon, 1.401298e-45f);
    EXPECT_GT(Scalar::Epsilon, 0.0f);
    // Half of the smallest subnormal lies midway between 0 and that value, and ties go to the even
    // one, which is 0. These checks need subnormals enabled; flushing them to zero would break
    // them.
    EXPECT_EQ(Scalar::Epsilon / 2.0f, 0.0f);  // nothing smaller is representable
    EXPECT_EQ(Scalar::PI, 3.1415927f);
    EXPECT_EQ(Scalar::Deg2Rad, 0.017453292f);
    EXPECT_EQ(Scalar::Rad2Deg, 57.29578f);
    EXPECT_TRUE(std::isinf(Scalar::Infinity) && Scalar::Infinity > 0.0f);
    EXPECT_TRUE(std::isinf(Scalar::NegativeInfinity) && Scalar::NegativeInfinity < 0.0f);
}

TEST(Scalar, RoundGoesHalfToEven) {
    struct Case {
        float in;
        float out;
    };
    // Adding 0.5 and taking the floor would fail several rows. For 0.49999997 the sum rounds up to
    // 1, and for 8388609, where floats are a whole unit apart, it rounds to 8388610.
    for (const Case c : {Case{0.5f, 0.0f},
                         {1.5f, 2.0f},
                         {2.5f, 2.0f},
                         {3.5f, 4.0f},
                         {-0.5f, 0.0f},
                         {-1.5f, -2.0f},
                         {-2.5f, -2.0f},
                         {2.4999998f, 2.0f},
                         {2.5000002f, 3.0f},
                         {0.49999997f, 0.0f},
                         {8388609.0f, 8388609.0f},
                         {-7.6f, -8.0f}}) {
        EXPECT_EQ(Scalar::Round(c.in), c.out) << c.in;
        EXPECT_EQ(Scalar::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
    }
}

TEST(Scalar, IntegerConversionsSaturateInsteadOfOverflowing) {
    EXPECT_EQ(Scalar::FloorToInt(-0.5f), -1);
    // The ceiling is negative zero as a float and must become a plain 0.
    EXPECT_EQ(Scalar::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Scalar::CeilToInt(1.0001f), 2);
    // Converting a float outside the range of int is undefined in C++, so the value has to be
    // limited before the cast. 3e9 is above the maximum of 2147483647.
    EXPECT_EQ(Scalar::FloorToInt(3e9f), INT_MAX);
    EXPECT_EQ(Scalar::CeilToInt(-3e9f), INT_MIN);
    EXPECT_EQ(Scalar::RoundToInt(Scalar::Infinity), INT_MAX);
    EXPECT_EQ(Scalar::RoundToInt(Scalar::NegativeInfinity), INT_MIN);
    // NaN fails ordinary range comparisons, so it needs a rule of its own: it gives 0.
    EXPECT_EQ(Scalar::RoundToInt(std::nanf("")), 0);
    EXPECT_EQ(Scalar::FloorToInt(-2147483648.0f), INT_MIN);
    // Truncation goes towards zero, where the floor would give -3.
    EXPECT_EQ(Scalar::TruncateToInt(-2.9f), -2);
    EXPECT_EQ(Scalar::TruncateToInt(2.9f), 2);
    // This is 2 to the 31st, one more than INT_MAX. INT_MAX itself has no exact float, so a limit
    // compared in float rounds up to this very value.
    EXPECT_EQ(Scalar::TruncateToInt(2147483648.0f), INT_MAX);
    EXPECT_EQ(Scalar::TruncateToInt(-3e9f), INT_MIN);
    EXPECT_EQ(Scalar::TruncateToInt(std::nanf("")), 0);
}

TEST(Scalar, SignOfZeroIsPositive) {
    EXPECT_EQ(Scalar::Sign(0.0f), 1.0f);
    // Negative zero compares equal to zero, so it takes the positive branch as well.
    EXPECT_EQ(Scalar::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Scalar::Sign(-1e-30f), -1.0f);
    EXPECT_EQ(Scalar::Sign(7.0f), 1.0f);
}

TEST(Scalar, AbsOfSmallestIntThrowsOverflow) {
    EXPECT_EQ(Scalar::Abs(-5), 5);
    EXPECT_EQ(Scalar::Abs(-2.5f), 2.5f);
    // The positive counterpart, 2147483648, does not fit in an int, so the call throws rather than
    // overflow.
    EXPECT_THROW(Scalar::Abs(INT_MIN), platform::OverflowError);
}

TEST(Scalar, InterpolationClampsOnlyWhereNamed) {
    EXPECT_EQ(Scalar::Lerp(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_EQ(Scalar::Lerp(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_EQ(Scalar::LerpUnclamped(0.0f, 10.0f, 1.5f), 15.0f);
    EXPECT_EQ(Scalar::LerpFraction(10.0f, 20.0f, 15.0f), 0.5f);
    EXPECT_EQ(Scalar::LerpFraction(10.0f, 20.0f, 30.0f), 1.0f);
    // Equal bounds leave a width of 0 to divide by; the fraction is defined as 0.
    EXPECT_EQ(Scalar::LerpFraction(5.0f, 5.0f, 7.0f), 0.0f);
    EXPECT_EQ(Scalar::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    EXPECT_EQ(Scalar::SmoothStep(0.0f, 10.0f, 2.0f), 10.0f);
    // The curve is 3t² - 2t³: 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(Scalar::SmoothStep(0.0f, 1.0f, 0.25f), 0.15625f, 1e-6f);
}

TEST(Scalar, AnglesWrapTheShortWayRound) {
    struct Case {
        float current;
        float target;
        float delta;
    };
    // Differences lie in (-180, 180], so a half turn is reported as +180 from either side. From
    // 350 to 10 is +20, not -340.
    for (const Case c : {Case{0.0f, 90.0f, 90.0f},
                         {350.0f, 10.0f, 20.0f},
                         {10.0f, 350.0f, -20.0f},
                         {0.0f, 180.0f, 180.0f},
                         {0.0f, -180.0f, 180.0f},
                         {0.0f, 540.0f, 180.0f},
                         {720.0f, 0.0f, 0.0f},
                         {-30.0f, 30.0f, 60.0f}}) {
        EXPECT_FLOAT_EQ(Scalar::AngleDifference(c.current, c.target), c.delta) << c.current << " → " << c.target;
    }
    // The result is not wrapped: 350 plus half of 20 gives 360, not 0.
    EXPECT_FLOAT_EQ(Scalar::LerpDegrees(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Scalar::MoveTowardsDegrees(350.0f, 10.0f, 5.0f), 355.0f);
    EXPECT_EQ(Scalar::MoveTowardsDegrees(350.0f, 10.0f, 50.0f), 10.0f);  // lands on the target itself
}

TEST(Scalar, RepeatAndPingPong) {
    struct Case {
        float t;
        float repeat3;
        float pingPong3;
    };
    // For length 3, Repeat jumps back to 0 on reaching 3, while Bounce touches 3 and turns round,
    // with a period of 6. So 4 gives 1 and 2, and -1 counts back from the end to give 2 and 1.
    for (const Case c : {Case{0.0f, 0.0f, 0.0f},
                         {1.0f, 1.0f, 1.0f},
                         {3.0f, 0.0f, 3.0f},
                         {4.0f, 1.0f, 2.0f},
                         {-1.0f, 2.0f, 1.0f},
                         {7.5f, 1.5f, 1.5f},
                         {6.0f, 0.0f, 0.0f}}) {
        EXPECT_FLOAT_EQ(Scalar::Repeat(c.t, 3.0f), c.repeat3) << c.t;
        EXPECT_FLOAT_EQ(Scalar::Bounce(c.t, 3.0f), c.pingPong3) << c.t;
    }
}

TEST(Scalar, MoveTowardsLandsExactlyAndNeverOvershoots) {
    EXPECT_EQ(Scalar::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(Scalar::MoveTowards(0.0f, 10.0f, 30.0f), 10.0f);
    // The step is a distance; the direction comes from the target.
    EXPECT_EQ(Scalar::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_EQ(Scalar::MoveTowards(0.0f, 10.0f, -3.0f), -3.0f);  // a negative step moves away
}

TEST(Scalar, ApproximatelyScalesWithMagnitude) {
    EXPECT_TRUE(Scalar::NearlyEqual(1.0f, 1.0f + 5e-7f));
    EXPECT_FALSE(Scalar::NearlyEqual(1.0f, 1.00001f));
    // The allowed gap grows with the values: 0.5 at a million is the same ratio as 5e-7 at 1.
    EXPECT_TRUE(Scalar::NearlyEqual(1e6f, 1e6f + 0.5f));
    // Next to zero a relative gap shrinks to almost nothing, so even 1e-30 is too far, while a few
    // multiples of Epsilon still pass.
    EXPECT_FALSE(Scalar::NearlyEqual(0.0f, 1e-30f));
    EXPECT_TRUE(Scalar::NearlyEqual(0.0f, Scalar::Epsilon));
}

TEST(Scalar, SmoothDampReachesTheTargetWithoutOvershoot) {
    float value = 0.0f;
    // SmoothApproach reads and updates this, so it must live across the whole loop. Resetting it
    // each frame would restart the motion from rest.
    float velocity = 0.0f;
    float previous = value;
    // 240 frames of 1/60 second make 4 seconds, eight times the smoothing time, which is ample to
    // settle.
    for (int frame = 0; frame < 240; ++frame) {
        value = Scalar::SmoothApproach(value, 10.0f, velocity, 0.5f, Scalar::Infinity, 1.0f / 60.0f);
        // ASSERT ends the test at the first bad frame instead of reporting up to 240 of them.
        ASSERT_LE(value, 10.0f);
        ASSERT_GE(value, previous);
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    EXPECT_NEAR(velocity, 0.0f, 1e-2f);

    // The speed limit holds.
    value = 0.0f;
    // Clears the speed left from the first run so that the limit is tested from rest.
    velocity = 0.0f;
    value = Scalar::SmoothApproach(value, 100.0f, velocity, 0.1f, 2.0f, 0.1f);
    // At most 2 units per second for 0.1 seconds is 0.2, however far away the target is.
    EXPECT_LE(value, 0.2f + 1e-4f);
}

TEST(Scalar, PowersOfTwo) {
    struct Case {
        int value;
        bool isPower;
        int next;
        int closest;
    };
    // Zero and negative values give 0. Ties go up: 6 is as far from 4 as from 8 and yields 8,
    // while 5 yields 4. Above 1 << 30 the next power would not fit in an int, so it is reported as
    // 0 and the nearest stays at 1 << 30.
    for (const Case c : {Case{0, false, 0, 0},
                         {-4, false, 0, 0},
                         {1, true, 1, 1},
                         {2, true, 2, 2},
                         {3, false, 4, 4},
                         {5, false, 8, 4},
                         {6, false, 8, 8},
                         {1000, false, 1024, 1024},
                         {1 << 30, true, 1 << 30, 1 << 30},
                         {(1 << 30) + 1, false, 0, 1 << 30},
                         {INT_MAX, false, 0, 1 << 30}}) {
        EXPECT_EQ(Scalar::IsPowerOfTwo(c.value), c.isPower) << c.value;
        EXPECT_EQ(Scalar::NextPowerOfTwo(c.value), c.next) << c.value;
        EXPECT_EQ(Scalar::NearestPowerOfTwo(c.value), c.closest) << c.value;
    }
}

TEST(Scalar, GammaKeepsSignAndPassesValuesBeyondTheRange) {
    EXPECT_FLOAT_EQ(Scalar::Gamma(0.25f, 1.0f, 0.5f), 0.5f);
    // The curve is applied to the magnitude and the sign put back, since a fractional power of a
    // negative number is NaN.
    EXPECT_FLOAT_EQ(Scalar::Gamma(-0.25f, 1.0f, 0.5f), -0.5f);
    // The value is scaled to the maximum first: (2 / 4)² * 4 = 1.
    EXPECT_FLOAT_EQ(Scalar::Gamma(2.0f, 4.0f, 2.0f), 1.0f);
    // A magnitude above the maximum is returned as it is, without the curve.
    EXPECT_EQ(Scalar::Gamma(5.0f, 4.0f, 2.0f), 5.0f);
    EXPECT_EQ(Scalar::Gamma(-5.0f, 4.0f, 2.0f), -5.0f);
}

TEST(Scalar, LogarithmsAndPowers) {
    // The value comes first and the base second.
    EXPECT_FLOAT_EQ(Scalar::Log(8.0f, 2.0f), 3.0f);
    EXPECT_FLOAT_EQ(Scalar::Log10(1000.0f), 3.0f);
    EXPECT_FLOAT_EQ(Scalar::Pow(2.0f, 10.0f), 1024.0f);
    // The arguments are y, then x. Both signs are needed to find the quadrant: the plain ratio -1
    // would give -45 degrees.
    EXPECT_FLOAT_EQ(Scalar::Atan2(1.0f, -1.0f) * Scalar::Rad2Deg, 135.0f);
}

}  // namespace
