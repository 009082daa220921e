#pragma once
// What the fishing tests share: fish records, pools of fish models with a splash, and the rod
// model's animator content.

#include <string>
#include <vector>

#include "game/world/Fish.h"
#include "game/world/FishData.h"
#include "platform/anim/AnimationController.h"
#include "platform/content/DataAsset.h"
#include "platform/core/Ref.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/SceneObject.h"
#include "runtime/pools/PrefabPool.h"

namespace kelmo::test {

inline platform::Ref<FishData> FishRecord(GameDefines::EFishType type, double price = 1.0) {
    auto record = platform::DataAsset::Create<FishData>();
    record->_type = type;
    record->_sellPrice = price;
    record->_catchProbability = 1.0f;
    return record;
}

/// Makes the models of `pool` (a pool over one plain template, not yet initialised) fish models,
/// each with a splash child (none when `splash` is false; no `Fish` at all when `withFish` is
/// false), and initialises the pool.
inline platform::Ref<PrefabPool> MakeFishModels(platform::Ref<PrefabPool> pool, bool splash = true,
                                                bool withFish = true) {
    const platform::Ref<platform::SceneObject> prefab = pool->_prefabs.at(0)._prefab;
    if (withFish) {
        auto fish = prefab->AddComponent<Fish>();
        if (splash) {
            auto effect = platform::SceneObject::Create(
                "Splash", platform::Ref<platform::Transform>(&prefab->transform()));
            fish->_pfx = effect->AddComponent<platform::ParticleEffect>();
        }
    }
    pool->Initialize();
    return pool;
}

/// The rod model's parameters: the "IsFishing" flag and the "Catch" trigger.
inline platform::Ref<platform::AnimationController> RodController() {
    auto controller = platform::DataAsset::Create<platform::AnimationController>();
    std::vector<platform::AnimParameter> parameters(2);
    parameters[0].name = "IsFishing";
    parameters[0].kind = platform::AnimParameterKind::Bool;
    parameters[1].name = "Catch";
    parameters[1].kind = platform::AnimParameterKind::Trigger;
    std::vector<platform::AnimLayer> layers(1);
    layers[0].name = "Base";
    layers[0].states.resize(1);
    layers[0].states[0].name = "Idle";
    controller->SetContent(parameters, layers);
    return controller;
}

}  // namespace kelmo::test
