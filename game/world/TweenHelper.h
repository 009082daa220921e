#pragma once
// TweenHelper: the staged fish jump of the rods (rod tip to hull) and the merchant (hull to its
// deck).

#include "game/world/FishData.h"
#include "platform/core/Delegate.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

class TweenHelper {
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[TweenHelper] ";
    /// Seconds a fish jump takes.
    static constexpr float FISH_JUMP_DURATION = 1.5f;
    static constexpr float FISH_JUMP_POWER = 20.0f;

    /// Throws a model of `fishData`'s type, taken from the game's pool registry at `from`, in one
    /// linear jump of power FISH_JUMP_POWER over FISH_JUMP_DURATION seconds to `to`, flipping it
    /// from Euler (-90, 0, -90) to (90, 0, 90) the shortest way; the first update of the jump in
    /// which the model is at or above the water level plays its splash (once). When the jump
    /// ends the model goes back to its pool, then `onComplete` runs (when callable).
    /// When there is no model to throw (no record, no registry, a type without a pool such as
    /// WHALE, an exhausted pool, a model without `Fish`) `onComplete` runs at once, before this
    /// returns: the catch or the sale still counts, without the jump.
    static void JumpFish(const platform::Ref<FishData>& fishData, platform::Vector3 from,
                         platform::Vector3 to, platform::Delegate<void()> onComplete);
};
