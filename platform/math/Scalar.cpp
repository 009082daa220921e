/*
 * Scalar helpers that wrap the standard float functions and build rounding, interpolation, angle,
 * smoothing and power-of-two operations on them. The helpers are layered: float-to-int conversions
 * end in TruncateToInt, clamped interpolation goes through Clamp01, and the degree functions rely
 * on AngleDifference, which relies on Repeat. A change to one of these low-level functions
 * therefore reaches many others. No state is kept here; SmoothApproach leaves its velocity with
 * the caller.
 */
#include "platform/math/Scalar.h"

#include <climits>
#include <cmath>

#include "platform/core/Errors.h"

namespace platform {

float Scalar::Sin(float f) {
    return std::sin(f);
}
float Scalar::Cos(float f) {
    return std::cos(f);
}
float Scalar::Tan(float f) {
    return std::tan(f);
}
float Scalar::Asin(float f) {
    return std::asin(f);
}
float Scalar::Acos(float f) {
    return std::acos(f);
}
float Scalar::Atan(float f) {
    return std::atan(f);
}
float Scalar::Atan2(float y, float x) {
    return std::atan2(y, x);
}
float Scalar::Sqrt(float f) {
    return std::sqrt(f);
}
float Scalar::Pow(float f, float p) {
    return std::pow(f, p);
}
float Scalar::Exp(float power) {
    return std::exp(power);
}
float Scalar::Log(float f) {
    return std::log(f);
}
float Scalar::Log(float f, float p) {
    return std::log(f) / std::log(p);
}
float Scalar::Log10(float f) {
    return std::log10(f);
}
float Scalar::Abs(float f) {
    return std::fabs(f);
}
int Scalar::Abs(int value) {
    // Negating INT_MIN overflows, which is undefined for int, so it is caught first.
    if (value == INT_MIN)
        throw OverflowError("Negating the minimum value of a twos complement number is invalid.");
    return value < 0 ? -value : value;
}
float Scalar::Floor(float f) {
    return std::floor(f);
}
float Scalar::Ceil(float f) {
    return std::ceil(f);
}

float Scalar::Round(float f) {
    // Infinity minus its own floor would be NaN, so non-finite values return early.
    if (!std::isfinite(f))
        return f;
    const float lower = std::floor(f);
    // Exact: the fraction of a float is itself representable.
    const float fraction = f - lower;
    if (fraction < 0.5f)
        return lower;
    if (fraction > 0.5f)
        return lower + 1.0f;
    // Only exact halves get here. For -2.5, lower is -3, which is odd, so the result is -2; for
    // 2.5, lower is 2 and is kept.
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

// Float to int without undefined behaviour: saturate at the ends of the range, NaN → 0.
int Scalar::TruncateToInt(float f) {
    // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(f))
        return 0;
    // 2^31 is exactly representable; every float below it fits an int.
    if (f >= 2147483648.0f)
        return INT_MAX;
    if (f <= -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(f);
}

int Scalar::FloorToInt(float f) {
    return TruncateToInt(std::floor(f));
}
int Scalar::CeilToInt(float f) {
    return TruncateToInt(std::ceil(f));
}
int Scalar::RoundToInt(float f) {
    return TruncateToInt(Round(f));
}

float Scalar::Clamp(float value, float min, float max) {
    // A NaN value fails both comparisons and is returned as it is.
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

int Scalar::Clamp(int value, int min, int max) {
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

float Scalar::Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

float Scalar::Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

float Scalar::LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float Scalar::LerpFraction(float a, float b, float value) {
    // Avoids dividing by zero. Descending ranges work too: from 10 to 0, the value 7.5 gives -2.5
    // / -10 = 0.25.
    if (a == b)
        return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float Scalar::LerpDegrees(float a, float b, float t) {
    // The result is not wrapped: halfway from 350 to 10 is 360, not 0.
    return a + AngleDifference(a, b) * Clamp01(t);
}

float Scalar::MoveTowards(float current, float target, float maxDelta) {
    // A negative maxDelta never passes this test, so MoveTowards(5, 8, -1) steps away to 4.
    if (Abs(target - current) <= maxDelta)
        return target;
    return current + Sign(target - current) * maxDelta;
}

float Scalar::MoveTowardsDegrees(float current, float target, float maxDelta) {
    const float delta = AngleDifference(current, target);
    if (-maxDelta < delta && delta < maxDelta)
        return target;
    // Aims at current + delta rather than target so the step takes the short way: from 350 towards
    // 10 by 5, delta is 20 and the result is 355.
    return MoveTowards(current, current + delta, maxDelta);
}

float Scalar::AngleDifference(float current, float target) {
    // From 350 to 10, -340 wraps to 20. From 10 to 350, 340 exceeds 180 and becomes -20.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f)
        delta -= 360.0f;
    return delta;
}

float Scalar::Repeat(float t, float length) {
    // Floor rounds down, so negative input wraps upwards: Repeat(-1, 3) is -1 + 3 = 2. The clamp
    // catches rounding just past either end.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Scalar::Bounce(float t, float length) {
    // One full cycle is twice the length: Bounce(4, 3) keeps t = 4 and returns 3 - 1 = 2.
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
}

float Scalar::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The curve 3t² - 2t³ is flat at both ends; t = 0.25 becomes 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Scalar::SmoothApproach(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // A critically damped spring, integrated with a rational approximation of exp(-x).
    smoothTime = Max(0.0001f, smoothTime);
    // The lower bound on smoothTime keeps this division finite.
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limits the distance the spring feels, and so its speed. With current 0, target 100, maxSpeed
    // 10 and smoothTime 0.5, change is -5 and the working target becomes 5.
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    // Uses the incoming velocity, so it must be computed before velocity is updated.
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never overshoot the original target.
    if ((originalTarget - current > 0.0f) == (result > originalTarget)) {
        // Moving from 0 to 10, a result of 10.2 is set to 10, and the speed is cleared so the next
        // call does not carry on past it.
        result = originalTarget;
        velocity = 0.0f;
    }
    return result;
}

bool Scalar::NearlyEqual(float a, float b) {
    // The comparison is strict, so the Epsilon term is what lets two zeros count as equal.
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

bool Scalar::IsPowerOfTwo(int value) {
    // Subtracting 1 clears the lowest set bit and sets those below it, so only a single-bit value
    // gives 0: 8 & 7 is 0, but 6 & 5 is 4.
    return value > 0 && (value & (value - 1)) == 0;
}

int Scalar::NextPowerOfTwo(int value) {
    if (value <= 0)
        return 0;
    if (value > (1 << 30))
        return 0;
    // Copies the highest set bit into all lower ones, then adds 1: 20 becomes 19, then 31, then
    // 32. Subtracting first keeps exact powers unchanged, as 16 becomes 15 and then 16.
    unsigned v = static_cast<unsigned>(value) - 1u;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int>(v + 1u);
}

int Scalar::NearestPowerOfTwo(int value) {
    if (value <= 0)
        return 0;
    const int next = NextPowerOfTwo(value);
    if (next == value)
        return value;
    // For a positive value, 0 means it is above 2^30, the largest power of two an int holds.
    if (next == 0)
        return 1 << 30;
    const int previous = next >> 1;
    // 20 is 4 from 16 and 12 from 32, giving 16; 24 is 8 from both and goes up to 32.
    return (value - previous) < (next - value) ? previous : next;
}

float Scalar::Gamma(float value, float absmax, float gamma) {
    const bool negative = value < 0.0f;
    const float magnitude = Abs(value);
    if (magnitude > absmax)
        return negative ? -magnitude : magnitude;
    // The power is taken of the magnitude because a negative base with a fractional exponent gives
    // NaN. Gamma(-0.5, 1, 2) computes 0.25 and returns -0.25.
    const float result = Pow(magnitude / absmax, gamma) * absmax;
    return negative ? -result : result;
}

}  // namespace platform
