#pragma once
// Scalar math on 32-bit floats. Every operation computes in float (the system's numbers
// depend on float rounding), angles are radians unless a name or comment says degrees.

#include <limits>

#include "platform/core/TypeInfo.h"

namespace platform {

class Scalar {
public:
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 57.29578f;
    /// The smallest positive float (a subnormal, 1.401298e-45).
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    static float Sin(float f);
    static float Cos(float f);
    static float Tan(float f);
    static float Asin(float f);
    static float Acos(float f);
    static float Atan(float f);
    static float Atan2(float y, float x);
    static float Sqrt(float f);
    static float Pow(float f, float p);
    static float Exp(float power);
    /// Natural logarithm.
    static float Log(float f);
    /// Logarithm of `f` in base `p`.
    static float Log(float f, float p);
    static float Log10(float f);

    static float Abs(float f);
    /// Throws OverflowError for the smallest int, which has no positive counterpart.
    static int Abs(int value);
    static float Min(float a, float b) { return a < b ? a : b; }
    static int Min(int a, int b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int Max(int a, int b) { return a > b ? a : b; }

    static float Floor(float f);
    static float Ceil(float f);
    /// Rounds to the nearest integer; halves go to the even neighbour (2.5 → 2, 3.5 → 4).
    static float Round(float f);
    /// The integer conversions saturate: values beyond the int range give its nearest end,
    /// NaN gives 0. `TruncateToInt` drops the fraction (towards zero); it is the one
    /// float-to-int conversion the others and the framework go through.
    static int TruncateToInt(float f);
    static int FloorToInt(float f);
    static int CeilToInt(float f);
    static int RoundToInt(float f);
    /// 1 for zero and positive values, -1 for negative ones.
    static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    static float Clamp(float value, float min, float max);
    static int Clamp(int value, int min, int max);
    static float Clamp01(float value);
    /// a + (b - a) * t with t clamped to [0, 1].
    static float Lerp(float a, float b, float t);
    static float LerpUnclamped(float a, float b, float t);
    /// Where `value` lies between a and b, clamped to [0, 1]; 0 when a equals b.
    static float LerpFraction(float a, float b, float value);
    /// Lerp in degrees along the shorter way round.
    static float LerpDegrees(float a, float b, float t);
    /// Moves `current` towards `target` by at most `maxDelta`; a negative delta moves away.
    static float MoveTowards(float current, float target, float maxDelta);
    /// MoveTowards in degrees along the shorter way round; lands exactly on `target`.
    static float MoveTowardsDegrees(float current, float target, float maxDelta);
    /// The shortest signed difference target - current in degrees, in (-180, 180].
    static float AngleDifference(float current, float target);
    /// Wraps `t` into [0, length].
    static float Repeat(float t, float length);
    /// Goes 0 → length → 0 … as `t` grows.
    static float Bounce(float t, float length);
    /// Hermite interpolation from `from` to `to`, t clamped to [0, 1].
    static float SmoothStep(float from, float to, float t);
    /// A critically damped spring step towards `target` that reaches it in about
    /// `smoothTime` seconds; `velocity` carries the spring's speed between calls.
    static float SmoothApproach(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                            float deltaTime);
    /// True when a and b differ by less than a millionth of the larger magnitude (or by a
    /// few smallest floats near zero).
    static bool NearlyEqual(float a, float b);

    static bool IsPowerOfTwo(int value);
    /// The smallest power of two >= value; 0 for values <= 0 and for values above 2^30,
    /// for which no int power of two is large enough.
    static int NextPowerOfTwo(int value);
    /// The power of two nearest to value (ties go up; 0 for values <= 0).
    static int NearestPowerOfTwo(int value);
    /// Applies a gamma curve inside [-absmax, absmax] keeping the sign; values outside pass
    /// through unchanged.
    static float Gamma(float value, float absmax, float gamma);
};

}  // namespace platform

KELMO_TYPE_NAME(platform::Scalar, "platform.Scalar")
