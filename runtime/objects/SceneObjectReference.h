#pragma once
// SceneObjectReference: registers its scene object (or one chosen component on it) under a
// name in a table that lives for the whole application, so any code can find it by that name.

#include <map>
#include <string>

#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

class SceneObjectReference : public platform::Component {
    KELMO_OBJECT(SceneObjectReference, platform::Component, "SceneObjectReference")
public:
    static constexpr const char* LOG_TAG = "[SceneObjectReference] ";

    /// `_nameOverride` when set, else the scene object's name.
    std::string _pName() const;

    /// The scene object registered under `name`; null when the name is empty, unknown, or its
    /// reference has been destroyed.
    static platform::Ref<platform::SceneObject> FindSceneObject(const std::string& name);

    /// The referenced component when it is a T, else the first T on the referenced object.
    template <class T>
    static platform::Ref<T> FindComponent(const std::string& name) {
        SceneObjectReference* ref = Lookup(name);
        if (!ref) return {};
        if (ref->_component && DoesReferenceMatchType(*ref, T::StaticType())) {
            return platform::RefCast<T>(ref->_component);
        }
        return ref->sceneObject().FindComponent<T>();
    }

    static void RegisterReference(SceneObjectReference& ref);
    static void UnregisterReference(SceneObjectReference& ref);
    /// `type` is the reference's type, or a class or interface it derives from or implements.
    static bool DoesReferenceMatchType(const SceneObjectReference& ref, const platform::TypeInfo& type);
    static bool DoesReferenceExactlyMatchType(const SceneObjectReference& ref, const platform::TypeInfo& type);

    std::string _nameOverride;
    platform::Ref<platform::Component> _component;

    static void Reflect(platform::TypeBuilder<SceneObjectReference>& t) {
        t.Field("_nameOverride", &SceneObjectReference::_nameOverride, platform::kSerialized);
        t.Field("_component", &SceneObjectReference::_component, platform::kSerialized);
    }

protected:
    void OnWake() override;
    void OnDestroy() override;

private:
    static SceneObjectReference* Lookup(const std::string& name);
    static std::map<std::string, platform::Ref<SceneObjectReference>>& _sReferencesDict();

    const platform::TypeInfo* _type = nullptr;
};
