#include "game/world/TweenHelper.h"

void TweenHelper::JumpFish(const platform::Ref<FishData>& fishData, platform::Vector3 from,
                           platform::Vector3 to, platform::Delegate<void()> onComplete) {
    (void)fishData;
    (void)from;
    (void)to;
    if (onComplete.IsCallable())
        onComplete();
}
