/*
 * Checks the easing curves and what is built on them. CalculateTime turns a time and a duration
 * into a progress factor, Ease uses that factor to blend between two values, and Wave runs the
 * blend out and back once per cycle, scaled by a fade multiplier. Some curves overshoot the range
 * from 0 to 1: scalar and vector blends pass that on, while colours and rotations stop at the end
 * values. Unknown curves, NaN times and waves without a usable cycle have defined results too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "foundation/easing/Easing.h"

using E = Easing::EaseType;
using F = Easing::FadeType;
using platform::Color;
using platform::Quaternion;
using platform::Vector2;
using platform::Vector3;
using platform::Vector4;

namespace {
// Tolerance for results that go through float powers, roots and trigonometry; the exact cases use
// EXPECT_EQ instead.
constexpr float kEps = 1e-5f;
}

TEST(Easing, EveryCurveRunsFromZeroToOne) {
    // A second duration other than 1 shows that the curves work on t / d and not on the bare time.
    for (float d : {1.0f, 2.5f}) {
        // The curves are numbered 0 to 21 without gaps, which lets a cast from int reach each of
        // them.
        for (int e = 0; e <= 21; ++e) {
            const auto curve = static_cast<E>(e);
            EXPECT_NEAR(Easing::CalculateTime(curve, 0.0f, d), 0.0f, kEps) << "curve " << e << " d " << d;
            EXPECT_NEAR(Easing::CalculateTime(curve, d, d), 1.0f, kEps) << "curve " << e << " d " << d;
        }
    }
}

TEST(Easing, ExpoEndsAreExact) {
    EXPECT_EQ(Easing::CalculateTime(E::EaseInExpo, 0.0f, 2.0f), 0.0f) << "the formula alone gives 2^-10";
    // The same gap exists at this end: 1 - 2^-10 is just short of 1, so the end has to be returned
    // as an exact value.
    EXPECT_EQ(Easing::CalculateTime(E::EaseOutExpo, 2.0f, 2.0f), 1.0f);
    EXPECT_EQ(Easing::CalculateTime(E::EaseInOutExpo, 0.0f, 2.0f), 0.0f);
    EXPECT_EQ(Easing::CalculateTime(E::EaseInOutExpo, 2.0f, 2.0f), 1.0f);
    EXPECT_EQ(Easing::CalculateTime(E::EaseInElastic, 3.0f, 3.0f), 1.0f);
    EXPECT_EQ(Easing::CalculateTime(E::EaseOutElastic, 0.0f, 3.0f), 0.0f);
}

TEST(Easing, CurveValues) {
    struct Case {
        E curve;
        float t;
        float d;
        float expected;
    };
    // Most rows sit at half time, p = 0.5, where EaseIn gives 0.5 * 0.5 = 0.25 and EaseOut mirrors
    // it to 0.75. EaseInOut has two halves, so it is also tried at p = 0.25, 2 * 0.0625 = 0.125,
    // and at p = 0.75, 1 - 0.125 = 0.875. The in and out forms of Back and Bounce add up to 1 at
    // half time, for example 0.234375 + 0.765625.
    const Case cases[] = {
        {E::Linear, 1.0f, 4.0f, 0.25f},
        {E::EaseIn, 1.0f, 2.0f, 0.25f},
        {E::EaseOut, 1.0f, 2.0f, 0.75f},
        {E::EaseInOut, 1.0f, 2.0f, 0.5f},
        {E::EaseInOut, 0.5f, 2.0f, 0.125f},
        {E::EaseInOut, 1.5f, 2.0f, 0.875f},
        {E::EaseInSine, 1.0f, 2.0f, 1.0f - std::cos(0.5f * 1.5707964f)},
        {E::EaseOutSine, 1.0f, 2.0f, std::sin(0.5f * 1.5707964f)},
        {E::EaseInOutSine, 1.0f, 2.0f, 0.5f},
        {E::EaseInExpo, 1.0f, 2.0f, std::exp2(-5.0f)},
        {E::EaseOutExpo, 1.0f, 2.0f, 1.0f - std::exp2(-5.0f)},
        {E::EaseInOutExpo, 1.0f, 2.0f, 0.5f},
        {E::EaseInCircle, 1.0f, 2.0f, 1.0f - std::sqrt(0.75f)},
        {E::EaseOutCircle, 1.0f, 2.0f, std::sqrt(0.75f)},
        {E::EaseInOutCircle, 1.0f, 2.0f, 0.5f},
        {E::EaseOutBack, 1.0f, 2.0f, 1.0876975f},
        {E::EaseInBack, 1.0f, 2.0f, -0.0876975f},
        {E::EaseInOutBack, 1.0f, 2.0f, 0.5f},
        {E::EaseOutBounce, 1.0f, 2.0f, 0.765625f},
        {E::EaseInBounce, 1.0f, 2.0f, 0.234375f},
        {E::EaseInOutBounce, 1.0f, 2.0f, 0.5f},
        {E::EaseOutElastic, 0.5f, 1.0f,
         std::exp2(-5.0f) * std::sin((0.5f - 0.075f) * 6.2831855f / 0.3f) + 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Easing::CalculateTime(c.curve, c.t, c.d), c.expected, kEps)
            << "curve " << static_cast<int>(c.curve) << " t " << c.t;
    }
}

TEST(Easing, UnknownCurvesAreLinear) {
    // Values on both sides of the known range fall back to t / d, here 1 / 4.
    for (int e : {22, 100, -1}) {
        EXPECT_FLOAT_EQ(Easing::CalculateTime(static_cast<E>(e), 1.0f, 4.0f), 0.25f) << e;
    }
}

TEST(Easing, BounceIsContinuousAtItsArcBoundaries) {
    // The boundaries are 4/11, 8/11 and 10/11, where one parabola takes over from the next.
    // nextafter gives the closest float below, so the two calls land on different arcs and a wrong
    // constant in either would show as a jump.
    for (float p : {0.36363637f, 0.72727275f, 0.90909094f}) {
        const float before = Easing::CalculateTime(E::EaseOutBounce, std::nextafter(p, 0.0f), 1.0f);
        const float at = Easing::CalculateTime(E::EaseOutBounce, p, 1.0f);
        EXPECT_NEAR(before, at, 1e-4f) << p;
    }
    // The first arc touches the floor here: 7.5625 * (4/11)^2 is 1.
    EXPECT_NEAR(Easing::CalculateTime(E::EaseOutBounce, 0.36363637f, 1.0f), 1.0f, 1e-6f);
}

TEST(Easing, NanTakesTheOtherwiseBranches) {
    // Comparisons with NaN are false, so a chain of range checks falls through to its last branch.
    // The NaN has to come out again and not turn into an ordinary number.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(std::isnan(Easing::CalculateTime(E::EaseInOut, nan, 1.0f)));
    EXPECT_TRUE(std::isnan(Easing::CalculateTime(E::EaseOutBounce, nan, 1.0f)));
}

TEST(Easing, BlendsAndWhoClampsTheOvershoot) {
    // At half time EaseOutBack gives 1.0876975, so 10 + 10 * 1.0876975 ends above the target of
    // 20. The second line blends downwards: 2 + 0.25 * -4 = 1.
    EXPECT_NEAR(Easing::Ease(E::EaseOutBack, 0.5f, 1.0f, 10.0f, 20.0f), 20.876975f, 1e-4f);
    EXPECT_NEAR(Easing::Ease(E::Linear, 1.0f, 4.0f, 2.0f, -2.0f), 1.0f, kEps);

    const Vector3 v = Easing::Ease(E::EaseOutBack, 0.5f, 1.0f, Vector3(0, 0, 0), Vector3(1, 2, 0));
    EXPECT_NEAR(v.x, 1.0876975f, 1e-5f) << "vector forms do not clamp";
    EXPECT_NEAR(v.y, 2.175395f, 1e-5f);
    // EaseIn at half time gives 0.25, so x rises from 0 to 1 while y falls from 4 to 3.
    const Vector2 v2 = Easing::Ease(E::EaseIn, 1.0f, 2.0f, Vector2(0, 4), Vector2(4, 0));
    EXPECT_EQ(v2, Vector2(1, 3));
    const Vector4 v4 = Easing::Ease(E::Linear, 1.0f, 2.0f, Vector4(0, 0, 0, 0), Vector4(2, 4, 6, 8));
    EXPECT_EQ(v4, Vector4(1, 2, 3, 4));

    // Green tells a clamped factor from clamped channels: with the raw factor it would be about
    // 0.544, which is still a valid channel value.
    const Color c = Easing::Ease(E::EaseOutBack, 0.5f, 1.0f, Color(0, 0, 0, 0), Color(1, 0.5f, 0, 1));
    EXPECT_FLOAT_EQ(c.r, 1.0f) << "the colour form clamps";
    EXPECT_FLOAT_EQ(c.g, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);

    const Quaternion end = Quaternion::Euler(0, 90, 0);
    // A factor above 1 stops at the end rotation, and the negative factor of EaseInBack stops at
    // the start.
    EXPECT_EQ(Easing::Ease(E::EaseOutBack, 0.5f, 1.0f, Quaternion::identity(), end), end);
    EXPECT_EQ(Easing::Ease(E::EaseInBack, 0.5f, 1.0f, Quaternion::identity(), end), Quaternion::identity());
}

TEST(Easing, FadeMultipliers) {
    // At a quarter of the time, In gives 0.25 and Out gives 1 - 0.25. InOut climbs to 1 at the
    // middle and comes down again, so 1 and 3 of 4 both give 0.5.
    EXPECT_FLOAT_EQ(Easing::FadeMultiplier(F::In, 1.0f, 4.0f), 0.25f);
    EXPECT_FLOAT_EQ(Easing::FadeMultiplier(F::Out, 1.0f, 4.0f), 0.75f);
    EXPECT_FLOAT_EQ(Easing::FadeMultiplier(F::InOut, 1.0f, 4.0f), 0.5f);
    EXPECT_FLOAT_EQ(Easing::FadeMultiplier(F::InOut, 2.0f, 4.0f), 1.0f);
    EXPECT_FLOAT_EQ(Easing::FadeMultiplier(F::InOut, 3.0f, 4.0f), 0.5f);
    EXPECT_FLOAT_EQ(Easing::FadeMultiplier(F::None, 3.0f, 4.0f), 1.0f);
    // A value outside the enum behaves like None and leaves the wave at full strength.
    EXPECT_FLOAT_EQ(Easing::FadeMultiplier(static_cast<F>(9), 3.0f, 4.0f), 1.0f);
}

TEST(Easing, WaveRunsOutAndBackEachCycle) {
    struct Case {
        float t;
        float expected;
    };
    // Two cycles in 4 make each cycle 2 long, with the peak after 1. Time 1.5 is halfway back,
    // giving 0.5, and 3.5 is the same point one cycle later.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{1.5f, 0.5f}, Case{2, 0}, Case{3, 1}, Case{0.5f, 0.5f},
                          Case{3.5f, 0.5f}, Case{4, 0}}) {
        EXPECT_NEAR(Easing::Wave(E::Linear, c.t, 4.0f, 0.0f, 1.0f, 2, F::None), c.expected, kEps) << c.t;
    }
    EXPECT_NEAR(Easing::Wave(E::Linear, -1.0f, 4.0f, 0.0f, 1.0f, 2, F::None), -1.0f, kEps)
        << "a negative time is not reduced";
}

TEST(Easing, WaveWithFadeOutPeaksAtHalfTheRange) {
    for (float x : {0.1f, 0.25f, 0.5f, 0.75f, 0.9f}) {
        // With a single cycle the wave is 2x on the way out and 2(1 - x) on the way back, and the
        // fade multiplies both by 1 - x. At x = 0.5 that gives 1 * 0.5, half the range.
        const float expected = x <= 0.5f ? 2 * x * (1 - x) : 2 * (1 - x) * (1 - x);
        EXPECT_NEAR(Easing::Wave(E::Linear, x * 10.0f, 10.0f, 0.0f, 1.0f, 1, F::Out), expected, kEps) << x;
    }
    // Half of the range from 2 to 4, added to the start: 2 + 0.5 * 2 = 3.
    EXPECT_NEAR(Easing::Wave(E::Linear, 5.0f, 10.0f, 2.0f, 4.0f, 1, F::Out), 3.0f, kEps);
}

TEST(Easing, WaveFormsForVectorsAndColours) {
    // Time 1 is the peak of the first cycle of length 2, so the end value comes back whole. The
    // next two calls use 0.5, halfway out.
    const Vector3 v = Easing::Wave(E::Linear, 1.0f, 4.0f, Vector3(0, 0, 0), Vector3(2, 4, 6), 2, F::None);
    EXPECT_EQ(v, Vector3(2, 4, 6));
    const Vector2 v2 = Easing::Wave(E::Linear, 0.5f, 4.0f, Vector2(0, 0), Vector2(2, 4), 2, F::None);
    EXPECT_EQ(v2, Vector2(1, 2));
    const Vector4 v4 =
        Easing::Wave(E::Linear, 0.5f, 4.0f, Vector4(0, 0, 0, 0), Vector4(2, 4, 6, 8), 2, F::None);
    EXPECT_EQ(v4, Vector4(1, 2, 3, 4));
    // One cycle in 2 peaks at 1, so time 0.5 is half of the way out, where EaseOutBack exceeds 1.
    // The scalar call below uses the same times and keeps the overshoot.
    const Color over =
        Easing::Wave(E::EaseOutBack, 0.5f, 2.0f, Color(0, 0, 0, 0), Color(1, 1, 1, 1), 1, F::None);
    EXPECT_FLOAT_EQ(over.r, 1.0f) << "the colour wave clamps its factor";
    const float scalar = Easing::Wave(E::EaseOutBack, 0.5f, 2.0f, 0.0f, 1.0f, 1, F::None);
    EXPECT_GT(scalar, 1.0f);
}

TEST(Easing, WaveWithoutACycleToRunGivesTheStart) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        float t;
        float d;
        int cycles;
    };
    // A cycle length of zero or less has no position to compute, and an infinite time has no
    // remainder. The comparison with 7 is exact, so a NaN or a nearly right blend fails.
    const Case cases[] = {
        {"zero duration", 1.0f, 0.0f, 2},      {"zero duration at zero", 0.0f, 0.0f, 1},
        {"negative duration", 1.0f, -4.0f, 2}, {"negative cycles", 1.0f, 4.0f, -2},
        {"infinite time", inf, 4.0f, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Easing::Wave(E::Linear, c.t, c.d, 7.0f, 9.0f, c.cycles, F::None), 7.0f) << c.what;
        EXPECT_EQ(Easing::Wave(E::Linear, c.t, c.d, Vector3(7, 7, 7), Vector3(9, 9, 9), c.cycles, F::None),
                  Vector3(7, 7, 7))
            << c.what;
    }
    // No cycles at all: one endless cycle, which never reaches its middle.
    EXPECT_EQ(Easing::Wave(E::Linear, 1.0f, 4.0f, 7.0f, 9.0f, 0, F::None), 7.0f);
}

TEST(Easing, WaveReducesLargeTimesByTheRemainder) {
    // 4001 leaves a remainder of 1 in a cycle of 2, which is the peak; 1e9 is an exact multiple,
    // which is the start.
    EXPECT_NEAR(Easing::Wave(E::Linear, 4001.0f, 4.0f, 0.0f, 1.0f, 2, F::None), 1.0f, kEps);
    EXPECT_NEAR(Easing::Wave(E::Linear, 1e9f, 4.0f, 0.0f, 1.0f, 2, F::None), 0.0f, kEps);
    // A cycle far below the time's precision: subtracting it would never change the time.
    const float tiny = Easing::Wave(E::Linear, 1e9f, 0.2f, 0.0f, 1.0f, 2, F::None);
    // Near 1e9 neighbouring floats are 64 apart, so the position within a cycle of 0.1 carries no
    // meaning. What counts is that the call returns and stays within the range.
    EXPECT_GE(tiny, 0.0f);
    EXPECT_LE(tiny, 1.0f);
}
