#pragma once
// VeskaMonoSingleton<T>: the base of scene components that exist once per application (`T` is
// the deriving class itself). `_pInstance()` hands out the one instance, finding it in the
// loaded scenes, else copying the template resource named after T's simple name, else creating
// an object named after T's qualified name; it is initialised once.
//
// Per type T, the static state is:
//   Empty             no instance, not initialised   (start; destroy with _allowBeingDestroyed)
//   Present           instance, not initialised      (access or wake with auto-initialise off)
//   Ready             instance, initialised          (Initialise)
//   Final             no instance, final-destroyed   (destroy with _allowBeingDestroyed off)
// Final lasts for the rest of the run: `_pInstance()` returns an empty ref, nothing is created,
// and a T that wakes afterwards is destroyed (with a warning) instead of becoming the instance.
//
// Subclasses that override OnWake or OnDestroy call the base first. A second T that wakes while
// an instance exists is offered to the instance's `OnResolveSingletonConflict`; unless that
// returns true the newcomer's whole scene object is destroyed.

#include <string>

#include "platform/content/Instantiate.h"
#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

template <class T>
class VeskaMonoSingleton : public platform::Component {
    KELMO_OBJECT(VeskaMonoSingleton, platform::Component, "VeskaEngine.VeskaMonoSingleton")
public:
    /// The instance: found, loaded from the template resource or created, and initialised
    /// (with auto-initialise on) in the access that had to look for it. Empty after the final
    /// destroy.
    static platform::Ref<T> _pInstance();
    /// An instance is present (live). Never creates anything.
    static bool _pExists() { return static_cast<bool>(_instance); }
    static bool _pIsInitialised() { return _pExists() && _hasBeenInitialised; }

    static void Reflect(platform::TypeBuilder<VeskaMonoSingleton>& t) {
        t.Field("_surviveSceneLoads", &VeskaMonoSingleton::_surviveSceneLoads, platform::kSerialized);
        t.Field("_isAutoInitialise", &VeskaMonoSingleton::_isAutoInitialise, platform::kSerialized);
        t.Field("_allowBeingDestroyed", &VeskaMonoSingleton::_allowBeingDestroyed, platform::kSerialized);
    }

    // Designer fields.
    /// On wake, the object is marked to survive scene loads.
    bool _surviveSceneLoads = true;
    /// The instance initialises itself on wake or on first access.
    bool _isAutoInitialise = true;
    /// Destroying the instance returns the type to Empty instead of Final.
    bool _allowBeingDestroyed = false;

protected:
    VeskaMonoSingleton() = default;

    /// Runs OnInitialise, then marks the type initialised. Callers test the flag.
    void Initialise() {
        OnInitialise();
        _hasBeenInitialised = true;
    }
    /// The subclass's one-time set-up.
    virtual void OnInitialise() {}
    /// Called on the instance when a second T wakes; true lets the newcomer stay.
    virtual bool OnResolveSingletonConflict(const platform::Ref<T>& newInstance) {
        (void)newInstance;
        return false;
    }

    void OnWake() override;
    void OnDestroy() override;

    /// This component is the type's registered instance (never creates anything).
    bool IsSingletonInstance() const { return _instance.Get() == static_cast<const T*>(this); }

private:
    // Protected members are reached through the base, where T may have narrowed their access.
    static VeskaMonoSingleton* AsBase(T* instance) { return instance; }
    platform::Ref<T> Self() { return platform::Ref<T>(static_cast<T*>(this)); }

    static inline platform::Ref<T> _instance;
    static inline bool _hasBeenInitialised = false;
    static inline bool _hasBeenFinalDestroyed = false;
};

template <class T>
platform::Ref<T> VeskaMonoSingleton<T>::_pInstance() {
    if (_hasBeenFinalDestroyed) return {};
    if (_instance) return _instance;

    _instance = platform::Scenes::FindFirstActive<T>();
    if (!_instance) {
        const auto templateRoot = platform::Resources::Load<platform::SceneObject>(platform::SimpleTypeName<T>());
        if (templateRoot) {
            const auto copy = platform::Instantiate(templateRoot);
            _instance = copy->template FindComponent<T>();
        }
    }
    if (!_instance) {
        const auto created = platform::SceneObject::Create(platform::TypeName<T>());
        _instance = created->template AddComponent<T>();
    }
    // The wake of a created instance may have ended in the Final state.
    if (!_instance) return {};

    if (!_hasBeenInitialised) {
        VeskaMonoSingleton* instance = AsBase(_instance.Get());
        if (instance->_isAutoInitialise) {
            instance->Initialise();
        } else {
            platform::Log::Error(platform::TypeName<T>() + " was not initialised before it's instance was accessed!");
        }
    }
    return _instance;
}

template <class T>
void VeskaMonoSingleton<T>::OnWake() {
    if (_surviveSceneLoads) platform::Scenes::MarkSurvivor(platform::Ref<platform::Object>(this));

    if (!_instance && !_hasBeenFinalDestroyed) {
        _instance = Self();
        if (_isAutoInitialise && !_hasBeenInitialised) Initialise();
        return;
    }
    if (_instance == Self()) return;
    if (!_instance) {
        // Final: there is no instance left to ask, and this one may not take its place.
        platform::Log::Warning(platform::TypeName<T>() +
                               " woke after its singleton instance was finally destroyed; destroying " +
                               sceneObject().ToString());
        platform::Destroy(platform::Ref<platform::Object>(&sceneObject()));
        return;
    }
    if (!AsBase(_instance.Get())->OnResolveSingletonConflict(Self())) {
        platform::Destroy(platform::Ref<platform::Object>(&sceneObject()));
    }
}

template <class T>
void VeskaMonoSingleton<T>::OnDestroy() {
    if (!(_instance == Self())) return;
    _instance.Reset();
    _hasBeenFinalDestroyed = !_allowBeingDestroyed;
    _hasBeenInitialised = false;
}
