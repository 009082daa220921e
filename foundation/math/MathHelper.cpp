/*
 * Numeric helpers in which richer forms rest on simpler ones. Smoothing calls without a time step
 * read the frame's delta time and pass it to the form that takes one, and the half-life approach
 * functions get their fraction from LambdaDecay, while EaseTowards uses a linear estimate of it.
 * The rounding functions and the integer wrap throw on bad arguments.
 */
#include "foundation/math/MathHelper.h"

#include <cmath>
#include <cstdint>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/math/Random.h"
#include "platform/core/Time.h"
#include "platform/math/Scalar.h"

namespace MathHelper {

namespace {

// Indexed by the number of decimal places, so its length has to match the 0..15 check in the
// double rounding. Each entry is exact as a double.
constexpr double kRoundPowers10[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Explicit ties-to-even, independent of the floating-point environment's rounding mode.
double RoundHalfToEven(double v) {
    const double lower = std::floor(v);
    const double fraction = v - lower;
    if (fraction < 0.5)
        return lower;
    if (fraction > 0.5)
        return lower + 1.0;
    // An exact tie goes to the even neighbour, also below zero: -2.5 has lower -3, which is odd,
    // so the result is -2.
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

// The message is built only when there is something to report.
void CheckComponent(float num, const char* prefix, const std::string& message) {
    if (!std::isfinite(num))
        platform::Log::Error("NaN: " + (prefix + message));
}

}  // namespace

float RoundToPrecision(float n, int decimalPlaces) {
    if (decimalPlaces < 0 || decimalPlaces >= static_cast<int>(_exponents.size()))
        throw platform::IndexOutOfRangeError("decimalPlaces must lie in 0..9, was " +
                                             std::to_string(decimalPlaces) + ".");
    const ExponentInfo& info = _exponents[static_cast<std::size_t>(decimalPlaces)];
    const float sign = platform::Scalar::Sign(n);
    // The half carries the sign of n because truncation goes towards zero: -1.26 at 1 place gives
    // -12.6 - 0.5 = -13.1, then -13 and -1.3. At 9 places anything beyond about ±2.147 already
    // leaves the int range.
    const float scaled = info._exp * n + sign * 0.5f;
    return static_cast<float>(platform::Scalar::TruncateToInt(scaled)) * info._rec;
}

double RoundToPrecision(double n, int decimalPlaces) {
    if (decimalPlaces < 0 || decimalPlaces > 15)
        throw platform::ArgumentOutOfRangeError("decimalPlaces", "Rounding digits must be between 0 and 15.");
    // At 1e16 and beyond every double is already a whole number.
    if (std::fabs(n) < 1e16) {
        // For 0.125 at 2 places, 12.5 is a tie, the even 12 wins and 12 / 100 gives 0.12.
        const double power = kRoundPowers10[decimalPlaces];
        n = RoundHalfToEven(n * power) / power;
    }
    // NaN and the infinities fail the magnitude test and arrive here unchanged.
    return n;
}

platform::Vector3 RoundVector3ToPrecision(platform::Vector3 v, int decimalPlaces) {
    return {RoundToPrecision(v.x, decimalPlaces), RoundToPrecision(v.y, decimalPlaces),
            RoundToPrecision(v.z, decimalPlaces)};
}

bool ApproxEquals(float a, float b, float tolerance) {
    // False when either value is NaN, and also for two equal infinities, whose difference is NaN.
    return std::fabs(a - b) <= tolerance;
}

bool ApproxEquals(platform::Vector2 a, platform::Vector2 b, float tolerance) {
    return (a - b).magnitude() <= tolerance;
}

bool ApproxEquals(platform::Vector3 a, platform::Vector3 b, float tolerance) {
    return (a - b).magnitude() <= tolerance;
}

float Lerp(float x1, float y1, float x2, float y2, float x) {
    // The slope times the distance from x1: mapping 15 from 0..10 onto 10..20 gives 10 + 1 × 15 =
    // 25.
    return y1 + (y2 - y1) / (x2 - x1) * (x - x1);
}

double Lerp(double x1, double y1, double x2, double y2, double x) {
    return y1 + (y2 - y1) / (x2 - x1) * (x - x1);
}

platform::Vector2 LerpVector2(float x1, platform::Vector2 y1, float x2, platform::Vector2 y2, float x) {
    return y1 + (x - x1) * ((y2 - y1) / (x2 - x1));
}

platform::Vector3 LerpVector3(float x1, platform::Vector3 y1, float x2, platform::Vector3 y2, float x) {
    return y1 + (x - x1) * ((y2 - y1) / (x2 - x1));
}

float Square(float n) {
    return n * n;
}

float Wrap(float val, float closedMin, float openMax) {
    const float width = openMax - closedMin;
    // fmod keeps the sign of its first argument, so a value below closedMin leaves a negative
    // remainder that needs one width added: -30 in 0..360 stays -30 and becomes 330.
    const float r = std::fmod(val - closedMin, width) + closedMin;
    return r < closedMin ? r + width : r;
}

int Wrap(int val, int closedMin, int openMax) {
    if (openMax == closedMin)
        throw platform::ArgumentOutOfRangeError("openMax", "The range to wrap into is empty.");
    // In 64 bits neither the differences nor the remainder can overflow.
    const std::int64_t rem =
        (std::int64_t{val} - closedMin) % (std::int64_t{openMax} - std::int64_t{closedMin});
    // Adding openMax to a negative remainder equals adding closedMin plus one width. Wrapping 1
    // into 2..5 gives remainder -1; -1 + 2 is below 2, so the result is -1 + 5 = 4.
    const std::int64_t result = rem + closedMin >= closedMin ? rem + closedMin : rem + openMax;
    return static_cast<int>(result);
}

float Wrap01(float val) {
    return Wrap(val, 0.0f, 1.0f);
}

platform::Vector3 WrapAngles(platform::Vector3 angles) {
    auto wrap = [](float a) {
        // Shifting by 180 makes the range start at zero for fmod. For -190 the remainder is -10,
        // which gives -190 again, and the correction below turns it into 170.
        float t = std::fmod(a + 180.0f, 360.0f) - 180.0f;
        if (t < -180.0f)
            t += 360.0f;
        return t;
    };
    return {wrap(angles.x), wrap(angles.y), wrap(angles.z)};
}

bool IsInOpenRange(float val, float min, float max) {
    return min < val && val < max;
}

bool IsInClosedRange(float val, float min, float max) {
    return min <= val && val <= max;
}

bool IsBetween01(float val) {
    return IsInOpenRange(val, 0.0f, 1.0f);
}

bool SameSideOfZero(float a, float b) {
    return (a < 0.0f && b < 0.0f) || (a > 0.0f && b > 0.0f);
}

bool OppositeSidesOfZero(float a, float b) {
    return (a < 0.0f && b > 0.0f) || (a > 0.0f && b < 0.0f);
}

float StepSpring(float& pos, float& vel, float spring, float damping, float extForce, float mass, float dt) {
    // The old state is kept because the energy difference needs it after pos and vel are
    // overwritten. The spring rests at position 0, acceleration is held constant over the step,
    // and mass must not be zero.
    const float pos0 = pos;
    const float vel0 = vel;
    const float acc = (extForce - pos0 * spring - vel0 * damping) / mass;
    const float pos1 = pos0 + (acc * 0.5f * dt * dt + vel0 * dt);
    const float vel1 = vel0 + acc * dt;
    pos = pos1;
    vel = vel1;
    return 0.5f * (vel1 * (vel1 * mass) + pos1 * (pos1 * spring)) -
           0.5f * (pos0 * (pos0 * spring) + vel0 * (vel0 * mass));
}

float LambdaDecay(float lambda, float dt) {
    // Tested before the division, so a zero half-life means arriving at once. Otherwise lambda 0.2
    // covers 0.5 in a step of 0.2 and 0.75 in one of 0.4, the same as two steps of 0.2.
    if (lambda <= 0.0f)
        return 1.0f;
    return 1.0f - std::exp2(-dt / lambda);
}

float LambdaDecay(float value, float lambda, float dt) {
    // This is the amount lost, not what remains: 12 with half-life 0.5 over 1 second gives 9,
    // leaving 3.
    return value * LambdaDecay(lambda, dt);
}

float LambdaApproach(float value, float target, float lambda, float dt) {
    // A negative dt makes the fraction negative, and the clamp then leaves value where it is.
    return platform::Scalar::Lerp(value, target, LambdaDecay(lambda, dt));
}

platform::Vector2 LambdaApproach(platform::Vector2 value, platform::Vector2 target, float lambda, float dt) {
    return {LambdaApproach(value.x, target.x, lambda, dt), LambdaApproach(value.y, target.y, lambda, dt)};
}

platform::Vector3 LambdaApproach(platform::Vector3 value, platform::Vector3 target, float lambda, float dt) {
    return {LambdaApproach(value.x, target.x, lambda, dt), LambdaApproach(value.y, target.y, lambda, dt),
            LambdaApproach(value.z, target.z, lambda, dt)};
}

platform::Quaternion LambdaApproach(platform::Quaternion value, platform::Quaternion target, float lambda,
                                    float dt) {
    return platform::Quaternion::Lerp(value, target, LambdaDecay(lambda, dt));
}

float LambdaApproach(float value, float target, float lambda) {
    return LambdaApproach(value, target, lambda, platform::Time::deltaTime());
}

platform::Vector2 LambdaApproach(platform::Vector2 value, platform::Vector2 target, float lambda) {
    return LambdaApproach(value, target, lambda, platform::Time::deltaTime());
}

platform::Vector3 LambdaApproach(platform::Vector3 value, platform::Vector3 target, float lambda) {
    return LambdaApproach(value, target, lambda, platform::Time::deltaTime());
}

platform::Quaternion LambdaApproach(platform::Quaternion value, platform::Quaternion target, float lambda) {
    return LambdaApproach(value, target, lambda, platform::Time::deltaTime());
}

float EaseTowards(float value, float to, float lambda, float dt) {
    // Close to LambdaDecay only while dt is small against lambda: at a ratio of 0.1 it covers
    // about 0.0685 instead of 0.0670, at a ratio of 1 about 0.685 instead of 0.5.
    return value + (to - value) * (1.0f - detail::HalfToPowerApprox(dt / lambda));
}

float EaseTowards(float value, float to, float lambda) {
    return EaseTowards(value, to, lambda, platform::Time::deltaTime());
}

void EaseTowards(std::reference_wrapper<float> value, float to, float lambda, float dt) {
    // Passing value.get() selects the overload that takes and returns a float; passing the wrapper
    // itself would select this function again and recurse without end.
    value.get() = EaseTowards(value.get(), to, lambda, dt);
}

void EaseTowards(std::reference_wrapper<float> value, float to, float lambda) {
    EaseTowards(value, to, lambda, platform::Time::deltaTime());
}

bool SolveQuadratic(float a, float b, float c, float& r1, float& r2) {
    // Cleared first so that both early returns leave the outputs defined. With a = 1, b = -3, c =
    // 2, d is 1 and the roots are 1 and 2; d = 0 returns true with two equal roots.
    r1 = 0.0f;
    r2 = 0.0f;
    if (a == 0.0f)
        return false;
    const float d = (a * -4.0f) * c + b * b;
    if (d < 0.0f)
        return false;
    const float s = std::sqrt(d);
    r1 = (-b - s) / (2.0f * a);
    r2 = (s - b) / (2.0f * a);
    return true;
}

platform::Vector3 RandomOnUnitCircle() {
    const float theta = 360.0f * platform::Random::value();
    return {platform::Scalar::Sin(theta), platform::Scalar::Cos(theta), 0.0f};
}

void CheckNan(float num, const std::string& message) {
    if (!std::isfinite(num))
        platform::Log::Error("NaN: " + message);
}

void CheckNan(platform::Vector2 vec, const std::string& message) {
    // Components are checked independently, so a vector with two bad components logs two errors.
    CheckComponent(vec.x, "vec.x: ", message);
    CheckComponent(vec.y, "vec.y: ", message);
}

void CheckNan(platform::Vector3 vec, const std::string& message) {
    CheckComponent(vec.x, "vec.x: ", message);
    CheckComponent(vec.y, "vec.y: ", message);
    CheckComponent(vec.z, "vec.z: ", message);
}

}  // namespace MathHelper
