#pragma once
// Easing: 22 easing curves giving how far (as a factor, nominally 0 at time 0 and 1 at the
// end of the duration) a value has travelled, blends of a start value towards an end value by
// that factor, and `Wave`, which runs a curve out and back several times within one duration,
// optionally fading in or out. All arithmetic is in 32-bit floats.
//
// Nothing is validated: times outside [0, duration] extend the formulas (the factor then
// leaves [0, 1] for most curves) and a zero duration yields the infinities or NaN of float
// division, except where a curve's own end tests catch it. An `EaseType` outside the listed
// values behaves as `Linear`.

#include <cstdint>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

class Easing {
public:
    enum class EaseType : std::int32_t {
        Linear = 0,
        EaseIn = 1,
        EaseOut = 2,
        EaseInOut = 3,
        EaseInSine = 4,
        EaseOutSine = 5,
        EaseInOutSine = 6,
        EaseInExpo = 7,
        EaseOutExpo = 8,
        EaseInOutExpo = 9,
        EaseInCircle = 10,
        EaseOutCircle = 11,
        EaseInOutCircle = 12,
        EaseInElastic = 13,
        EaseOutElastic = 14,
        EaseInOutElastic = 15,
        EaseInBack = 16,
        EaseOutBack = 17,
        EaseInOutBack = 18,
        EaseInBounce = 19,
        EaseOutBounce = 20,
        EaseInOutBounce = 21,
    };

    enum class FadeType : std::int32_t { None = 0, In = 1, Out = 2, InOut = 3 };

    Easing() = delete;

    /// start + (end − start) × f, f being the curve's factor at `time` of `duration`.
    static float Ease(EaseType easing, float time, float duration, float start, float end);
    /// Per component, f not clamped.
    static platform::Vector2 Ease(EaseType easing, float time, float duration, platform::Vector2 start,
                                  platform::Vector2 end);
    static platform::Vector3 Ease(EaseType easing, float time, float duration, platform::Vector3 start,
                                  platform::Vector3 end);
    static platform::Vector4 Ease(EaseType easing, float time, float duration, platform::Vector4 start,
                                  platform::Vector4 end);
    /// Per channel (alpha included), f clamped to [0, 1].
    static platform::Color Ease(EaseType easing, float time, float duration, platform::Color start,
                                platform::Color end);
    /// Spherical interpolation by f clamped to [0, 1].
    static platform::Quaternion Ease(EaseType easing, float time, float duration, platform::Quaternion start,
                                     platform::Quaternion end);

    /// Within each of `cycles` equal cycles of `duration`, the value goes from `start` to `max`
    /// at the cycle's middle and back to `start` at its end, along the curve; the fade scales
    /// the curve's time input. Times beyond a cycle are reduced to their remainder within it
    /// (a negative time stays as it is). A cycle length that is not positive, or an infinite
    /// time, has no cycle to run: the result is `start`. The colour form clamps its factor to
    /// [0, 1], the others do not.
    static float Wave(EaseType easing, float time, float duration, float start, float max, int cycles,
                      FadeType fade);
    static platform::Vector2 Wave(EaseType easing, float time, float duration, platform::Vector2 start,
                                  platform::Vector2 max, int cycles, FadeType fade);
    static platform::Vector3 Wave(EaseType easing, float time, float duration, platform::Vector3 start,
                                  platform::Vector3 max, int cycles, FadeType fade);
    static platform::Vector4 Wave(EaseType easing, float time, float duration, platform::Vector4 start,
                                  platform::Vector4 max, int cycles, FadeType fade);
    static platform::Color Wave(EaseType easing, float time, float duration, platform::Color start,
                                platform::Color max, int cycles, FadeType fade);

    /// `In`: t / d; `Out`: 1 − t / d; `InOut`: a triangle peaking at half the duration; any
    /// other value: 1.
    static float FadeMultiplier(FadeType fade, float time, float duration);

    /// The curve's factor at `time` of `duration`.
    static float CalculateTime(EaseType easing, float time, float duration);

private:
    static float EaseOutBounce(float time, float duration);
    static float EaseInBounce(float time, float duration);
    /// Rewrites a wave's time and duration in place into the eased time and eased duration;
    /// false when the wave has no cycle to run.
    static bool WaveTransformTime(float& time, float& duration, int cycles, FadeType fade);
    /// The wave's curve factor; false when the wave has no cycle to run.
    /// The wave of any blendable value (the colour form clamps its factor).
    template <class V>
    static V WaveBlend(EaseType easing, float time, float duration, V start, V max, int cycles,
                       FadeType fade);
    static bool WaveFactor(EaseType easing, float time, float duration, int cycles, FadeType fade,
                           float& factor);
};
