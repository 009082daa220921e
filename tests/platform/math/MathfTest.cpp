/*
 * These tests pin the results of float and integer math helpers, mostly through tables of inputs
 * and expected outputs. The emphasis is on edges: ties in rounding, values too large for an int,
 * NaN, angles that cross a full turn, and empty ranges. Exact comparison is used where a function
 * must land on a given value, and a tolerance where rounding error is expected. The helpers are
 * static calls without state, except for smooth damping, whose velocity the caller carries from
 * one step to the next.
 */
#include "platform/math/Mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "platform/core/Errors.h"

using platform::Mathf;

namespace {

TEST(Mathf, ConstantsAreFloatValues) {
    EXPECT_EQ(Mathf::Epsilon, 1.401298e-45f);
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    EXPECT_EQ(Mathf::Epsilon / 2.0f, 0.0f);  // nothing smaller is representable
    EXPECT_EQ(Mathf::PI, 3.1415927f);
    EXPECT_EQ(Mathf::Deg2Rad, 0.017453292f);
    EXPECT_EQ(Mathf::Rad2Deg, 57.29578f);
    EXPECT_TRUE(std::isinf(Mathf::Infinity) && Mathf::Infinity > 0.0f);
    EXPECT_TRUE(std::isinf(Mathf::NegativeInfinity) && Mathf::NegativeInfinity < 0.0f);
}

TEST(Mathf, RoundGoesHalfToEven) {
    struct Case {
        float in;
        float out;
    };
    // Several inputs defeat the shortcut of adding 0.5 and taking the floor: 0.49999997 + 0.5
    // rounds up to 1 in float, and 8388609 + 0.5 cannot be held and becomes 8388610. The result
    // for -0.5 may carry a minus sign, since -0.0 compares equal to 0.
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
        EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
        EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
    }
}

// Converting an out-of-range float or NaN to int is undefined in C++, so the helpers have to test
// the range before the cast. NaN gives 0.
TEST(Mathf, IntegerConversionsSaturateInsteadOfOverflowing) {
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::CeilToInt(1.0001f), 2);
    EXPECT_EQ(Mathf::FloorToInt(3e9f), INT_MAX);
    EXPECT_EQ(Mathf::CeilToInt(-3e9f), INT_MIN);
    EXPECT_EQ(Mathf::RoundToInt(Mathf::Infinity), INT_MAX);
    EXPECT_EQ(Mathf::RoundToInt(Mathf::NegativeInfinity), INT_MIN);
    EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
    // -2^31 is exactly INT_MIN and in range, while 2^31 is one more than INT_MAX and saturates.
    // INT_MAX itself has no float form; the nearest float is 2^31.
    EXPECT_EQ(Mathf::FloorToInt(-2147483648.0f), INT_MIN);
    EXPECT_EQ(Mathf::TruncateToInt(-2.9f), -2);
    EXPECT_EQ(Mathf::TruncateToInt(2.9f), 2);
    EXPECT_EQ(Mathf::TruncateToInt(2147483648.0f), INT_MAX);
    EXPECT_EQ(Mathf::TruncateToInt(-3e9f), INT_MIN);
    EXPECT_EQ(Mathf::TruncateToInt(std::nanf("")), 0);
}

TEST(Mathf, SignOfZeroIsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
    EXPECT_EQ(Mathf::Sign(7.0f), 1.0f);
}

TEST(Mathf, AbsOfSmallestIntThrowsOverflow) {
    EXPECT_EQ(Mathf::Abs(-5), 5);
    EXPECT_EQ(Mathf::Abs(-2.5f), 2.5f);
    // The positive counterpart of INT_MIN is 2^31, which an int cannot hold, so the call throws
    // instead of returning a negative number.
    EXPECT_THROW(Mathf::Abs(INT_MIN), platform::OverflowError);
}

TEST(Mathf, InterpolationClampsOnlyWhereNamed) {
    EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, 1.5f), 15.0f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    // The range is empty, so there is no width to divide by; the answer is 0 even though the value
    // lies above both ends.
    EXPECT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 7.0f), 0.0f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 2.0f), 10.0f);
    // The curve is t * t * (3 - 2t): 0.0625 * 2.5 = 0.15625.
    EXPECT_NEAR(Mathf::SmoothStep(0.0f, 1.0f, 0.25f), 0.15625f, 1e-6f);
}

TEST(Mathf, AnglesWrapTheShortWayRound) {
    struct Case {
        float current;
        float target;
        float delta;
    };
    // Differences fall in the range above -180 up to and including 180, so half a turn is reported
    // as +180 in both directions: -180 and 540 both give 180.
    for (const Case c : {Case{0.0f, 90.0f, 90.0f},
                         {350.0f, 10.0f, 20.0f},
                         {10.0f, 350.0f, -20.0f},
                         {0.0f, 180.0f, 180.0f},
                         {0.0f, -180.0f, 180.0f},
                         {0.0f, 540.0f, 180.0f},
                         {720.0f, 0.0f, 0.0f},
                         {-30.0f, 30.0f, 60.0f}}) {
        EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.current, c.target), c.delta) << c.current << " → " << c.target;
    }
    // The result is the start plus part of the short way, 350 + 0.5 * 20, and is not wrapped back
    // to 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    // The remaining 20 degrees are less than the step, so the given target is returned as 10, not
    // as the equivalent 370.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 50.0f), 10.0f);  // lands on the target itself
}

TEST(Mathf, RepeatAndPingPong) {
    struct Case {
        float t;
        float repeat3;
        float pingPong3;
    };
    // Repeat stays below 3 and also wraps negatives upwards, so -1 becomes 2. PingPong has a
    // period of 6: 4 is one past the top and gives 2, and -1 acts like 5 and gives 1.
    for (const Case c : {Case{0.0f, 0.0f, 0.0f},
                         {1.0f, 1.0f, 1.0f},
                         {3.0f, 0.0f, 3.0f},
                         {4.0f, 1.0f, 2.0f},
                         {-1.0f, 2.0f, 1.0f},
                         {7.5f, 1.5f, 1.5f},
                         {6.0f, 0.0f, 0.0f}}) {
        EXPECT_FLOAT_EQ(Mathf::Repeat(c.t, 3.0f), c.repeat3) << c.t;
        EXPECT_FLOAT_EQ(Mathf::PingPong(c.t, 3.0f), c.pingPong3) << c.t;
    }
}

TEST(Mathf, MoveTowardsLandsExactlyAndNeverOvershoots) {
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 30.0f), 10.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, -3.0f), -3.0f);  // a negative step moves away
}

TEST(Mathf, ApproximatelyScalesWithMagnitude) {
    // The tolerance grows with the larger value: a difference of 5e-7 passes near 1, and 0.5
    // passes near a million. At zero only a tiny fixed allowance is left, wide enough for Epsilon
    // but not for 1e-30.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 5e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, Mathf::Epsilon));
}

TEST(Mathf, SmoothDampReachesTheTargetWithoutOvershoot) {
    float value = 0.0f;
    float velocity = 0.0f;
    float previous = value;
    // 240 steps of 1/60 second make 4 seconds, eight times the smoothing time of 0.5, which is
    // long enough to settle within the tolerances below.
    for (int frame = 0; frame < 240; ++frame) {
        // The velocity is both input and output. It must keep its value between frames, or each
        // step would start again from rest.
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.5f, Mathf::Infinity, 1.0f / 60.0f);
        ASSERT_LE(value, 10.0f);
        ASSERT_GE(value, previous);
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    EXPECT_NEAR(velocity, 0.0f, 1e-2f);

    // The speed limit holds.
    value = 0.0f;
    // Cleared so that what remains from the first run does not push the new one.
    velocity = 0.0f;
    value = Mathf::SmoothDamp(value, 100.0f, velocity, 0.1f, 2.0f, 0.1f);
    // A maximum speed of 2 over 0.1 seconds allows a move of at most 0.2, however far away the
    // target is.
    EXPECT_LE(value, 0.2f + 1e-4f);
}

TEST(Mathf, PowersOfTwo) {
    struct Case {
        int value;
        bool isPower;
        int next;
        int closest;
    };
    // Ties go to the larger power: 3 and 6 lie midway and give 4 and 8, while 5 is nearer to 4.
    // Above 2^30 the next power would be 2^31, which does not fit an int, so the result is 0, and
    // the closest stays at 2^30. Zero and negative input gives 0 for both.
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
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.value), c.isPower) << c.value;
        EXPECT_EQ(Mathf::NextPowerOfTwo(c.value), c.next) << c.value;
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.value), c.closest) << c.value;
    }
}

TEST(Mathf, GammaKeepsSignAndPassesValuesBeyondTheRange) {
    EXPECT_FLOAT_EQ(Mathf::Gamma(0.25f, 1.0f, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::Gamma(-0.25f, 1.0f, 0.5f), -0.5f);
    // The value is scaled by the maximum, raised to the exponent and scaled back: (2 / 4)^2 * 4 =
    // 1. Magnitudes above the maximum are returned as they came.
    EXPECT_FLOAT_EQ(Mathf::Gamma(2.0f, 4.0f, 2.0f), 1.0f);
    EXPECT_EQ(Mathf::Gamma(5.0f, 4.0f, 2.0f), 5.0f);
    EXPECT_EQ(Mathf::Gamma(-5.0f, 4.0f, 2.0f), -5.0f);
}

TEST(Mathf, LogarithmsAndPowers) {
    EXPECT_FLOAT_EQ(Mathf::Log(8.0f, 2.0f), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::Log10(1000.0f), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::Pow(2.0f, 10.0f), 1024.0f);
    // The arguments are y and then x. Working from the quotient alone would give -45 degrees,
    // because it loses the quadrant.
    EXPECT_FLOAT_EQ(Mathf::Atan2(1.0f, -1.0f) * Mathf::Rad2Deg, 135.0f);
}

}  // namespace
