#pragma once
// MathHelper, scalar half: rounding to decimal places, approximate comparison, an unclamped
// map between two ranges, wrapping into a range, range tests, a damped spring step,
// frame-rate independent smoothing by half-life, a cheaper linear easing step, a quadratic
// solver, a random point on the unit circle and NaN reporting. The vector half lives in
// MathHelperVectors.h; both reopen the one namespace `MathHelper`.
//
// Values are 32-bit floats unless a signature says otherwise; angles are radians unless a
// name says degrees; half-lives and time steps are seconds, and the forms without a time
// step read the frame's scaled delta time. Nothing here keeps state between calls.

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace MathHelper {

/// 2π rounded to a float.
inline constexpr float TAU = 6.2831855f;

/// A power of ten and its reciprocal, both the floats nearest the decimal values.
struct ExponentInfo {
    float _exp = 0.0f;
    float _rec = 0.0f;

    constexpr ExponentInfo() = default;
    constexpr ExponentInfo(float exp, float rec) : _exp(exp), _rec(rec) {}
};

/// Entry k holds (10^k, 10^-k) for k = 0..9; the reciprocals are stored, not divided out.
inline constexpr std::array<ExponentInfo, 10> _exponents = {
    ExponentInfo(1.0f, 1.0f),          ExponentInfo(10.0f, 0.1f),        ExponentInfo(100.0f, 0.01f),
    ExponentInfo(1000.0f, 0.001f),     ExponentInfo(10000.0f, 0.0001f),  ExponentInfo(100000.0f, 1e-5f),
    ExponentInfo(1000000.0f, 1e-6f),   ExponentInfo(10000000.0f, 1e-7f), ExponentInfo(100000000.0f, 1e-8f),
    ExponentInfo(1000000000.0f, 1e-9f)};

/// The slope of the straight line that stands in for 0.5^p near p = 0 (−0.6852006).
inline constexpr float _halfToPowerGradient = std::bit_cast<float>(std::uint32_t{0xBF2F694Fu});

// Rounding and comparison.

/// Rounds half away from zero at `decimalPlaces` (0..9) decimals: the result is the float
/// nearest the rounded decimal. Throws platform::IndexOutOfRangeError for other places.
/// The scaled value is truncated to a 32-bit integer through the saturating conversion, so
/// a value whose scaled form leaves the int range comes back as that range's end (scaled
/// back), and NaN as 0.
float RoundToPrecision(float n, int decimalPlaces);
/// Rounds at `decimalPlaces` (0..15) decimals with ties to the even digit; throws
/// platform::ArgumentOutOfRangeError ("decimalPlaces") for other places.
double RoundToPrecision(double n, int decimalPlaces);
/// Each component rounded by the float form.
platform::Vector3 RoundVector3ToPrecision(platform::Vector3 v, int decimalPlaces);
/// |a − b| ≤ tolerance.
bool ApproxEquals(float a, float b, float tolerance);
/// Length of (a − b) ≤ tolerance.
bool ApproxEquals(platform::Vector2 a, platform::Vector2 b, float tolerance);
bool ApproxEquals(platform::Vector3 a, platform::Vector3 b, float tolerance);

// Maps, wraps and ranges.

/// y1 + (y2 − y1) / (x2 − x1) × (x − x1), unclamped (x outside [x1, x2] extrapolates);
/// x1 = x2 divides by zero.
float Lerp(float x1, float y1, float x2, float y2, float x);
double Lerp(double x1, double y1, double x2, double y2, double x);
/// Per component y1 + (x − x1) × ((y2 − y1) / (x2 − x1)), unclamped.
platform::Vector2 LerpVector2(float x1, platform::Vector2 y1, float x2, platform::Vector2 y2, float x);
platform::Vector3 LerpVector3(float x1, platform::Vector3 y1, float x2, platform::Vector3 y2, float x);
float Square(float n);
/// Into [closedMin, openMax); an empty range gives NaN.
float Wrap(float val, float closedMin, float openMax);
/// Into [closedMin, openMax), computed without overflow for any ints. An empty range
/// (openMax = closedMin) is a caller error: throws platform::ArgumentOutOfRangeError
/// ("openMax").
int Wrap(int val, int closedMin, int openMax);
/// Wrap(val, 0, 1).
float Wrap01(float val);
/// Each component, in degrees, into [−180, 180): 180 → −180, 190 → −170.
platform::Vector3 WrapAngles(platform::Vector3 angles);
/// min < val < max.
bool IsInOpenRange(float val, float min, float max);
/// min ≤ val ≤ max.
bool IsInClosedRange(float val, float min, float max);
/// 0 < val < 1.
bool IsBetween01(float val);
/// Both below zero or both above it; zero lies on neither side.
bool SameSideOfZero(float a, float b);
/// One below zero and the other above it.
bool OppositeSidesOfZero(float a, float b);

// Dynamics and smoothing.

/// One step of a damped spring: updates `pos` and `vel` and returns the change of kinetic
/// plus spring energy over the step.
float StepSpring(float& pos, float& vel, float spring, float damping, float extForce, float mass, float dt);
/// The fraction of the remaining distance covered in `dt` for the half-life `lambda`:
/// 1 when lambda ≤ 0, else 1 − 2^(−dt / lambda) (negative for a negative dt).
float LambdaDecay(float lambda, float dt);
/// `value` × LambdaDecay(lambda, dt).
float LambdaDecay(float value, float lambda, float dt);
/// Clamped interpolation from `value` to `target` by LambdaDecay(lambda, dt).
float LambdaApproach(float value, float target, float lambda, float dt);
platform::Vector2 LambdaApproach(platform::Vector2 value, platform::Vector2 target, float lambda, float dt);
platform::Vector3 LambdaApproach(platform::Vector3 value, platform::Vector3 target, float lambda, float dt);
/// Normalised interpolation of the whole quaternion (t clamped to [0, 1]) by the fraction.
platform::Quaternion LambdaApproach(platform::Quaternion value, platform::Quaternion target, float lambda,
                                    float dt);
float LambdaApproach(float value, float target, float lambda);
platform::Vector2 LambdaApproach(platform::Vector2 value, platform::Vector2 target, float lambda);
platform::Vector3 LambdaApproach(platform::Vector3 value, platform::Vector3 target, float lambda);
platform::Quaternion LambdaApproach(platform::Quaternion value, platform::Quaternion target, float lambda);
/// value + (to − value) × (1 − HalfToPowerApprox(dt / lambda)): 0.6852006 × dt / lambda of
/// the remaining distance. Unclamped and unguarded: a step longer than about 1.46 × lambda
/// passes the target, and lambda = 0 gives an infinite or NaN result.
float EaseTowards(float value, float to, float lambda, float dt);
float EaseTowards(float value, float to, float lambda);
/// Stores the eased value back into `value`; called as EaseTowards(std::ref(speed), …), which
/// keeps it apart from the forms that return the value.
void EaseTowards(std::reference_wrapper<float> value, float to, float lambda, float dt);
void EaseTowards(std::reference_wrapper<float> value, float to, float lambda);

// Other.

/// Real roots of a × t² + b × t + c = 0: false with both roots 0 when a = 0 or there are
/// none; otherwise r1 = (−b − √d) / 2a and r2 = (√d − b) / 2a (r1 ≤ r2 when a > 0).
bool SolveQuadratic(float a, float b, float c, float& r1, float& r2);
/// (sin θ, cos θ, 0) with θ = 360 × a random value in [0, 1] taken as radians, so θ spans
/// many turns; draws from the engine's shared generator.
platform::Vector3 RandomOnUnitCircle();
/// Logs "NaN: " + message as an error when `num` is NaN or infinite; never throws.
void CheckNan(float num, const std::string& message = "");
/// Checks x with the message prefixed "vec.x: ", then y with "vec.y: " (and z with "vec.z: ").
void CheckNan(platform::Vector2 vec, const std::string& message = "");
void CheckNan(platform::Vector3 vec, const std::string& message = "");

namespace detail {
/// 1 + _halfToPowerGradient × p: a straight-line stand-in for 0.5^p near p = 0.
constexpr float HalfToPowerApprox(float p) {
    return 1.0f + _halfToPowerGradient * p;
}
}  // namespace detail

}  // namespace MathHelper
