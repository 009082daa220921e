#pragma once
// InstanceManager<InstanceT>: the base of scene components that hand out and take back
// instances of one component type InstanceT drawn from a template pool. The handed-out
// instances sit in an intrusive list (each instance carries its own node), oldest first.
//
// - Set-up runs by `_initType`: AWAKE in the wake step, START in the start step, MANUAL through
//   `Initialize()`, INIT_FACADE when an InitialisationProxy's job starts it (any other init type
//   reports FINISHED to the proxy at once without setting up). Set-up: OnInitializeManager, then
//   the pool is attached (its allocated/free state events are subscribed — again on every attach,
//   never removed — and it is SafeInitialize'd), then OnManagerInitialized.
// - CreateInstance: allocated from the pool (which activates it through the allocated-state
//   event), appended to the list, given this manager as its destroyer, then the manager's and the
//   instance's OnInstanceCreated. DestroyInstance: the instance's and then the manager's
//   OnDestroyInstance, out of the list, destroyer cleared, returned to the pool. Destroying an
//   instance this manager does not hold is ignored with a warning.
// - An instance destroyed for real while handed out leaves the list with its node.
//
// InstanceManager<InstanceT, SingletonT> adds a per-type singleton: the first manager of the
// type to wake is `_pInstance()`; a later one destroys its whole scene object in its wake and
// never sets up. Subclasses that override OnWake, OnStart or OnDestroy call the base first.

#include <iterator>
#include <memory>
#include <string>

#include "platform/core/Delegate.h"
#include "platform/engine/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "runtime/startup/EInitializeType.h"
#include "runtime/startup/InitialisationProxy.h"
#include "runtime/startup/InitialisationState.h"
#include "runtime/pools/IObjectDestroyer.h"
#include "runtime/pools/LinkedList.h"
#include "runtime/pools/PrefabPool.h"

namespace VeskaEngine {

template <class InstanceT, class SingletonT = void>
class InstanceManager;

template <class InstanceT>
class InstanceManager<InstanceT, void>
    : public platform::Component, public IObjectDestroyer<InstanceT>, public InitialisationProxy::ITarget {
    KELMO_OBJECT(InstanceManager, platform::Component, "VeskaEngine.InstanceManager",
                 IObjectDestroyer<InstanceT>, InitialisationProxy::ITarget)
public:
    using InstanceRef = platform::Ref<InstanceT>;
    using InstanceList = LinkedList<InstanceRef>;
    using InstanceNode = LinkedListNode<InstanceRef>;

    /// What every managed component implements.
    class IInstance {
    public:
        virtual ~IInstance() = default;
        /// The instance's own node for the manager's list (holding the instance); the instance
        /// creates it once and keeps it.
        virtual InstanceNode& _pInstanceListNode() = 0;
        /// Set when the instance is handed out, cleared when it is taken back.
        virtual void _pInstanceDestroyer(const platform::Ref<IObjectDestroyer<InstanceT>>& destroyer) = 0;
        virtual void OnInstanceCreated() = 0;
        virtual void OnDestroyInstance() = 0;
    };

    /// The handed-out instances, oldest first (a view of the list; empty before wake).
    class Instances {
    public:
        class iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = InstanceRef;
            using difference_type = std::ptrdiff_t;
            using pointer = const InstanceRef*;
            using reference = const InstanceRef&;
            iterator() = default;
            explicit iterator(const InstanceNode* node) : _node(node) {}
            reference operator*() const { return _node->Value(); }
            pointer operator->() const { return &_node->Value(); }
            iterator& operator++() {
                _node = _node->Next();
                return *this;
            }
            iterator operator++(int) {
                iterator before = *this;
                ++*this;
                return before;
            }
            bool operator==(const iterator& other) const = default;

        private:
            const InstanceNode* _node = nullptr;
        };
        explicit Instances(const InstanceList* list) : _list(list) {}
        iterator begin() const { return iterator(_list ? _list->First() : nullptr); }
        iterator end() const { return iterator(); }
        int size() const { return _list ? _list->Count() : 0; }

    private:
        const InstanceList* _list;
    };

    static constexpr const char* LOG_TAG = "[InstanceManager] ";

    // Designer data.
    EInitializeType _initType = EInitializeType::AWAKE;
    platform::Ref<PrefabPool> _prefabPool;

    Instances _pInstances() const { return Instances(_activeList.get()); }

    /// The set-up entry of MANUAL managers; any other init type logs an error and does nothing.
    void Initialize() {
        if (_initType == EInitializeType::MANUAL) {
            Setup();
            return;
        }
        const std::string_view name =
            platform::EnumTraits<EInitializeType>::Info().NameOf(static_cast<std::int64_t>(_initType));
        platform::Log::Error(
            std::string(LOG_TAG) + "Initialize: Unexpected init type: " +
            (name.empty() ? std::to_string(static_cast<int>(_initType)) : std::string(name)));
    }

    /// Holds `pool` from now on; once set up, attaches it at once (with a warning).
    void SetPrefabPool(const platform::Ref<PrefabPool>& pool) {
        if (pool == _prefabPool)
            return;
        _prefabPool = pool;
        if (_isInitialized) {
            platform::Log::Warning(std::string(LOG_TAG) + "SetPrefabPool: Reinitializing prefab pool");
            AttachPool();
        }
    }

    void DestroyObject(const InstanceRef& inst) final { DestroyInstance(inst); }

    InitialisationState _pInitialisationState() const final { return _initState; }
    void _pInitialisationState(InitialisationState state) final { _initState = state; }
    void OnStartInitialising() final {
        if (_initType == EInitializeType::INIT_FACADE) {
            _initState = InitialisationState::INITIALISING;
            Setup();
        }
        _initState = InitialisationState::FINISHED;
    }
    InitialisationState OnUpdateInitialising() final { return _initState; }

    static void Reflect(platform::TypeBuilder<InstanceManager>& t) {
        t.Field("_initType", &InstanceManager::_initType, platform::kSerialized);
        t.Field("_prefabPool", &InstanceManager::_prefabPool, platform::kSerialized);
    }

protected:
    /// The list itself (null before wake).
    const InstanceList* _pInstanceList() const { return _activeList.get(); }

    void OnWake() override {
        _activeList = std::make_unique<InstanceList>();
        if (_initType == EInitializeType::AWAKE)
            Setup();
    }
    void OnStart() override {
        if (_initType == EInitializeType::START)
            Setup();
    }

    virtual void OnInitializeManager() {}
    virtual void OnManagerInitialized() {}
    virtual void OnInstanceCreated(const InstanceRef& inst) { (void)inst; }
    virtual void OnDestroyInstance(const InstanceRef& inst) { (void)inst; }
    virtual void OnSetInstanceStateAllocated(const InstanceRef& inst) {
        if (InstanceT* instance = inst.Get())
            instance->sceneObject().SetActive(true);
    }
    virtual void OnSetInstanceStateFree(const InstanceRef& inst) {
        if (InstanceT* instance = inst.Get())
            instance->sceneObject().SetActive(false);
    }

    /// An instance from the pool, handed out; empty when there is no pool, the pool gives
    /// nothing or its object lacks an InstanceT (that object then stays allocated in the pool).
    InstanceRef CreateInstance() {
        PrefabPool* pool = _prefabPool.Get();
        if (!pool || !_activeList)
            return {};
        const platform::Ref<platform::SceneObject> object = pool->AllocateFromPool();
        if (!object)
            return {};
        InstanceRef inst = object->template FindComponent<InstanceT>();
        InstanceT* instance = inst.Get();
        if (!instance)
            return {};
        InstanceNode& node = AsInstance(*instance)._pInstanceListNode();
        if (node.List() == _activeList.get()) {
            // A pool that reuses the oldest instance handed out one this manager still holds:
            // it becomes the newest.
            _activeList->Remove(node);
        } else if (node.List() != nullptr) {
            platform::Log::Warning(std::string(LOG_TAG) + "CreateInstance: " + instance->ToString() +
                                   " is held by another manager");
            return {};
        }
        _activeList->AddLast(node);
        AsInstance(*instance)._pInstanceDestroyer(platform::Ref<IObjectDestroyer<InstanceT>>(this));
        OnInstanceCreated(inst);
        if ((instance = inst.Get()))
            AsInstance(*instance).OnInstanceCreated();
        return inst;
    }

    void DestroyInstance(const InstanceRef& inst) {
        InstanceT* instance = inst.Get();
        if (!instance || !Holds(*instance)) {
            platform::Log::Warning(std::string(LOG_TAG) + "DestroyInstance: " +
                                   (instance ? instance->ToString() : std::string("null")) +
                                   " is not held by this manager; ignored");
            return;
        }
        AsInstance(*instance).OnDestroyInstance();
        OnDestroyInstance(inst);
        // The hooks may have taken it back already (through its destroyer) or destroyed it.
        instance = inst.Get();
        if (!instance || !Holds(*instance))
            return;
        _activeList->Remove(AsInstance(*instance)._pInstanceListNode());
        AsInstance(*instance)._pInstanceDestroyer({});
        if (PrefabPool* pool = _prefabPool.Get())
            pool->ReturnToPool(platform::Ref<platform::SceneObject>(instance->sceneObject()));
    }

    void DestroyAllInstances() {
        if (!_activeList)
            return;
        for (InstanceNode* node = _activeList->First(); node;) {
            InstanceNode* next = node->Next();
            if (node->Value()) {
                DestroyInstance(node->Value());
            } else {
                _activeList->Remove(*node);  // destroyed for real, not yet freed
            }
            node = next;
        }
    }

    bool _isInitialized = false;
    InitialisationState _initState = InitialisationState::WAITING_TO_START;

private:
    static IInstance& AsInstance(InstanceT& instance) { return instance; }

    bool Holds(InstanceT& instance) const {
        return _activeList && AsInstance(instance)._pInstanceListNode().List() == _activeList.get();
    }

    void Setup() {
        if (_isInitialized)
            platform::Log::Warning(std::string(LOG_TAG) + "_Initialize: Reinitializing");
        OnInitializeManager();
        AttachPool();
        _isInitialized = true;
        OnManagerInitialized();
    }

    void AttachPool() {
        PrefabPool* pool = _prefabPool.Get();
        if (!pool)
            return;
        pool->_OnSetInstanceStateAllocated += platform::Bind(*this, &InstanceManager::HandleAllocated);
        pool->_OnSetInstanceStateFree += platform::Bind(*this, &InstanceManager::HandleFree);
        pool->SafeInitialize();
    }

    void HandleAllocated(const platform::Ref<platform::SceneObject>& object) {
        if (InstanceRef inst = InstanceOf(object))
            OnSetInstanceStateAllocated(inst);
    }
    void HandleFree(const platform::Ref<platform::SceneObject>& object) {
        if (InstanceRef inst = InstanceOf(object))
            OnSetInstanceStateFree(inst);
    }
    static InstanceRef InstanceOf(const platform::Ref<platform::SceneObject>& object) {
        platform::SceneObject* o = object.Get();
        return o ? o->template FindComponent<InstanceT>() : InstanceRef();
    }

    std::unique_ptr<InstanceList> _activeList;
};

/// The per-type singleton form: SingletonT is the concrete manager class.
template <class InstanceT, class SingletonT>
class InstanceManager : public InstanceManager<InstanceT> {
    KELMO_OBJECT(InstanceManager, InstanceManager<InstanceT>, "VeskaEngine.InstanceManager")
public:
    /// The registered manager of this type, or empty.
    static platform::Ref<SingletonT> _pInstance() { return _sInstance; }
    static void _pInstance(const platform::Ref<SingletonT>& manager) { _sInstance = manager; }

protected:
    void OnWake() override {
        if (_sInstance) {
            platform::Destroy(platform::Ref<platform::Object>(&this->sceneObject()));
            return;
        }
        _sInstance = Self();
        InstanceManager<InstanceT>::OnWake();
    }
    void OnDestroy() override {
        if (_sInstance == Self())
            _sInstance.Reset();
    }

private:
    platform::Ref<SingletonT> Self() { return platform::Ref<SingletonT>(static_cast<SingletonT*>(this)); }

    static inline platform::Ref<SingletonT> _sInstance;
};

}  // namespace VeskaEngine
