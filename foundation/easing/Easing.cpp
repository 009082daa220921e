/*
 * Turns a time within a duration into a curve factor, then uses that factor to blend between two
 * values. Ease does this once from start to end, while Wave first folds the time into a repeating
 * there-and-back motion and then uses the same curves. The factor may leave the range 0 to 1 on
 * the back and elastic curves, and only colours and rotations clamp it. The curves divide by the
 * duration without a test, so it must not be zero, and they expect the time to lie between 0 and
 * the duration.
 */
#include "foundation/easing/Easing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

using platform::Color;
using platform::Quaternion;
using platform::Vector2;
using platform::Vector3;
using platform::Vector4;

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kBackOvershoot = 1.70158f;
// One more than the overshoot, so that the back polynomial comes to exactly 1 at full time:
// 2.70158 − 1.70158.
constexpr float kBackOvershootPlusOne = 2.70158f;
// The larger overshoot makes up for the halving in the in-out curve: its first half still dips to
// about −0.1, as the plain back curve does.
constexpr float kBackInOut = 2.5949094f;  // 1.70158 × 1.525
constexpr float kBackInOutPlusOne = 3.5949094f;
constexpr float kElasticInOutPeriod = 0.45000002f;  // the float product 0.3 × 1.5

// |b − a| below a millionth of the larger magnitude (or, near zero, below eight times the
// smallest positive float).
bool NearlyEqual(float a, float b) {
    // Against zero the relative part cannot pass, as no number is below a millionth of itself, so
    // only zero and the very tiniest values match. Near 1 the tolerance is about 0.000001.
    const float scale = std::max(std::fabs(a), std::fabs(b)) * 0.000001f;
    return std::fabs(b - a) < std::max(scale, std::numeric_limits<float>::denorm_min() * 8.0f);
}

float Pow2(float x) {
    return std::exp2(x);
}

float Clamp01(float f) {
    // NaN fails both comparisons and is returned unchanged.
    if (f < 0.0f)
        return 0.0f;
    if (f > 1.0f)
        return 1.0f;
    return f;
}

template <class V>
V Blend(V start, V end, float f) {
    // The factor is not limited here: 1.1 between 0 and 10 gives 11, which is how overshooting
    // curves pass their target.
    return start + (end - start) * f;
}

Color Blend(Color start, Color end, float f) {
    return {start.r + (end.r - start.r) * f, start.g + (end.g - start.g) * f, start.b + (end.b - start.b) * f,
            start.a + (end.a - start.a) * f};
}

}  // namespace

float Easing::EaseOutBounce(float time, float duration) {
    const float p = time / duration;
    // Four parabolas of equal steepness. The first reaches 1 at 4/11 of the time, since 7.5625 is
    // 2.75 squared; the others dip to 0.75, 0.9375 and 0.984375 and climb back to 1. At p = 0.5, r
    // is about −0.04545, giving 0.015625 + 0.75 = 0.765625.
    if (p < 0.36363637f)
        return 7.5625f * p * p;
    if (p < 0.72727275f) {
        const float r = p - 0.54545456f;
        return 7.5625f * r * r + 0.75f;
    }
    if (p < 0.90909094f) {
        const float r = p - 0.8181818f;
        return 7.5625f * r * r + 0.9375f;
    }
    const float r = p - 0.95454544f;
    return 7.5625f * r * r + 0.984375f;
}

float Easing::EaseInBounce(float time, float duration) {
    // The out curve run backwards and turned upside down: halfway through it gives 1 − 0.765625 =
    // 0.234375.
    return 1.0f - EaseOutBounce(duration - time, duration);
}

float Easing::CalculateTime(EaseType easing, float t, float d) {
    const float p = t / d;
    // Runs from 0 to 2 over the duration, so the in-out curves switch halves at 1. With t = 3 and
    // d = 4, p is 0.75 and q is 1.5.
    const float q = t / (d * 0.5f);
    switch (easing) {
        case EaseType::EaseIn:
            return p * p;
        case EaseType::EaseOut:
            return -p * (p - 2.0f);
        case EaseType::EaseInOut:
            if (q < 1.0f)
                return 0.5f * q * q;
            // Gives 0.5 at q = 1, where the first half ends, and 0.875 at q = 1.5.
            return -0.5f * ((q - 1.0f) * (q - 3.0f) - 1.0f);
        case EaseType::EaseInSine:
            return 1.0f - std::cos(p * kHalfPi);
        case EaseType::EaseOutSine:
            return std::sin(p * kHalfPi);
        case EaseType::EaseInOutSine:
            return -0.5f * (std::cos(p * kPi) - 1.0f);
        case EaseType::EaseInExpo:
            // The power never reaches zero: at the start it would still give 2^−10, about 0.001,
            // so the start is pinned. The out curve has the same gap at its end, and the in-out
            // curve at both.
            if (NearlyEqual(t, 0.0f))
                return 0.0f;
            return Pow2(10.0f * (p - 1.0f));
        case EaseType::EaseOutExpo:
            if (NearlyEqual(t, d))
                return 1.0f;
            return 1.0f - Pow2(-10.0f * p);
        case EaseType::EaseInOutExpo:
            if (NearlyEqual(t, 0.0f))
                return 0.0f;
            if (NearlyEqual(t, d))
                return 1.0f;
            if (q < 1.0f)
                return 0.5f * Pow2(10.0f * (q - 1.0f));
            return 0.5f * (2.0f - Pow2(-10.0f * (q - 1.0f)));
        case EaseType::EaseInCircle:
            // The circle curves need p between 0 and 1; beyond 1 the root here is taken of a
            // negative number and gives NaN.
            return -(std::sqrt(1.0f - p * p) - 1.0f);
        case EaseType::EaseOutCircle:
            return std::sqrt(1.0f - (p - 1.0f) * (p - 1.0f));
        case EaseType::EaseInOutCircle:
            if (q < 1.0f)
                return -0.5f * (std::sqrt(1.0f - q * q) - 1.0f);
            return 0.5f * (std::sqrt(1.0f - (q - 2.0f) * (q - 2.0f)) + 1.0f);
        case EaseType::EaseInElastic: {
            if (NearlyEqual(t, 0.0f))
                return 0.0f;
            if (NearlyEqual(p, 1.0f))
                return 1.0f;
            const float period = 0.3f * d;
            // A quarter period of shift puts the sine at −1 when p = 1, so the curve arrives at 1.
            // At p = 0 it would give about −0.0005, hence the pinned start.
            const float s = period * 0.25f;
            return -(Pow2(10.0f * (p - 1.0f)) * std::sin(((p - 1.0f) * d - s) * kTwoPi / period));
        }
        case EaseType::EaseOutElastic: {
            if (NearlyEqual(t, 0.0f))
                return 0.0f;
            if (NearlyEqual(p, 1.0f))
                return 1.0f;
            const float period = 0.3f * d;
            const float s = period * 0.25f;
            // At p = 0 the shifted sine is −1, which cancels the added 1. At p = 1 the leftover
            // swing would give about 1.0005, so the end is pinned above.
            return Pow2(-10.0f * p) * std::sin((p * d - s) * kTwoPi / period) + 1.0f;
        }
        case EaseType::EaseInOutElastic: {
            if (NearlyEqual(t, 0.0f))
                return 0.0f;
            if (NearlyEqual(q, 2.0f))
                return 1.0f;
            const float period = kElasticInOutPeriod * d;
            const float s = period * 0.25f;
            // Measured from the midpoint, from −1 to 1. At 0 the sine is −1 in both branches and
            // each gives 0.5, so the halves join without a jump.
            const float u = q - 1.0f;
            if (u < 0.0f)
                return -0.5f * Pow2(10.0f * u) * std::sin((u * d - s) * kTwoPi / period);
            return 0.5f * Pow2(-10.0f * u) * std::sin((u * d - s) * kTwoPi / period) + 1.0f;
        }
        case EaseType::EaseInBack:
            return p * p * (kBackOvershootPlusOne * p - kBackOvershoot);
        case EaseType::EaseOutBack: {
            const float u = p - 1.0f;
            // Passes the target before settling: the peak is about 1.1, near p = 0.58.
            return u * u * (kBackOvershootPlusOne * u + kBackOvershoot) + 1.0f;
        }
        case EaseType::EaseInOutBack: {
            if (q < 1.0f)
                return 0.5f * q * q * (kBackInOutPlusOne * q - kBackInOut);
            const float u = q - 2.0f;
            return 0.5f * (u * u * (kBackInOutPlusOne * u + kBackInOut) + 2.0f);
        }
        case EaseType::EaseInBounce:
            return EaseInBounce(t, d);
        case EaseType::EaseOutBounce:
            return EaseOutBounce(t, d);
        case EaseType::EaseInOutBounce:
            // Each half plays a whole bounce at double speed and half height. At t = 1 of d = 4
            // this is 0.5 × (1 − 0.765625), about 0.117.
            if (t < d * 0.5f)
                return 0.5f * (1.0f - EaseOutBounce(d - 2.0f * t, d));
            return 0.5f * EaseOutBounce(2.0f * t - d, d) + 0.5f;
        case EaseType::Linear:
        default:
            return p;
    }
}

float Easing::Ease(EaseType easing, float time, float duration, float start, float end) {
    return Blend(start, end, CalculateTime(easing, time, duration));
}

Vector2 Easing::Ease(EaseType easing, float time, float duration, Vector2 start, Vector2 end) {
    return Blend(start, end, CalculateTime(easing, time, duration));
}

Vector3 Easing::Ease(EaseType easing, float time, float duration, Vector3 start, Vector3 end) {
    return Blend(start, end, CalculateTime(easing, time, duration));
}

Vector4 Easing::Ease(EaseType easing, float time, float duration, Vector4 start, Vector4 end) {
    return Blend(start, end, CalculateTime(easing, time, duration));
}

Color Easing::Ease(EaseType easing, float time, float duration, Color start, Color end) {
    // Clamped so that back and elastic curves cannot push a channel outside the two colours.
    return Blend(start, end, Clamp01(CalculateTime(easing, time, duration)));
}

Quaternion Easing::Ease(EaseType easing, float time, float duration, Quaternion start, Quaternion end) {
    return Quaternion::Slerp(start, end, Clamp01(CalculateTime(easing, time, duration)));
}

float Easing::FadeMultiplier(FadeType fade, float time, float duration) {
    switch (fade) {
        case FadeType::In:
            return time / duration;
        case FadeType::Out:
            return 1.0f - time / duration;
        case FadeType::InOut:
            // Rises to 1 at the middle and falls again: time 3 of 4 gives 2 − 1.5 = 0.5.
            if (2.0f * time < duration)
                return 2.0f * time / duration;
            return 2.0f - 2.0f * time / duration;
        case FadeType::None:
        default:
            return 1.0f;
    }
}

bool Easing::WaveTransformTime(float& time, float& duration, int cycles, FadeType fade) {
    // Must be taken before `time` and `duration` are overwritten below, because the fade spans the
    // whole duration and not one cycle.
    const float multiplier = FadeMultiplier(fade, time, duration);
    const float cycle = duration / static_cast<float>(cycles);
    // Subtracting whole cycles never ends for a cycle of zero or less, or for an infinite time.
    if (cycle <= 0.0f || time == std::numeric_limits<float>::infinity())
        return false;
    // The remainder is exact, where subtracting one cycle at a time drifts and, once a cycle is
    // below the time's precision, stops making progress.
    if (time >= cycle)
        time = std::fmod(time, cycle);
    // Folds the second half of a cycle back over the first. Time 3.5 of 4 with 2 cycles leaves 1.5
    // in a cycle of 2, which becomes 0.5 on the way back.
    if (time > cycle * 0.5f)
        time = cycle - time;
    // The fade shortens the time given to the curve instead of scaling its result. At a multiplier
    // of 0.5 an EaseIn wave peaks at 0.25, not 0.5.
    time = multiplier * time;
    duration = cycle * 0.5f;
    return true;
}

bool Easing::WaveFactor(EaseType easing, float time, float duration, int cycles, FadeType fade,
                        float& factor) {
    // Works on its own copies of `time` and `duration`; on false `factor` is left as it was.
    if (!WaveTransformTime(time, duration, cycles, fade))
        return false;
    factor = CalculateTime(easing, time, duration);
    return true;
}

template <class V>
V Easing::WaveBlend(EaseType easing, float time, float duration, V start, V max, int cycles, FadeType fade) {
    float f = 0.0f;
    // A wave that cannot be computed rests at its start value.
    if (!WaveFactor(easing, time, duration, cycles, fade, f))
        return start;
    if constexpr (std::is_same_v<V, Color>)
        f = Clamp01(f);
    return Blend(start, max, f);
}

float Easing::Wave(EaseType easing, float time, float duration, float start, float max, int cycles,
                   FadeType fade) {
    // EaseIn at time 2.5 of 4, from 10 to 20 in 2 cycles without fade: the time folds to 0.5 of a
    // half cycle of 1, the factor is 0.25 and the result 12.5.
    return WaveBlend(easing, time, duration, start, max, cycles, fade);
}

Vector2 Easing::Wave(EaseType easing, float time, float duration, Vector2 start, Vector2 max, int cycles,
                     FadeType fade) {
    return WaveBlend(easing, time, duration, start, max, cycles, fade);
}

Vector3 Easing::Wave(EaseType easing, float time, float duration, Vector3 start, Vector3 max, int cycles,
                     FadeType fade) {
    return WaveBlend(easing, time, duration, start, max, cycles, fade);
}

Vector4 Easing::Wave(EaseType easing, float time, float duration, Vector4 start, Vector4 max, int cycles,
                     FadeType fade) {
    return WaveBlend(easing, time, duration, start, max, cycles, fade);
}

Color Easing::Wave(EaseType easing, float time, float duration, Color start, Color max, int cycles,
                   FadeType fade) {
    // For Color, WaveBlend clamps the factor and picks the Blend overload that works channel by
    // channel, alpha included.
    return WaveBlend(easing, time, duration, start, max, cycles, fade);
}
