/*
 * Scalar maths on top of the standard library, with no stored state: what must survive between
 * calls, such as the velocity of SmoothDamp, belongs to the caller. The rounding conversions to
 * int round as floats first and then share TruncateToInt, which deals with values an int cannot
 * hold. The trigonometric wrappers take or return radians, whereas the helpers built on DeltaAngle
 * work in degrees and go the short way round.
 */
#include "platform/math/Mathf.h"

#include <climits>
#include <cmath>

#include "platform/core/Errors.h"

namespace platform {

float Mathf::Sin(float f) {
    return std::sin(f);
}
float Mathf::Cos(float f) {
    return std::cos(f);
}
float Mathf::Tan(float f) {
    return std::tan(f);
}
float Mathf::Asin(float f) {
    return std::asin(f);
}
float Mathf::Acos(float f) {
    return std::acos(f);
}
float Mathf::Atan(float f) {
    return std::atan(f);
}
float Mathf::Atan2(float y, float x) {
    return std::atan2(y, x);
}
float Mathf::Sqrt(float f) {
    return std::sqrt(f);
}
float Mathf::Pow(float f, float p) {
    return std::pow(f, p);
}
float Mathf::Exp(float power) {
    return std::exp(power);
}
float Mathf::Log(float f) {
    return std::log(f);
}
float Mathf::Log(float f, float p) {
    return std::log(f) / std::log(p);
}
float Mathf::Log10(float f) {
    return std::log10(f);
}
float Mathf::Abs(float f) {
    return std::fabs(f);
}
int Mathf::Abs(int value) {
    // -INT_MIN does not fit an int, so negating it would be undefined behaviour.
    if (value == INT_MIN)
        throw OverflowError("Negating the minimum value of a twos complement number is invalid.");
    return value < 0 ? -value : value;
}
float Mathf::Floor(float f) {
    return std::floor(f);
}
float Mathf::Ceil(float f) {
    return std::ceil(f);
}

float Mathf::Round(float f) {
    // Infinities and NaN return unchanged, before the subtraction below could turn an infinity
    // into NaN.
    if (!std::isfinite(f))
        return f;
    const float lower = std::floor(f);
    // Exact: the fraction of a float is itself representable.
    const float fraction = f - lower;
    if (fraction < 0.5f)
        return lower;
    if (fraction > 0.5f)
        return lower + 1.0f;
    // A tie goes to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 (lower = -3, odd) gives
    // -2.
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

// Float to int without undefined behaviour: saturate at the ends of the range, NaN → 0.
int Mathf::TruncateToInt(float f) {
    if (std::isnan(f))
        return 0;
    // 2^31 is exactly representable; every float below it fits an int.
    if (f >= 2147483648.0f)
        return INT_MAX;
    if (f <= -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(f);
}

int Mathf::FloorToInt(float f) {
    // Flooring must come before the cast, which cuts towards zero: -1.5 gives -2 here, but -1 from
    // the cast alone.
    return TruncateToInt(std::floor(f));
}
int Mathf::CeilToInt(float f) {
    return TruncateToInt(std::ceil(f));
}
int Mathf::RoundToInt(float f) {
    return TruncateToInt(Round(f));
}

// NaN fails both comparisons and is returned as it is. With min above max, the lower test wins for
// values under min.
float Mathf::Clamp(float value, float min, float max) {
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

int Mathf::Clamp(int value, int min, int max) {
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

float Mathf::Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

float Mathf::Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}

float Mathf::LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float Mathf::InverseLerp(float a, float b, float value) {
    // An empty range would divide by zero. A reversed range works: a = 10, b = 0, value = 7.5
    // gives -2.5 / -10 = 0.25.
    if (a == b)
        return 0.0f;
    return Clamp01((value - a) / (b - a));
}

// The result is not wrapped: halfway from 350 to 10 is 350 + 20 * 0.5 = 360.
float Mathf::LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself ends the movement exactly, without overshoot or rounding
    // residue.
    if (Abs(target - current) <= maxDelta)
        return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta)
        return target;
    // Aims at current + delta rather than target, so 350 towards 10 by 5 gives 355 instead of
    // running back through 180.
    return MoveTowards(current, current + delta, maxDelta);
}

// The result lies in [-180, 180]: from 350 to 10 the raw -340 wraps to 20, and from 10 to 350 the
// 340 becomes -20.
float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f)
        delta -= 360.0f;
    return delta;
}

float Mathf::Repeat(float t, float length) {
    // floor, unlike fmod, carries negative input upwards: Repeat(-1, 3) = -1 + 3 = 2. The clamp
    // absorbs rounding error, so a tiny negative t can yield length itself. A zero length gives
    // NaN.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // A triangle wave with period 2 * length: for length 3, t = 4 gives 3 - |4 - 3| = 2.
    return length - Abs(t - length);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The cubic 3t² - 2t³ has zero slope at both ends; t = 0.25 becomes 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // A critically damped spring, integrated with a rational approximation of exp(-x).
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    // Limits the distance the spring sees, and so its speed: maxSpeed 10 with smoothTime 0.5
    // allows a gap of 5. The target is then moved to match the limited gap, which is why the
    // original is kept.
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never overshoot the original target.
    if ((originalTarget - current > 0.0f) == (result > originalTarget)) {
        result = originalTarget;
        // The caller passes this velocity in again, so it is cleared to make the next step start
        // at rest.
        velocity = 0.0f;
    }
    return result;
}

bool Mathf::Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude, about 0.001 at 1000; the Epsilon term takes
    // over near zero, where a relative tolerance would vanish.
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

bool Mathf::IsPowerOfTwo(int value) {
    // Clearing the lowest set bit leaves nothing for a power of two: 8 & 7 = 0, but 6 & 5 = 4.
    // Zero would pass that test, hence the sign check.
    return value > 0 && (value & (value - 1)) == 0;
}

int Mathf::NextPowerOfTwo(int value) {
    if (value <= 0)
        return 0;
    // 2^30 is the largest power of two an int holds; 0 reports that there is no answer, and
    // ClosestPowerOfTwo relies on that.
    if (value > (1 << 30))
        return 0;
    // Subtracting one first keeps exact powers unchanged. The shifts then fill every bit below the
    // highest: 5 becomes 4 (100), then 7 (111), then 8.
    unsigned v = static_cast<unsigned>(value) - 1u;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int>(v + 1u);
}

int Mathf::ClosestPowerOfTwo(int value) {
    if (value <= 0)
        return 0;
    const int next = NextPowerOfTwo(value);
    if (next == value)
        return value;
    if (next == 0)
        return 1 << 30;
    const int previous = next >> 1;
    // A tie goes up: 6 is 2 away from both 4 and 8 and gives 8.
    return (value - previous) < (next - value) ? previous : next;
}

float Mathf::Gamma(float value, float absmax, float gamma) {
    const bool negative = value < 0.0f;
    const float magnitude = Abs(value);
    if (magnitude > absmax)
        return negative ? -magnitude : magnitude;
    // The curve is applied to the share of absmax and the sign restored afterwards: -2 with absmax
    // 4 and gamma 2 gives 0.25 * 4 = 1, returned as -1.
    const float result = Pow(magnitude / absmax, gamma) * absmax;
    return negative ? -result : result;
}

}  // namespace platform
