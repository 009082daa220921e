#pragma once
// Fish: the component on each pooled fish model (a thrown fish, a fish hopping on the merchant's
// deck). It knows the pool that created its instance, so the model can go back there, and plays
// the model's splash where the fish leaves the water.

#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Component.h"
#include "runtime/pools/PrefabPool.h"

class Fish : public platform::Component, public PrefabPool::IPoolCallbacks {
    KELMO_OBJECT(Fish, platform::Component, "Fish", PrefabPool::IPoolCallbacks)
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[Fish] ";

    Fish() = default;

    void OnInstantiated(PrefabPool& pool) override { _prefabPool = platform::Ref<PrefabPool>(&pool); }
    void OnAllocatedFromPool() override {}
    void OnReturnToPool() override {}

    /// Plays `_pfx` (when set) on the water surface under the fish: the effect is detached from
    /// the model on its first play (world position kept) and stays detached, so every later
    /// splash of this pooled fish reuses it; it is then placed at (fish x, water level + 0.1,
    /// fish z) with no rotation.
    void PlayPfx();
    /// Returns the model to the pool that created it; nothing without one.
    void ReturnToPool();

    /// The height fish splash at: the game manager's water level, or WATER_LEVEL without one.
    static float WaterLevel();

    static void Reflect(platform::TypeBuilder<Fish>& t);

    // Designer fields.
    /// The splash, a child of the model in the template; may be unset.
    platform::Ref<platform::ParticleEffect> _pfx;

    platform::Ref<PrefabPool> _prefabPool;
};
