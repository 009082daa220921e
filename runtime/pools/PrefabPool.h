#pragma once
// PrefabPool: creates instances of object templates up front, keeps them inactive under a
// container, and hands them out and takes them back instead of creating and destroying scene
// objects during play. On exhaustion it fails, reuses the oldest instance in use, or grows by
// cloning (each growth is logged as an error: "Pool size increased: " + name). Instances hear
// about their pool life through PrefabPool::IPoolCallbacks on their own object's components.

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Event.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "runtime/startup/EInitializeType.h"
#include "runtime/pools/IObjectInstantiator.h"
#include "runtime/pools/ObjectPool.h"


class PrefabPool : public platform::Component, public VeskaEngine::IObjectInstantiator {
    KELMO_OBJECT(PrefabPool, platform::Component, "PrefabPool", VeskaEngine::IObjectInstantiator)
public:
    static constexpr const char* LOG_TAG = "[PrefabPool] ";

    /// What to do when no instance is free; any other value behaves as FAIL.
    enum class EInstantiateFailedPolicy { FAIL = 0, USE_OLDEST = 1, GROW_BY_ONE = 2, GROW_BY_ORIG = 3, GROW_DOUBLE = 4 };

    /// What an instance's components hear of its pool life.
    class IPoolCallbacks {
        KELMO_INTERFACE(IPoolCallbacks, "PrefabPool.IPoolCallbacks")
    public:
        virtual ~IPoolCallbacks() = default;
        virtual void OnInstantiated(PrefabPool& pool) = 0;
        virtual void OnAllocatedFromPool() = 0;
        virtual void OnReturnToPool() = 0;
    };

    struct PrefabInfo {
        KELMO_RECORD(PrefabInfo, "PrefabPool.PrefabInfo")
    public:
        platform::Ref<platform::SceneObject> _prefab;
        int _count = 0;
        static void Reflect(platform::TypeBuilder<PrefabInfo>& t) {
            t.Field("_prefab", &PrefabInfo::_prefab, platform::kSerialized);
            t.Field("_count", &PrefabInfo::_count, platform::kSerialized);
        }
    };

    /// One record per instance.
    struct InstanceData {
        KELMO_RECORD(InstanceData, "PrefabPool.InstanceData")
    public:
        platform::Ref<platform::SceneObject> _instance;
        platform::Ref<platform::SceneObject> _prefab;
        std::vector<platform::Ref<platform::Component>> _callbackComponents;

        /// Stores the components, then rebuilds the cache of their callbacks.
        void _pCallbackComponents(std::vector<platform::Ref<platform::Component>> components);
        /// The components as IPoolCallbacks (built on first use; a component without the
        /// interface leaves an empty entry and logs an error).
        const std::vector<platform::Ref<IPoolCallbacks>>& _pCallbacks();

        static void Reflect(platform::TypeBuilder<InstanceData>& t) {
            t.Field("_instance", &InstanceData::_instance, platform::kSerialized);
            t.Field("_prefab", &InstanceData::_prefab, platform::kSerialized);
            t.Field("_callbackComponents", &InstanceData::_callbackComponents, platform::kSerialized);
        }

    private:
        void CheckCacheCallbacks();
        std::optional<std::vector<platform::Ref<IPoolCallbacks>>> _callbacks;
    };

    struct UsageData {
        int _minFreeCount = 0;
        int _growCount = 0;
    };

    PrefabPool();

    // Designer data (others may set it before the pool initialises).
    VeskaEngine::EInitializeType _initType = VeskaEngine::EInitializeType::MANUAL;
    std::vector<PrefabInfo> _prefabs;
    std::string _instanceName;
    bool _isShuffleInstances = false;
    bool _isCreateOffline = false;
    bool _isEnableDefaultInstanceStateSetting = true;
    platform::Ref<platform::Transform> _instanceContainerOverride;
    EInstantiateFailedPolicy _onInstantiateFailed = EInstantiateFailedPolicy::FAIL;
    bool _isGrowOk = false;
    bool _isTrackUsage = false;
    /// Records of instances made beforehand by the offline step (adopted at initialisation).
    std::vector<InstanceData> _instanceDatas;

    platform::Event<const platform::Ref<platform::SceneObject>&> _OnSetInstanceStateAllocated;
    platform::Event<const platform::Ref<platform::SceneObject>&> _OnSetInstanceStateFree;
    platform::Event<const platform::Ref<platform::SceneObject>&> _OnInstanceCreated;

    std::string _pLogTag() const;
    bool _pIsInitialised() const { return _isInitialized; }
    int _pPoolSize() const { return static_cast<int>(_records.size()); }
    int _pActiveCount() const { return _instancePool ? _instancePool->ActiveCount() : 0; }
    bool _pCanGrow() const;
    bool _pCanReuseInstances() const override { return _onInstantiateFailed == EInstantiateFailedPolicy::USE_OLDEST; }

    void Initialize();
    void SafeInitialize();
    platform::Ref<platform::SceneObject> AllocateFromPool(std::optional<platform::Vector3> position = std::nullopt,
                                                          std::optional<platform::Quaternion> rotation = std::nullopt,
                                                          platform::Transform* parent = nullptr);
    void ReturnToPool(const platform::Ref<platform::SceneObject>& instance);
    void ReturnAllToPool();
    platform::Ref<platform::SceneObject> Instantiate() { return AllocateFromPool(); }
    platform::Ref<platform::SceneObject> Instantiate(platform::Vector3 position, platform::Quaternion rotation) {
        return AllocateFromPool(position, rotation);
    }
    void Destroy(const platform::Ref<platform::SceneObject>& instance) { ReturnToPool(instance); }
    void DestroyAllInstances() { ReturnAllToPool(); }
    void ReportUsage() const;
    bool OfflineCreateInstances();
    bool OfflineDestroyInstances();

    platform::Ref<platform::Object> CreateInstance() override { return AllocateFromPool(); }
    void DestroyInstance(const platform::Ref<platform::Object>& inst) override;

    static void Reflect(platform::TypeBuilder<PrefabPool>& t);

protected:
    void OnWake() override;
    void OnStart() override;

private:
    using RecordPtr = std::shared_ptr<InstanceData>;

    platform::Transform& Container();
    void CreateRecords();
    void FinaliseRecords();
    RecordPtr CreateInstance(const platform::Ref<platform::SceneObject>& source, bool fromTemplate);
    void SetFreeState(InstanceData& record);
    void SetAllocatedState(InstanceData& record);
    RecordPtr TakeRecord();
    RecordPtr Grow();
    InstanceData* GetInstanceData(const platform::Ref<platform::SceneObject>& instance);
    bool IsActive(const InstanceData& record) const;

    std::vector<RecordPtr> _records;
    std::unordered_map<std::int32_t, RecordPtr> _instanceDataDict;
    bool _hasInstanceDataDict = false;
    int _origInstanceCount = 0;
    int _growCloneInstanceIdx = 0;
    bool _isInitialized = false;
    std::size_t _poolFeedIndex = 0;
    std::unique_ptr<VeskaEngine::ObjectPool<RecordPtr>> _instancePool;
    std::optional<UsageData> _usageData;
};

KELMO_ENUM(PrefabPool::EInstantiateFailedPolicy, "PrefabPool.EInstantiateFailedPolicy",
           {{PrefabPool::EInstantiateFailedPolicy::FAIL, "FAIL"},
            {PrefabPool::EInstantiateFailedPolicy::USE_OLDEST, "USE_OLDEST"},
            {PrefabPool::EInstantiateFailedPolicy::GROW_BY_ONE, "GROW_BY_ONE"},
            {PrefabPool::EInstantiateFailedPolicy::GROW_BY_ORIG, "GROW_BY_ORIG"},
            {PrefabPool::EInstantiateFailedPolicy::GROW_DOUBLE, "GROW_DOUBLE"}})

/// Returns its instance to the pool when deactivated, after a life time, or on request.
class PoolItem : public platform::Component, public PrefabPool::IPoolCallbacks {
    KELMO_OBJECT(PoolItem, platform::Component, "PoolItem", PrefabPool::IPoolCallbacks)
public:
    enum class EPoolReturn { ON_DISABLE = 0, MANUAL = 1, LIFE_TIME = 2 };

    EPoolReturn _poolReturn = EPoolReturn::ON_DISABLE;
    float _lifeTime = 0.0f;
    float _timer = 0.0f;
    platform::Ref<PrefabPool> _pool;

    void ReturnToPool();

    void OnInstantiated(PrefabPool& pool) override { _pool = platform::Ref<PrefabPool>(pool); }
    void OnAllocatedFromPool() override { _timer = 0.0f; }
    void OnReturnToPool() override {}

    static void Reflect(platform::TypeBuilder<PoolItem>& t);

protected:
    void OnDisable() override;
    void OnFrame() override;
};

KELMO_ENUM(PoolItem::EPoolReturn, "PoolItem.EPoolReturn",
           {{PoolItem::EPoolReturn::ON_DISABLE, "ON_DISABLE"},
            {PoolItem::EPoolReturn::MANUAL, "MANUAL"},
            {PoolItem::EPoolReturn::LIFE_TIME, "LIFE_TIME"}})

namespace VeskaEngine {

/// Creates and destroys instances of one template for real.
class BasicPrefabInstantiator : public platform::Component, public IObjectInstantiator {
    KELMO_OBJECT(BasicPrefabInstantiator, platform::Component, "VeskaEngine.BasicPrefabInstantiator",
                 IObjectInstantiator)
public:
    platform::Ref<platform::Object> _prefab;

    platform::Ref<platform::Object> CreateInstance() override;
    void DestroyInstance(const platform::Ref<platform::Object>& inst) override;
    bool _pCanReuseInstances() const override { return false; }

    static void Reflect(platform::TypeBuilder<BasicPrefabInstantiator>& t) {
        t.Field("_prefab", &BasicPrefabInstantiator::_prefab, platform::kSerialized);
    }
};

}  // namespace VeskaEngine
