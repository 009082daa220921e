/*
 * Keeps one shared record per instance and moves it between free and in use through an ObjectPool,
 * while the instance itself is switched on and off. Initialize has to run first: it fills
 * _records, indexes them by instance id, and only then builds the ObjectPool, whose factory reads
 * that list. AllocateFromPool takes a record, applies the exhaustion policy when none is free, and
 * places the instance; ReturnToPool finds the record by id, parks the instance and frees the
 * record. PoolItem calls ReturnToPool from its own component events, so one return can nest inside
 * another. BasicPrefabInstantiator answers the same create and destroy calls without pooling.
 */
#include "runtime/pools/PrefabPool.h"

#include "foundation/extensions/GeneralExtensions.h"
#include "platform/content/Instantiate.h"
#include "platform/engine/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

using platform::Component;
using platform::Log;
using platform::Ref;
using platform::SceneObject;
using platform::Transform;

// ---- InstanceData ------------------------------------------------------------------------

void PrefabPool::InstanceData::_pCallbackComponents(std::vector<Ref<Component>> components) {
    _callbackComponents = std::move(components);
    // The cached callbacks point into the previous component list, so they are dropped before the
    // rebuild.
    _callbacks.reset();
    CheckCacheCallbacks();
}

const std::vector<Ref<PrefabPool::IPoolCallbacks>>& PrefabPool::InstanceData::_pCallbacks() {
    if (!_callbacks) CheckCacheCallbacks();
    return *_callbacks;
}

void PrefabPool::InstanceData::CheckCacheCallbacks() {
    // Sized up front so that entry i always belongs to component i; a component that fails the
    // cast keeps its empty entry, which the callback loop later skips. A null component also ends
    // in the error branch, because dynamic_cast of a null pointer gives null.
    std::vector<Ref<IPoolCallbacks>> callbacks(_callbackComponents.size());
    for (std::size_t i = 0; i < _callbackComponents.size(); ++i) {
        Component* component = _callbackComponents[i].Get();
        auto* callback = dynamic_cast<IPoolCallbacks*>(component);
        if (callback) {
            callbacks[i] = Ref<IPoolCallbacks>(callback);
        } else {
            Log::Error(std::string(LOG_TAG) + "InstanceData.CheckCacheCallbacks: Component[" + std::to_string(i) +
                       "]: '" + (component ? component->ToString() : std::string("null")) +
                       "' does not inherit IPoolComponents interface");
        }
    }
    _callbacks = std::move(callbacks);
}

namespace {
// Callbacks run on the last component first.
template <class F>
void ForEachCallbackLastFirst(PrefabPool::InstanceData& record, F&& call) {
    const auto& callbacks = record._pCallbacks();
    // The test compares before it decrements, which keeps the unsigned index from wrapping: three
    // callbacks are visited as 2, 1, 0, and an empty list is not entered.
    for (std::size_t i = callbacks.size(); i-- > 0;) {
        if (PrefabPool::IPoolCallbacks* c = callbacks[i].Get()) call(*c);
    }
}
}  // namespace

// ---- PrefabPool --------------------------------------------------------------------------

PrefabPool::PrefabPool() = default;

// Covers the designer settings and the offline records. The live state (_records, the id index,
// the ObjectPool, the usage counts) is left out because Initialize rebuilds it.
void PrefabPool::Reflect(platform::TypeBuilder<PrefabPool>& t) {
    t.Field("_initType", &PrefabPool::_initType, platform::kSerialized);
    t.Field("_prefabs", &PrefabPool::_prefabs, platform::kSerialized);
    t.Field("_instanceName", &PrefabPool::_instanceName, platform::kSerialized);
    t.Field("_isShuffleInstances", &PrefabPool::_isShuffleInstances, platform::kSerialized);
    t.Field("_isCreateOffline", &PrefabPool::_isCreateOffline, platform::kSerialized);
    t.Field("_isEnableDefaultInstanceStateSetting", &PrefabPool::_isEnableDefaultInstanceStateSetting,
            platform::kSerialized);
    t.Field("_instanceContainerOverride", &PrefabPool::_instanceContainerOverride, platform::kSerialized);
    t.Field("_onInstantiateFailed", &PrefabPool::_onInstantiateFailed, platform::kSerialized);
    t.Field("_isGrowOk", &PrefabPool::_isGrowOk, platform::kSerialized);
    t.Field("_isTrackUsage", &PrefabPool::_isTrackUsage, platform::kSerialized);
    t.Field("_instanceDatas", &PrefabPool::_instanceDatas, platform::kSerialized);
}

std::string PrefabPool::_pLogTag() const { return "[PrefabPool:" + sceneObject().name() + "] "; }

bool PrefabPool::_pCanGrow() const {
    return _onInstantiateFailed == EInstantiateFailedPolicy::GROW_BY_ONE ||
           _onInstantiateFailed == EInstantiateFailedPolicy::GROW_BY_ORIG ||
           _onInstantiateFailed == EInstantiateFailedPolicy::GROW_DOUBLE;
}

// A subclass that sets _initType to MANUAL and calls Initialize from its own OnWake, as
// OnDemandPrefabPool does, does not depend on this check.
void PrefabPool::OnWake() {
    if (_initType == VeskaEngine::EInitializeType::AWAKE) Initialize();
}

void PrefabPool::OnStart() {
    if (_initType == VeskaEngine::EInitializeType::START) Initialize();
}

// Acts for MANUAL pools alone, so a caller can use it on a pool of unknown set-up without forcing
// an AWAKE or START pool to initialise early.
void PrefabPool::SafeInitialize() {
    if (_initType == VeskaEngine::EInitializeType::MANUAL) Initialize();
}

Transform& PrefabPool::Container() {
    if (Transform* container = _instanceContainerOverride.Get()) return *container;
    return transform();
}

// A second call returns at once, so instances are not built twice. Settings such as _prefabs,
// _instanceName and _isShuffleInstances must therefore be in place before the first call.
void PrefabPool::Initialize() {
    if (_isInitialized) return;
    if (_isCreateOffline) {
        _records.clear();
        // Each offline record is copied, so later changes to the live records do not reach
        // _instanceDatas. The instances exist already, so CreateInstance and its OnInstantiated
        // calls are not run for them here.
        for (const InstanceData& data : _instanceDatas) _records.push_back(std::make_shared<InstanceData>(data));
        FinaliseRecords();
    } else {
        CreateRecords();
    }
    // The underlying pool hands out the records in list order; the counter runs on across
    // growth, so grown records enter in the order they were appended.
    _poolFeedIndex = 0;
    // The factory reads _records through the running index, so the list must be complete, shuffled
    // if wanted, and the index back at zero before this point. Past the end of the list it
    // supplies null instead of reading out of range.
    _instancePool = std::make_unique<VeskaEngine::ObjectPool<RecordPtr>>(
        static_cast<int>(_records.size()),
        [this]() -> RecordPtr { return _poolFeedIndex < _records.size() ? _records[_poolFeedIndex++] : nullptr; },
        nullptr);
    // The minimum starts at the full free count and TakeRecord lowers it: with 16 free at the
    // start and at most 5 in use at once, it ends at 11.
    if (_isTrackUsage) _usageData = UsageData{_instancePool->FreeCount(), 0};
    _isInitialized = true;
}

// A failed copy ends its own row only; copies already made stay and the next row is still tried.
// With rows of 3 and 2 where the second copy of the first row fails, the pool ends up with 1 + 2 =
// 3 records.
void PrefabPool::CreateRecords() {
    _records.clear();
    for (const PrefabInfo& row : _prefabs) {
        if (!row._prefab.IsSet()) continue;
        for (int i = 0; i < row._count; ++i) {
            RecordPtr record = CreateInstance(row._prefab, true);
            if (!record) {
                Log::Warning(_pLogTag() + "Failed to instantiate instance from source '" +
                                 (row._prefab ? row._prefab->name() : std::string("null")) + "'",
                             &sceneObject());
                break;
            }
            _records.push_back(record);
        }
    }
    // Shuffling comes before the ObjectPool is fed, so it changes the order of allocation and also
    // the order in which Grow picks its models. Records added by growth are appended unshuffled.
    if (_isShuffleInstances) Extensions::Shuffle(_records);
    FinaliseRecords();
}

// Fixes the original instance count, which growth does not update: Grow cycles through that range
// and the usage reports compare against it. Growth adds its own entries to the id index.
void PrefabPool::FinaliseRecords() {
    _origInstanceCount = static_cast<int>(_records.size());
    _growCloneInstanceIdx = 0;
    _instanceDataDict.clear();
    for (const RecordPtr& record : _records) {
        if (record->_instance.IsSet()) _instanceDataDict[record->_instance.InstanceId()] = record;
    }
    _hasInstanceDataDict = true;
}

// Makes one parked instance with its record, or returns null when the source is gone or the copy
// fails. An exception from the copy is logged and treated as a failure, so the template is still
// switched back on afterwards. With fromTemplate false the source is an existing instance, whose
// active state is left alone.
PrefabPool::RecordPtr PrefabPool::CreateInstance(const Ref<SceneObject>& source, bool fromTemplate) {
    SceneObject* src = source.Get();
    if (!src) return nullptr;
    const bool reactivate = fromTemplate && src->activeSelf();
    if (reactivate) src->SetActive(false);  // the copy starts inactive
    Ref<SceneObject> copy;
    try {
        copy = platform::Instantiate(source, &Container());
    } catch (const std::exception& e) {
        Log::Exception(e, this);
    }
    if (reactivate && source) source->SetActive(true);
    if (!copy) return nullptr;
    auto record = std::make_shared<InstanceData>();
    record->_instance = copy;
    // Left empty for a copy of an instance; Grow reads this field to decide whether to clone the
    // template or the instance.
    if (fromTemplate) record->_prefab = source;
    if (!_instanceName.empty()) copy->SetName(_instanceName);
    // Raised after the name is set and before the components are scanned, so listeners see the
    // final name and a callback component they add here is still picked up.
    _OnInstanceCreated.Raise(copy);
    std::vector<Ref<Component>> callbacks;
    // Looks at the components of the copied object itself; callbacks on its child objects are not
    // collected.
    for (std::size_t i = 0; i < copy->componentCount(); ++i) {
        Component& c = copy->GetComponentAt(i);
        if (dynamic_cast<IPoolCallbacks*>(&c)) callbacks.emplace_back(c);
    }
    record->_pCallbackComponents(std::move(callbacks));
    ForEachCallbackLastFirst(*record, [this](IPoolCallbacks& c) { c.OnInstantiated(*this); });
    SetFreeState(*record);
    return record;
}

// Parks an instance for a later allocation. Local position goes back to zero, but rotation and
// scale are not reset here. The event is raised even when the default handling is switched off, so
// listeners can then supply their own parking.
void PrefabPool::SetFreeState(InstanceData& record) {
    SceneObject* instance = record._instance.Get();
    if (_isEnableDefaultInstanceStateSetting && instance) {
        instance->SetActive(false);
        // Deactivation can run component code, so the object is checked again before its transform
        // is touched.
        if (instance->IsAlive()) {
            instance->transform().SetParent(&Container(), false);
            instance->transform().SetLocalPosition(platform::Vector3::zero());
        }
    }
    _OnSetInstanceStateFree.Raise(record._instance);
}

// Runs before AllocateFromPool places the instance, so code triggered by activation still sees the
// parked position; work that needs the final placement belongs in OnAllocatedFromPool.
void PrefabPool::SetAllocatedState(InstanceData& record) {
    if (_isEnableDefaultInstanceStateSetting) {
        if (SceneObject* instance = record._instance.Get()) instance->SetActive(true);
    }
    _OnSetInstanceStateAllocated.Raise(record._instance);
}

PrefabPool::RecordPtr PrefabPool::TakeRecord() {
    RecordPtr record = _instancePool->Allocate();
    if (!record) return nullptr;
    // Lowers the low-water mark whenever fewer records are free than ever before; ReportUsage
    // reads it.
    if (_usageData && _instancePool->FreeCount() < _usageData->_minFreeCount) {
        _usageData->_minFreeCount = _instancePool->FreeCount();
    }
    SetAllocatedState(*record);
    return record;
}

// Adds clones and returns one of them already allocated, or null. Starting from 4 instances,
// GROW_BY_ORIG gives 8, then 12, while GROW_DOUBLE gives 8, then 16.
PrefabPool::RecordPtr PrefabPool::Grow() {
    int count = 0;
    switch (_onInstantiateFailed) {
        case EInstantiateFailedPolicy::GROW_BY_ONE: count = 1; break;
        case EInstantiateFailedPolicy::GROW_BY_ORIG: count = _origInstanceCount; break;
        case EInstantiateFailedPolicy::GROW_DOUBLE: count = static_cast<int>(_records.size()); break;
        default: break;
    }
    // A pool without instances has nothing to clone.
    if (count <= 0 || _origInstanceCount <= 0) return nullptr;
    for (int i = 0; i < count; ++i) {
        // The index stays within the original records and is kept between calls, which preserves
        // the mix of templates. With 3 originals and GROW_BY_ONE, successive growths copy records
        // 0, 1, 2 and then 0 again.
        const RecordPtr& model = _records[static_cast<std::size_t>(_growCloneInstanceIdx)];
        const bool fromTemplate = model->_prefab.IsSet();
        const Ref<SceneObject> source = fromTemplate ? model->_prefab : model->_instance;
        RecordPtr record = CreateInstance(source, fromTemplate);
        if (!record) {
            Log::Warning(_pLogTag() + "Failed to instantiate source '" +
                             (source ? source->name() : std::string("null")) + "'",
                         &sceneObject());
            return nullptr;
        }
        _records.push_back(record);
        _instanceDataDict[record->_instance.InstanceId()] = record;
        if (++_growCloneInstanceIdx >= _origInstanceCount) _growCloneInstanceIdx = 0;
    }
    // Has to follow the appends, since enlarging the ObjectPool draws the new records from
    // _records: growing from 16 to 32 feeds indices 16 to 31.
    _instancePool->Size(_instancePool->Size() + count);
    if (_usageData) {
        ++_usageData->_growCount;
        // This warning needs both usage tracking and _isGrowOk off; the error log below appears on
        // every completed growth.
        if (!_isGrowOk) {
            Log::Warning(_pLogTag() + "- Has grown " + std::to_string(_usageData->_growCount) +
                         " times; currSize=" + std::to_string(_records.size()) +
                         ", origSize=" + std::to_string(_origInstanceCount));
        }
    }
    Log::Error("Pool size increased: " + sceneObject().name(), this);
    return TakeRecord();
}

// Returns an empty reference when the pool is not initialised or the policy finds no record.
// Position and rotation are applied independently, and an omitted one leaves the parked value.
// Without a parent the instance stays where parking put it.
Ref<SceneObject> PrefabPool::AllocateFromPool(std::optional<platform::Vector3> position,
                                              std::optional<platform::Quaternion> rotation, Transform* parent) {
    if (!_isInitialized) {
        Log::Error(_pLogTag() + "Not initialized", &sceneObject());
        return {};
    }
    RecordPtr record = TakeRecord();
    if (!record) {
        if (_onInstantiateFailed == EInstantiateFailedPolicy::USE_OLDEST) {
            // The record in use longest is freed and taken again at once. This path runs neither
            // OnReturnToPool nor SetFreeState, so the instance goes straight to
            // OnAllocatedFromPool, and its earlier holder still refers to the same object.
            _instancePool->FreeOldest(1);
            record = TakeRecord();
        } else if (_pCanGrow()) {
            record = Grow();
        }
    }
    if (!record) return {};
    SceneObject* instance = record->_instance.Get();
    if (instance) {
        Transform& t = instance->transform();
        if (position) t.SetPosition(*position);
        if (rotation) t.SetRotation(*rotation);
        if (parent) {
            // Reparenting that keeps the world pose can change the local scale, so it is saved and
            // restored. An instance of scale 1 moved under a parent of scale 2 would otherwise get
            // local scale 0.5; restored to 1, it appears at twice the size.
            const platform::Vector3 scale = t.localScale();
            t.SetParent(parent, true);
            t.SetLocalScale(scale);
        }
    }
    // Comes last so that callbacks see the final position and parent.
    ForEachCallbackLastFirst(*record, [](IPoolCallbacks& c) { c.OnAllocatedFromPool(); });
    return record->_instance;
}

PrefabPool::InstanceData* PrefabPool::GetInstanceData(const Ref<SceneObject>& instance) {
    if (!instance.IsSet()) return nullptr;
    if (!_hasInstanceDataDict) {
        Log::Error(std::string(LOG_TAG) + "GetInstanceData: No instance data dict");
        return nullptr;
    }
    auto it = _instanceDataDict.find(instance.InstanceId());
    return it == _instanceDataDict.end() ? nullptr : it->second.get();
}

// Compares record addresses while walking the active list, so the cost grows with the number of
// instances in use.
bool PrefabPool::IsActive(const InstanceData& record) const {
    if (!_instancePool) return false;
    for (auto* node = _instancePool->ActiveList().First(); node; node = node->Next()) {
        if (node->Value().get() == &record) return true;
    }
    return false;
}

// An instance this pool does not know is logged and nothing changes. Callbacks run before parking,
// while the instance still has its place in the scene. They also run on a repeated return, because
// only the freeing is guarded; with a PoolItem set to ON_DISABLE, parking triggers a nested
// return, so OnReturnToPool has to tolerate being called twice.
void PrefabPool::ReturnToPool(const Ref<SceneObject>& instance) {
    InstanceData* record = GetInstanceData(instance);
    if (!record) {
        Log::Error(std::string(LOG_TAG) + "ReturnToPool: Unexpected instance: " +
                   (instance ? instance->ToString() : std::string()));
        return;
    }
    ForEachCallbackLastFirst(*record, [](IPoolCallbacks& c) { c.OnReturnToPool(); });
    SetFreeState(*record);
    // A second return (the instance's own return-on-disable inside the free-state step, or a
    // caller returning twice) finds the record already free: the counts stay as they are.
    if (_instancePool && IsActive(*record)) {
        // The ObjectPool works on the shared pointer, which is fetched from the index because
        // GetInstanceData gives a raw one.
        _instancePool->Free(_instanceDataDict[instance.InstanceId()]);
    }
}

void PrefabPool::ReturnAllToPool() {
    if (!_isInitialized) return;
    // Walk a snapshot: a return-on-disable during the free-state step moves records meanwhile.
    std::vector<RecordPtr> active;
    _instancePool->ActiveObjects([&](const RecordPtr& r) { active.push_back(r); });
    // Two passes: every callback is told before this method parks the first instance, so callbacks
    // that look at one another do not find half of the group already put away. FreeAll then frees
    // whatever a nested return has not.
    for (const RecordPtr& r : active) ForEachCallbackLastFirst(*r, [](IPoolCallbacks& c) { c.OnReturnToPool(); });
    for (const RecordPtr& r : active) SetFreeState(*r);
    _instancePool->FreeAll();
}

// Says nothing unless usage is tracked and records exist. Growth takes precedence over the
// low-water mark. With 16 instances, no growth and a peak of 11 in use, it reports 5 unused.
void PrefabPool::ReportUsage() const {
    if (!_usageData || _records.empty()) return;
    if (static_cast<int>(_records.size()) > _origInstanceCount) {
        Log::Info(_pLogTag() + "- Has grown " + std::to_string(_usageData->_growCount) +
                  " times; currSize=" + std::to_string(_records.size()) +
                  ", origSize=" + std::to_string(_origInstanceCount));
    } else if (_usageData->_minFreeCount <= 0) {
        Log::Info(_pLogTag() + "- Has Used ALL Allocations, Consider Raising");
    } else {
        Log::Info(_pLogTag() + "- Has NOT Used Some Allocations: " + std::to_string(_usageData->_minFreeCount));
    }
}

namespace {
// The design-time steps belong to the content tools; inside the running engine the game is
// always playing, so they are refused.
constexpr bool kIsPlaying = true;
}  // namespace

// With kIsPlaying true the first check returns, so a call logs an error, gives false and changes
// no record.
bool PrefabPool::OfflineCreateInstances() {
    if (kIsPlaying) {
        Log::Error(_pLogTag() + "Offline create not allowed when playing", &sceneObject());
        return false;
    }
    if (!_isCreateOffline) {
        Log::Error(_pLogTag() + "Offline create not allowed by settings", &sceneObject());
        return false;
    }
    CreateRecords();
    _instanceDatas.clear();
    // Stored by value in the serialized list, which Initialize adopts when _isCreateOffline is
    // set.
    for (const RecordPtr& r : _records) _instanceDatas.push_back(*r);
    return true;
}

bool PrefabPool::OfflineDestroyInstances() {
    if (kIsPlaying) {
        Log::Error(_pLogTag() + "Offline destroy not allowed when playing", &sceneObject());
        return false;
    }
    if (!_isCreateOffline) {
        Log::Error(_pLogTag() + "Offline destroy not allowed by settings", &sceneObject());
        return false;
    }
    for (const RecordPtr& r : _records) platform::DestroyNow(r->_instance);
    _records.clear();
    _instanceDatas.clear();
    _instanceDataDict.clear();
    _hasInstanceDataDict = false;
    return true;
}

// The IObjectInstantiator counterpart of CreateInstance: the object goes back to the pool and is
// not destroyed. Anything that is not a SceneObject casts to an empty reference and is reported as
// unexpected.
void PrefabPool::DestroyInstance(const Ref<platform::Object>& inst) {
    ReturnToPool(platform::RefCast<SceneObject>(inst));
}

// ---- PoolItem ----------------------------------------------------------------------------

void PoolItem::Reflect(platform::TypeBuilder<PoolItem>& t) {
    // Only the two settings are stored; _pool is filled in by OnInstantiated and _timer restarts
    // at each allocation.
    t.Field("_poolReturn", &PoolItem::_poolReturn, platform::kSerialized);
    t.Field("_lifeTime", &PoolItem::_lifeTime, platform::kSerialized);
}

void PoolItem::ReturnToPool() {
    // On an object that no pool has created, _pool is empty and the call does nothing.
    if (PrefabPool* pool = _pool.Get()) pool->ReturnToPool(Ref<SceneObject>(sceneObject()));
}

void PoolItem::OnDisable() {
    // The hierarchy check tells a deactivated object, or one under a deactivated parent, from a
    // component that was merely disabled on an active object; the latter does not return the
    // instance.
    if (_poolReturn == EPoolReturn::ON_DISABLE && !sceneObject().activeInHierarchy()) ReturnToPool();
}

// Counts frame time since the last allocation. With a life time of 0.5 and frames of 0.2 the timer
// reads 0.2, 0.4, 0.6, so the instance returns on the third frame; a life time of 0 returns it on
// the first.
void PoolItem::OnFrame() {
    if (_poolReturn != EPoolReturn::LIFE_TIME) return;
    _timer += platform::Time::deltaTime();
    if (_timer >= _lifeTime) ReturnToPool();
}

// ---- BasicPrefabInstantiator ---------------------------------------------------------------

namespace VeskaEngine {

// The template may be a scene object or a component. The scene object is tried first, then the
// component, whose own copying call is used; an empty template gives an empty result.
Ref<platform::Object> BasicPrefabInstantiator::CreateInstance() {
    Ref<SceneObject> prefab = platform::RefCast<SceneObject>(_prefab);
    if (!prefab) {
        if (Ref<Component> component = platform::RefCast<Component>(_prefab)) {
            return platform::InstantiateComponent(component, nullptr, false);
        }
        return {};
    }
    return platform::Instantiate(prefab);
}

void BasicPrefabInstantiator::DestroyInstance(const Ref<platform::Object>& inst) {
    if (!inst) return;
    platform::Destroy(inst);
}

}  // namespace VeskaEngine

KELMO_REGISTER_TYPE(PrefabPool)
KELMO_REGISTER_TYPE(PoolItem)
KELMO_REGISTER_TYPE(VeskaEngine::BasicPrefabInstantiator)
