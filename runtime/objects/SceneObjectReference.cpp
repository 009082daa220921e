/*
 * Keeps a table from names to scene references that is filled as references wake and emptied as
 * they are destroyed. Waking first settles the type the reference stands for and then registers
 * it, so a lookup never meets an entry without a type. The first holder of a name keeps it, and
 * later ones are refused with an error.
 */
#include "runtime/objects/SceneObjectReference.h"

#include "platform/core/Log.h"

std::map<std::string, platform::Ref<SceneObjectReference>>& SceneObjectReference::_sReferencesDict() {
    static std::map<std::string, platform::Ref<SceneObjectReference>> references;
    return references;
}

std::string SceneObjectReference::_pName() const {
    // Worked out anew on each call, so unregistering finds the entry made at waking only if
    // neither the override nor the object's name has changed since.
    return _nameOverride.empty() ? sceneObject().name() : _nameOverride;
}

SceneObjectReference* SceneObjectReference::Lookup(const std::string& name) {
    if (name.empty()) return nullptr;
    auto& references = _sReferencesDict();
    auto it = references.find(name);
    // The entry may outlast its object, so callers have to check for null even when the name is
    // known.
    return it == references.end() ? nullptr : it->second.Get();
}

platform::Ref<platform::SceneObject> SceneObjectReference::FindSceneObject(const std::string& name) {
    SceneObjectReference* ref = Lookup(name);
    return ref ? platform::Ref<platform::SceneObject>(ref->sceneObject()) : platform::Ref<platform::SceneObject>();
}

void SceneObjectReference::RegisterReference(SceneObjectReference& ref) {
    auto& references = _sReferencesDict();
    const std::string name = ref._pName();
    if (references.count(name)) {
        platform::Log::Error(std::string(LOG_TAG) + "Already registered reference named '" + name + "'");
        return;
    }
    references.emplace(name, platform::Ref<SceneObjectReference>(ref));
}

void SceneObjectReference::UnregisterReference(SceneObjectReference& ref) {
    auto& references = _sReferencesDict();
    const std::string name = ref._pName();
    auto it = references.find(name);
    if (it == references.end()) {
        platform::Log::Warning(std::string(LOG_TAG) + "Reference named '" + name + "' not registered");
        return;
    }
    // A duplicate that was never registered must not remove the entry of the one that was.
    if (it->second == platform::Ref<SceneObjectReference>(ref)) references.erase(it);
}

bool SceneObjectReference::DoesReferenceMatchType(const SceneObjectReference& ref, const platform::TypeInfo& type) {
    // Before the reference has woken there is no type, and nothing matches.
    return ref._type && ref._type->IsA(type);
}

bool SceneObjectReference::DoesReferenceExactlyMatchType(const SceneObjectReference& ref,
                                                         const platform::TypeInfo& type) {
    // Compares type addresses, so a base class of the referenced component does not match here,
    // although it does in DoesReferenceMatchType.
    return ref._type == &type;
}

void SceneObjectReference::OnWake() {
    platform::Component* component = _component.Get();
    // Takes the component's runtime type rather than the declared base. Without a chosen component
    // the reference stands for the scene object itself.
    _type = component ? &component->GetType() : &platform::SceneObject::StaticType();
    RegisterReference(*this);
}

void SceneObjectReference::OnDestroy() { UnregisterReference(*this); }

KELMO_REGISTER_TYPE(SceneObjectReference)
