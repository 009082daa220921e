#pragma once
// TweenHelper: the staged fish jump of the rods and the merchant. So far only the call exists:
// no model is thrown, and `onComplete` runs at once, as it does for a fish that has no model.

#include "game/world/FishData.h"
#include "platform/core/Delegate.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

class TweenHelper {
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[TweenHelper] ";

    /// Throws a fish of `fishData`'s type from `from` to `to`, then calls `onComplete`.
    static void JumpFish(const platform::Ref<FishData>& fishData, platform::Vector3 from,
                         platform::Vector3 to, platform::Delegate<void()> onComplete);
};
