#pragma once
// AnimationSystem: the engine service that advances animators and clip players in the
// animation phase of each frame (after tweens, before OnLateFrame). The engine owns it and
// installs it as the current one; components add themselves when they wake.
//
// Each frame it advances, in the order they woke, every StateAnimator and then every
// ClipPlayer that is enabled on an object active in the hierarchy: a StateAnimator by the
// frame's scaled or unscaled time as it chooses, a ClipPlayer by scaled time. What one throws
// is logged and the others still advance. Components that wake during the phase advance from
// the next frame; destroyed ones are forgotten.

#include <vector>

#include "platform/core/Ref.h"

namespace platform {

class ClipPlayer;
class StateAnimator;

class AnimationSystem {
public:
    AnimationSystem() = default;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    /// The installed service, or null (no engine runs).
    static AnimationSystem* TryCurrent() noexcept;
    static void Install(AnimationSystem* system) noexcept;

    void Add(StateAnimator& animator);
    void Add(ClipPlayer& player);

    /// The animation phase: advances everything as described above.
    void Step();

private:
    std::vector<Ref<StateAnimator>> animators_;
    std::vector<Ref<ClipPlayer>> players_;
};

}  // namespace platform
