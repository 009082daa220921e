#pragma once
// OnDemandPrefabPool<PoolType, PrefabType>: a template pool that needs no scene set-up. The
// first read of `_pInstance()` creates a scene object named after PoolType (its simple name),
// marks it to survive scene loads and adds the PoolType component, whose wake configures the
// pool for the one template `_pPrefab()` supplies: 16 instances named template name +
// " (Clone)", growing by doubling (each growth still logs "Pool size increased: "), and
// initialises it at once. PoolType is the concrete subclass itself; PrefabType is the component
// callers want from each instance.
//
// Only `_pInstance()` registers the singleton: a PoolType placed in a scene by hand works as a
// pool but is not the instance. A subclass whose `_pPrefab()` is absent stays uninitialised, so
// every allocation logs the pool's "Not initialized" error and yields nothing. Subclasses that
// override OnWake call this class's OnWake first.

#include "platform/core/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "runtime/pools/PrefabPool.h"

namespace VeskaEngine {

template <class PoolType, class PrefabType>
class OnDemandPrefabPool : public PrefabPool {
    KELMO_OBJECT(OnDemandPrefabPool, PrefabPool, "VeskaEngine.OnDemandPrefabPool")
public:
    static constexpr int INIT_POOL_SIZE = 16;
    static constexpr const char* LOG_TAG = "[OnDemandPrefabPool] ";

    /// The pool of PoolType, created when there is none or the previous one was destroyed.
    static platform::Ref<PoolType> _pInstance() {
        if (!_sInstance) {
            const auto object = platform::SceneObject::Create(platform::SimpleTypeName<PoolType>());
            platform::Scenes::MarkSurvivor(platform::Ref<platform::Object>(object));
            _sInstance = object->template AddComponent<PoolType>();
        }
        return _sInstance;
    }

    /// The template every instance is copied from (supplied by the subclass).
    virtual platform::Ref<platform::SceneObject> _pPrefab() const = 0;

    /// An instance from the pool (no placement, no parent) as its PrefabType component; empty
    /// when nothing was allocated.
    platform::Ref<PrefabType> InstantiateTyped() {
        const platform::Ref<platform::SceneObject> instance = AllocateFromPool();
        if (!instance)
            return {};
        return instance->template FindComponent<PrefabType>();
    }

    /// Returns the instance's scene object to the pool (an absent instance is reported as an
    /// unexpected instance).
    void Destroy(const platform::Ref<PrefabType>& instance) {
        PrefabType* component = instance.Get();
        ReturnToPool(component ? platform::Ref<platform::SceneObject>(component->sceneObject())
                               : platform::Ref<platform::SceneObject>());
    }
    using PrefabPool::Destroy;

protected:
    void OnWake() override {
        const platform::Ref<platform::SceneObject> prefab = _pPrefab();
        if (!prefab)
            return;
        _initType = EInitializeType::MANUAL;
        _prefabs = {PrefabInfo{._prefab = prefab, ._count = INIT_POOL_SIZE}};
        _instanceName = prefab->name() + " (Clone)";
        _onInstantiateFailed = EInstantiateFailedPolicy::GROW_DOUBLE;
        _isShuffleInstances = false;
        _isCreateOffline = false;
        _isGrowOk = true;
        Initialize();
    }

private:
    static inline platform::Ref<PoolType> _sInstance;
};

}  // namespace VeskaEngine
