#pragma once
// Fish: the component on each pooled fish model (a thrown fish, a fish hopping on the merchant's
// deck). So far it carries what the merchant needs of it: the pool it came from and the way back.

#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "runtime/pools/PrefabPool.h"

class Fish : public platform::Component, public PrefabPool::IPoolCallbacks {
    KELMO_OBJECT(Fish, platform::Component, "Fish", PrefabPool::IPoolCallbacks)
public:
    Fish() = default;

    void OnInstantiated(PrefabPool& pool) override { _prefabPool = platform::Ref<PrefabPool>(&pool); }
    void OnAllocatedFromPool() override {}
    void OnReturnToPool() override {}

    /// Returns the model to the pool that created it; nothing without one.
    void ReturnToPool();

    platform::Ref<PrefabPool> _prefabPool;
};
