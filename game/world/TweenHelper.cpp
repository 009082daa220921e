#include "game/world/TweenHelper.h"

#include <cstdint>
#include <memory>
#include <optional>

#include "game/economy/ObjectPool.h"
#include "game/world/Fish.h"
#include "game/world/GameDefines.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

using platform::Ref;

namespace {

/// A model of the type from the registry's pool of that type, placed at `from`; with the pool it
/// came from, so a model that cannot be thrown goes back.
Ref<platform::SceneObject> AllocateModel(GameDefines::EFishType type, platform::Vector3 from,
                                         Ref<PrefabPool>& pool) {
    const Ref<ObjectPool> pools = ObjectPool::_pInstance();
    if (!pools)
        return {};
    switch (type) {
        case GameDefines::EFishType::TUNA:
            pool = pools->_tunaPool;
            return pools->AllocateTunaFromPool(from);
        case GameDefines::EFishType::CLOWNFISH:
            pool = pools->_clownFishPool;
            return pools->AllocateClownfishFromPool(from);
        default:
            return {};
    }
}

}  // namespace

void TweenHelper::JumpFish(const Ref<FishData>& fishData, platform::Vector3 from, platform::Vector3 to,
                           platform::Delegate<void()> onComplete) {
    Ref<PrefabPool> pool;
    const Ref<platform::SceneObject> model =
        fishData ? AllocateModel(fishData->_pType(), from, pool) : Ref<platform::SceneObject>();
    const Ref<Fish> fish = model ? model->FindComponent<Fish>() : Ref<Fish>();
    if (!fish) {
        if (model && pool)
            pool->ReturnToPool(model);
        if (onComplete.IsCallable())
            onComplete();
        return;
    }

    platform::Transform& at = fish->transform();
    at.SetRotation(platform::Quaternion::Euler(-90.0f, 0.0f, -90.0f));
    platform::Tweens::Rotate(at, platform::Quaternion::Euler(90.0f, 0.0f, 90.0f), FISH_JUMP_DURATION);

    // Owned by the fish, not by the caller: a caller gone before the landing only loses its
    // completion, and the model still goes back to its pool.
    const Ref<platform::Object> owner(fish);
    const auto key = static_cast<std::uint64_t>(fish.InstanceId());
    auto splashed = std::make_shared<bool>(false);
    platform::Tweens::Jump(at, to, FISH_JUMP_POWER, 1, FISH_JUMP_DURATION)
        .WithEase(platform::Ease::Linear)
        .OnStep(platform::Delegate<void()>::Keyed(
            key,
            [fish, splashed] {
                if (*splashed || fish->transform().position().y < Fish::WaterLevel())
                    return;
                *splashed = true;
                fish->PlayPfx();
            },
            owner))
        .OnComplete(platform::Delegate<void()>::Keyed(
            key,
            [fish, onComplete] {
                fish->ReturnToPool();
                if (onComplete.IsCallable())
                    onComplete();
            },
            owner));
}
