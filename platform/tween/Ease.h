#pragma once
// The easing curves of tweens: each maps a tween's linear progress in [0, 1] to its eased
// progress. Every curve gives exactly 0 at 0 and exactly 1 at 1; progress outside [0, 1] is
// clamped first.

#include <cstdint>

namespace platform {

enum class Ease : std::uint8_t {
    Linear,
    InQuad,
    OutQuad,  // every tween's default
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    OutBounce,
};

/// The eased progress of `ease` at linear progress `t`.
float ApplyEase(Ease ease, float t);

}  // namespace platform
