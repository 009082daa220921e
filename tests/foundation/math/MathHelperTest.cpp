/*
 * Checks the MathHelper functions: decimal rounding, tolerance compares, range mapping and
 * wrapping, spring steps, half-life smoothing, the quadratic solver and the NaN reports. Most
 * tests walk a table of inputs and exact results, and use a tolerance only where rounding noise is
 * expected. Forms that read the frame time, draw random numbers or write to the log run under the
 * engine harness. The float, double and int overloads follow different rules for ties and bad
 * input, so the literal type in a call decides which rule is tested.
 */
#include "foundation/math/MathHelper.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include "platform/core/Errors.h"
#include "platform/core/Time.h"
#include "tests/support/EngineHarness.h"

using platform::Quaternion;
using platform::Vector2;
using platform::Vector3;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// Compares unequal to everything, itself included, so NaN results are checked with std::isnan.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(MathHelper, ConstantsAndExponentTable) {
    EXPECT_EQ(MathHelper::TAU, 6.2831855f);
    // Comparing the bits pins the exact float, where EXPECT_FLOAT_EQ would let a few neighbouring
    // values pass.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(MathHelper::_halfToPowerGradient), 0xBF2F694Fu);
    EXPECT_FLOAT_EQ(MathHelper::_halfToPowerGradient, -0.6852006f);
    // Entry k holds ten to the power k and its reciprocal, which the float rounding multiplies by.
    const float decimals[10][2] = {{1, 1},        {10, 0.1f},    {100, 0.01f},  {1e3f, 0.001f},
                                   {1e4f, 1e-4f}, {1e5f, 1e-5f}, {1e6f, 1e-6f}, {1e7f, 1e-7f},
                                   {1e8f, 1e-8f}, {1e9f, 1e-9f}};
    for (std::size_t k = 0; k < 10; ++k) {
        EXPECT_EQ(MathHelper::_exponents[k]._exp, decimals[k][0]) << k;
        EXPECT_EQ(MathHelper::_exponents[k]._rec, decimals[k][1]) << k;
    }
}

TEST(MathHelper, FloatRoundingGoesHalfAwayFromZero) {
    struct Case {
        float n;
        int places;
        float expected;
    };
    // 1.234 at one place scales to 12.34, rounds to 12 and is multiplied by 0.1f; -1.25 scales to
    // -12.5 and goes away from zero to -13. The expected values are written as the same products,
    // since 12 * 0.1f need not equal the literal 1.2f.
    for (const Case& c : {Case{2.5f, 0, 3.0f}, Case{-2.5f, 0, -3.0f}, Case{0.0f, 3, 0.0f},
                          Case{1.234f, 1, 12 * 0.1f}, Case{-1.25f, 1, -13 * 0.1f}, Case{0.49f, 0, 0.0f},
                          Case{-0.49f, 0, 0.0f}, Case{1.0f, 9, 1000000000 * 1e-9f}}) {
        EXPECT_EQ(MathHelper::RoundToPrecision(c.n, c.places), c.expected) << c.n << " at " << c.places;
    }
    EXPECT_EQ(MathHelper::RoundVector3ToPrecision({2.5f, -2.5f, 1.234f}, 1), Vector3(2.5f, -2.5f, 12 * 0.1f));
}

TEST(MathHelper, FloatRoundingOutOfTheIntRangeSaturates) {
    // The scaled value no longer fits 32 bits: the conversion saturates instead of overflowing.
    EXPECT_EQ(MathHelper::RoundToPrecision(1e10f, 0), static_cast<float>(INT_MAX));
    EXPECT_EQ(MathHelper::RoundToPrecision(-1e10f, 0), static_cast<float>(INT_MIN));
    // 3 at nine places scales to 3000000000, above INT_MAX, so the result is about 2.147 and not
    // 3.
    EXPECT_EQ(MathHelper::RoundToPrecision(3.0f, 9), static_cast<float>(INT_MAX) * 1e-9f);
    EXPECT_EQ(MathHelper::RoundToPrecision(kInf, 2), static_cast<float>(INT_MAX) * 0.01f);
    // NaN converts to 0 instead of saturating.
    EXPECT_EQ(MathHelper::RoundToPrecision(kNaN, 2), 0.0f);
}

TEST(MathHelper, RoundingRefusesPlacesOutsideItsTable) {
    // The table has ten entries, so 0 to 9 are the valid places. A zero vector is refused as well,
    // whatever its components.
    for (int places : {-1, 10, INT_MAX}) {
        EXPECT_THROW(MathHelper::RoundToPrecision(1.0f, places), platform::IndexOutOfRangeError) << places;
        EXPECT_THROW(MathHelper::RoundVector3ToPrecision({}, places), platform::IndexOutOfRangeError)
            << places;
    }
    // The literal 1.0 picks the double overload, which takes 0 to 15 places and reports a bad
    // count with another error type.
    for (int places : {-1, 16}) {
        EXPECT_THROW(MathHelper::RoundToPrecision(1.0, places), platform::ArgumentOutOfRangeError) << places;
    }
}

TEST(MathHelper, DoubleRoundingGoesToTheEvenDigit) {
    struct Case {
        double n;
        int places;
        double expected;
    };
    // Ties go to the even digit: 0.125 scales to 12.5 and gives 0.12, while 0.375 scales to 37.5
    // and gives 0.38. Doubles near 1e17 lie 16 apart and have no decimals to round, so the last
    // value comes back unchanged.
    for (const Case& c : {Case{2.5, 0, 2.0}, Case{3.5, 0, 4.0}, Case{-2.5, 0, -2.0}, Case{-3.5, 0, -4.0},
                          Case{0.125, 2, 0.12}, Case{0.375, 2, 0.38}, Case{2.6, 0, 3.0}, Case{1.0, 15, 1.0},
                          Case{1e17 + 2, 3, 1e17 + 2}}) {
        EXPECT_EQ(MathHelper::RoundToPrecision(c.n, c.places), c.expected) << c.n << " at " << c.places;
    }
    EXPECT_TRUE(std::isnan(MathHelper::RoundToPrecision(std::nan(""), 2)));
}

TEST(MathHelper, ApproxEqualsIncludesTheTolerance) {
    EXPECT_TRUE(MathHelper::ApproxEquals(1.0f, 1.5f, 0.5f));
    EXPECT_FALSE(MathHelper::ApproxEquals(1.0f, 1.5f, 0.25f));
    // Vectors compare by distance: (3, 4) is 5 away. At 4.5 the check fails although each
    // component alone differs by less.
    EXPECT_TRUE(MathHelper::ApproxEquals(Vector2(0, 0), Vector2(3, 4), 5.0f));
    EXPECT_FALSE(MathHelper::ApproxEquals(Vector2(0, 0), Vector2(3, 4), 4.5f));
    EXPECT_TRUE(MathHelper::ApproxEquals(Vector3(1, 2, 3), Vector3(1, 2, 5), 2.0f));
    EXPECT_FALSE(MathHelper::ApproxEquals(Vector3(1, 2, 3), Vector3(1, 2, 5), 1.5f));
}

TEST(MathHelper, LerpMapsBetweenRangesWithoutClamping) {
    // The arguments are two points and then the input: 0 maps to 0 and 10 to 100, so 20 runs on
    // past the end to 200.
    EXPECT_EQ(MathHelper::Lerp(0.0f, 0.0f, 10.0f, 100.0f, 20.0f), 200.0f);
    EXPECT_EQ(MathHelper::Lerp(0.0f, 0.0f, 10.0f, 100.0f, -5.0f), -50.0f);
    EXPECT_EQ(MathHelper::Lerp(500.0f, 10.0f, 1000.0f, 20.0f, 1000.0f), 20.0f);
    EXPECT_EQ(MathHelper::Lerp(0.0, 0.0, 10.0, 100.0, 20.0), 200.0);
    EXPECT_EQ(MathHelper::LerpVector2(0, Vector2(0, 10), 2, Vector2(4, 0), 4), Vector2(8, -10));
    EXPECT_EQ(MathHelper::LerpVector3(0, Vector3(0, 10, 1), 2, Vector3(4, 0, 1), 1), Vector3(2, 5, 1));
    // Both input ends are 1, so the division by a zero width gives infinity and no error.
    EXPECT_TRUE(std::isinf(MathHelper::Lerp(1.0f, 0.0f, 1.0f, 1.0f, 2.0f)));
    EXPECT_EQ(MathHelper::Square(-3.0f), 9.0f);
}

TEST(MathHelper, WrapIntoHalfOpenRanges) {
    struct Case {
        float val, min, max, expected;
    };
    // The upper end belongs to the next round, so 10 in 0 to 10 gives 0; -11 needs two rounds up
    // to reach 9.
    for (const Case& c : {Case{-1, 0, 10, 9}, Case{10, 0, 10, 0}, Case{25, 0, 10, 5}, Case{-11, 0, 10, 9},
                          Case{3, 2, 4, 3}, Case{1, 2, 4, 3}, Case{-2.5f, -2, 2, 1.5f}}) {
        EXPECT_EQ(MathHelper::Wrap(c.val, c.min, c.max), c.expected) << c.val;
        // Doubling turns the halves into whole numbers for the int overload: -2.5 in -2 to 2
        // becomes -5 in -4 to 4, which wraps to 3, twice 1.5.
        EXPECT_EQ(MathHelper::Wrap(static_cast<int>(c.val * 2), static_cast<int>(c.min * 2),
                                   static_cast<int>(c.max * 2)),
                  static_cast<int>(c.expected * 2))
            << c.val;
    }
    EXPECT_EQ(MathHelper::Wrap(-11, 0, 10), 9);
    EXPECT_EQ(MathHelper::Wrap01(1.25f), 0.25f);
    EXPECT_EQ(MathHelper::Wrap01(-0.25f), 0.75f);
    // An empty float range gives NaN, whereas the int form throws.
    EXPECT_TRUE(std::isnan(MathHelper::Wrap(1.0f, 2.0f, 2.0f)));
}

TEST(MathHelper, IntWrapHandlesTheWholeIntRange) {
    // The distance from -1 to INT_MAX is 2147483648, one more than an int holds, so the sum needs
    // wider arithmetic. Its remainder by 11 is 2, which makes the result 1.
    EXPECT_EQ(MathHelper::Wrap(INT_MAX, -1, 10), static_cast<int>((2147483648LL % 11) - 1));
    EXPECT_EQ(MathHelper::Wrap(INT_MIN, 0, INT_MAX), INT_MAX - 1);
    EXPECT_EQ(MathHelper::Wrap(5, INT_MIN, INT_MAX), 5);
    // INT_MAX is the open end here, so it wraps round to the lower end.
    EXPECT_EQ(MathHelper::Wrap(INT_MAX, INT_MIN, INT_MAX), INT_MIN);
}

TEST(MathHelper, IntWrapRefusesAnEmptyRange) {
    // A try block is used instead of EXPECT_THROW because the name of the refused parameter is
    // checked as well.
    try {
        MathHelper::Wrap(3, 7, 7);
        FAIL() << "no error";
    } catch (const platform::ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.ParamName(), "openMax");
    }
}

TEST(MathHelper, WrapAnglesIntoMinus180To180) {
    // The range includes -180 but not 180, so 180 and 540 both land on -180.
    EXPECT_EQ(MathHelper::WrapAngles({180, -180, 540}), Vector3(-180, -180, -180));
    EXPECT_EQ(MathHelper::WrapAngles({190, -190, 0}), Vector3(-170, 170, 0));
    EXPECT_EQ(MathHelper::WrapAngles({-540, 720, 179.5f}), Vector3(-180, 0, 179.5f));
}

TEST(MathHelper, RangeAndSideTests) {
    struct Case {
        float val, min, max;
        bool open, closed;
    };
    // Each range here is 0 to 1, so IsBetween01 can share the open-range column: both ends are
    // excluded. NaN lies in neither range.
    for (const Case& c :
         {Case{0.5f, 0, 1, true, true}, Case{0, 0, 1, false, true}, Case{1, 0, 1, false, true},
          Case{-0.1f, 0, 1, false, false}, Case{kNaN, 0, 1, false, false}}) {
        EXPECT_EQ(MathHelper::IsInOpenRange(c.val, c.min, c.max), c.open) << c.val;
        EXPECT_EQ(MathHelper::IsInClosedRange(c.val, c.min, c.max), c.closed) << c.val;
        EXPECT_EQ(MathHelper::IsBetween01(c.val), c.open) << c.val;
    }
    struct Sides {
        float a, b;
        bool same, opposite;
    };
    // Zero is on no side, so a pair with a zero in it is neither the same nor opposite.
    for (const Sides& c : {Sides{1, 2, true, false}, Sides{-1, -2, true, false}, Sides{-1, 2, false, true},
                           Sides{1, -2, false, true}, Sides{0, 1, false, false}, Sides{0, -1, false, false},
                           Sides{0, 0, false, false}}) {
        EXPECT_EQ(MathHelper::SameSideOfZero(c.a, c.b), c.same) << c.a << ", " << c.b;
        EXPECT_EQ(MathHelper::OppositeSidesOfZero(c.a, c.b), c.opposite) << c.a << ", " << c.b;
    }
}

TEST(MathHelper, StepSpringMovesAndReportsTheEnergyChange) {
    float pos = 1.0f;
    float vel = 0.0f;
    // The acceleration is -1, so the position moves by half of -1 * 0.1 * 0.1 to 0.995 and the
    // velocity becomes -0.1. The energy goes from 0.5 to 0.4950125 + 0.005, a gain of 0.0000125.
    // Being a difference of nearly equal floats, it is checked with an absolute tolerance.
    const float change = MathHelper::StepSpring(pos, vel, 1.0f, 0.0f, 0.0f, 1.0f, 0.1f);
    EXPECT_FLOAT_EQ(pos, 0.995f);
    EXPECT_FLOAT_EQ(vel, -0.1f);
    EXPECT_NEAR(change, 0.0000125f, 5e-7f);

    // A constant external force with damping: acc = (2 - 0 - 0) / 2 = 1.
    pos = 0.0f;
    vel = 0.0f;
    // Position and velocity start at 0, so spring and damping add nothing in this step.
    MathHelper::StepSpring(pos, vel, 4.0f, 3.0f, 2.0f, 2.0f, 0.5f);
    EXPECT_EQ(pos, 0.125f);
    EXPECT_EQ(vel, 0.5f);
}

TEST(MathHelper, HalfLifeSmoothing) {
    // With two arguments the result is the share covered, 1 - 0.5^(time / half-life): two
    // half-lives give 0.75. A half-life of 0 covers everything, and negative time is not clamped,
    // as 1 - 2 = -1 shows.
    EXPECT_EQ(MathHelper::LambdaDecay(0.5f, 0.5f), 0.5f);
    EXPECT_EQ(MathHelper::LambdaDecay(2.0f, 0.0f), 0.0f);
    EXPECT_EQ(MathHelper::LambdaDecay(0.0f, 0.3f), 1.0f);
    EXPECT_EQ(MathHelper::LambdaDecay(1.0f, 2.0f), 0.75f);
    EXPECT_EQ(MathHelper::LambdaDecay(1.0f, -1.0f), -1.0f);
    // With three arguments the first is a value that decays: 8 halves to 4 after one half-life.
    EXPECT_EQ(MathHelper::LambdaDecay(8.0f, 1.0f, 1.0f), 4.0f);

    struct Case {
        float lambda, dt, expected;
    };
    // A half-life of zero or less jumps to the target, and a time step of zero or less stays at
    // the start. Two half-lives cover three quarters of the way, 7.5 of 10.
    for (const Case& c :
         {Case{1, 1, 5}, Case{0, 1, 10}, Case{-1, 1, 10}, Case{1, 0, 0}, Case{1, -1, 0}, Case{1, 2, 7.5f}}) {
        EXPECT_EQ(MathHelper::LambdaApproach(0.0f, 10.0f, c.lambda, c.dt), c.expected)
            << c.lambda << ", " << c.dt;
        // The second component runs the opposite way, from 10 to 0, so it must mirror the expected
        // value.
        EXPECT_EQ(MathHelper::LambdaApproach(Vector2(0, 10), Vector2(10, 0), c.lambda, c.dt),
                  Vector2(c.expected, 10 - c.expected));
        EXPECT_EQ(MathHelper::LambdaApproach(Vector3(0, 10, 4), Vector3(10, 0, 4), c.lambda, c.dt),
                  Vector3(c.expected, 10 - c.expected, 4));
    }
    // Splitting the time into frames lands on the same value.
    float split = 0.0f;
    // Each quarter step leaves 0.5^0.25 of the gap, and four of them leave exactly half.
    for (int i = 0; i < 4; ++i)
        split = MathHelper::LambdaApproach(split, 10.0f, 1.0f, 0.25f);
    EXPECT_NEAR(split, 5.0f, 1e-5f);
}

TEST(MathHelper, QuaternionHalfLifeInterpolatesTheWholeRotation) {
    const Quaternion from = Quaternion::identity();
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(MathHelper::LambdaApproach(from, to, 0.0f, 1.0f) == to);
    EXPECT_TRUE(MathHelper::LambdaApproach(from, to, 1.0f, 0.0f) == from);
    EXPECT_TRUE(MathHelper::LambdaApproach(from, to, 1.0f, 1.0f) == Quaternion::Lerp(from, to, 0.5f));
    // At the halfway point the interpolation must land on half the turn, a yaw of 45 degrees.
    EXPECT_TRUE(MathHelper::LambdaApproach(from, to, 1.0f, 1.0f) == Quaternion::Euler(0, 45, 0));
}

TEST(MathHelper, FormsWithoutATimeStepUseTheFrameTime) {
    kelmo::test::EngineHarness h;
    h.Step(2);
    const float dt = platform::Time::deltaTime();
    // With a zero time step both sides of each comparison would just return the start value and
    // prove nothing.
    ASSERT_GT(dt, 0.0f);
    EXPECT_EQ(MathHelper::LambdaApproach(0.0f, 10.0f, 0.1f),
              MathHelper::LambdaApproach(0.0f, 10.0f, 0.1f, dt));
    EXPECT_EQ(MathHelper::LambdaApproach(Vector2(0, 1), Vector2(1, 0), 0.1f),
              MathHelper::LambdaApproach(Vector2(0, 1), Vector2(1, 0), 0.1f, dt));
    EXPECT_EQ(MathHelper::LambdaApproach(Vector3(0, 1, 2), Vector3(1, 0, 0), 0.1f),
              MathHelper::LambdaApproach(Vector3(0, 1, 2), Vector3(1, 0, 0), 0.1f, dt));
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(MathHelper::LambdaApproach(Quaternion::identity(), to, 0.1f) ==
                MathHelper::LambdaApproach(Quaternion::identity(), to, 0.1f, dt));
    EXPECT_EQ(MathHelper::EaseTowards(0.0f, 10.0f, 0.5f), MathHelper::EaseTowards(0.0f, 10.0f, 0.5f, dt));
    float value = 0.0f;
    // Wrapping the variable in std::ref picks the overload that writes the result back into it.
    MathHelper::EaseTowards(std::ref(value), 10.0f, 0.5f);
    EXPECT_EQ(value, MathHelper::EaseTowards(0.0f, 10.0f, 0.5f, dt));
}

TEST(MathHelper, EaseTowardsIsLinearAndUnclamped) {
    // The step is the gap times 0.6852006 times time over half-life, so 10 gives 6.852006. Twice
    // the time gives twice the step, which overshoots the target, and a half-life of 0 divides by
    // zero.
    EXPECT_FLOAT_EQ(MathHelper::EaseTowards(0.0f, 10.0f, 1.0f, 1.0f), 6.852006f);
    EXPECT_FLOAT_EQ(MathHelper::EaseTowards(0.0f, 10.0f, 1.0f, 2.0f), 13.704012f);
    EXPECT_EQ(MathHelper::EaseTowards(4.0f, 10.0f, 1.0f, 0.0f), 4.0f);
    EXPECT_TRUE(std::isinf(MathHelper::EaseTowards(0.0f, 10.0f, 0.0f, 1.0f)));
    float value = 0.0f;
    MathHelper::EaseTowards(std::ref(value), 10.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(value, 6.852006f);
}

TEST(MathHelper, SolveQuadraticGivesRealRootsInOrder) {
    struct Case {
        float a, b, c;
        bool solved;
        float r1, r2;
    };
    // The root with the subtracted square root comes first, so a negative leading factor swaps the
    // order: -1, 3, -2 gives 2 and then 1. A leading factor of 0 counts as unsolved even though x
    // + 1 = 0 has a root.
    for (const Case& c :
         {Case{1, -3, 2, true, 1, 2}, Case{0, 1, 1, false, 0, 0}, Case{1, 0, 1, false, 0, 0},
          Case{1, -2, 1, true, 1, 1}, Case{-1, 3, -2, true, 2, 1}, Case{2, 0, -8, true, -2, 2}}) {
        // A start value that is no expected root shows that a failed call still writes both
        // outputs, setting them to 0.
        float r1 = 99.0f;
        float r2 = 99.0f;
        EXPECT_EQ(MathHelper::SolveQuadratic(c.a, c.b, c.c, r1, r2), c.solved)
            << c.a << " " << c.b << " " << c.c;
        EXPECT_EQ(r1, c.r1);
        EXPECT_EQ(r2, c.r2);
    }
}

TEST(MathHelper, RandomOnUnitCircleLiesOnTheCircleInThePlane) {
    kelmo::test::EngineHarness h;
    // The points are random, so many samples are checked for what must hold for each of them.
    for (int i = 0; i < 200; ++i) {
        const Vector3 p = MathHelper::RandomOnUnitCircle();
        EXPECT_EQ(p.z, 0.0f);
        EXPECT_NEAR(p.magnitude(), 1.0f, 1e-6f);
    }
}

TEST(MathHelper, CheckNanReportsNonFiniteValues) {
    kelmo::test::EngineHarness h;
    MathHelper::CheckNan(1.0f, "fine");
    MathHelper::CheckNan(Vector3(1, 2, 3), "fine");
    EXPECT_EQ(h.log().Count(platform::LogType::Error), 0u);

    // Infinity is reported too, under the same "NaN" prefix.
    MathHelper::CheckNan(kInf, "speed");
    // Ends the test if the count is wrong, before the entries are indexed.
    ASSERT_EQ(h.log().entries().size(), 1u);
    EXPECT_EQ(h.log().entries()[0].message, "NaN: speed");
    EXPECT_EQ(h.log().entries()[0].type, platform::LogType::Error);

    h.log().Clear();
    // A vector gives one message for each bad component, in order; the finite y is passed over.
    MathHelper::CheckNan(Vector3(kNaN, 0, -kInf), "pos");
    ASSERT_EQ(h.log().entries().size(), 2u) << h.log().Dump();
    EXPECT_EQ(h.log().entries()[0].message, "NaN: vec.x: pos");
    EXPECT_EQ(h.log().entries()[1].message, "NaN: vec.z: pos");

    h.log().Clear();
    // Without a label the message ends after the colon and space.
    MathHelper::CheckNan(Vector2(0, kNaN));
    ASSERT_EQ(h.log().entries().size(), 1u);
    EXPECT_EQ(h.log().entries()[0].message, "NaN: vec.y: ");
}

}  // namespace
