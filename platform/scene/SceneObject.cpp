/*
 * Builds scene objects, places them in the hierarchy and keeps their active flags and components.
 * An object is owned by its parent or, as a root, by its scene, while parent_ and scene_ are plain
 * back pointers. Changes are made to the object's own state first and then reported to the
 * SceneHost, which runs the callbacks. Without a running host, SetActive and Attach change state
 * only, whereas Create throws.
 */
#include "platform/scene/SceneObject.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneHost.h"
#include "platform/scene/Transform.h"

namespace platform {

SceneObject::SceneObject() {
    transform_.owner_ = this;
    // The embedded transform takes the first entry, so component searches find it like any other.
    components_.emplace_back(&transform_);
}

SceneObject::~SceneObject() {
    // Children go first, then components, the transform last (with the object); every handle
    // below reads empty before memory goes.
    children_.clear();
    components_.clear();
}

// The transform is a member of the object, not its own allocation, so deleting it here would
// corrupt memory.
void SceneObject::ComponentDeleter::operator()(Component* component) const noexcept {
    if (component != &component->sceneObject().transform_)
        delete component;
}

Ref<SceneObject> SceneObject::Create(std::string name) {
    return Create(std::move(name), Ref<Transform>());
}

std::unique_ptr<SceneObject> SceneObject::CreateDetached(std::string name) {
    auto object = std::make_unique<SceneObject>();
    object->SetName(std::move(name));
    // The flag reads true even with no scene, so children created under this object start as
    // active too; walkedActive_ stays false.
    object->activeInHierarchy_ = true;
    return object;
}

Ref<SceneObject> SceneObject::Create(std::string name, const Ref<Transform>& parent) {
    SceneHost& engine = SceneHost::Current();
    auto object = std::make_unique<SceneObject>();
    SceneObject* raw = object.get();
    raw->SetName(std::move(name));
    Transform* parentTransform = parent.Get();
    if (parentTransform) {
        SceneObject& p = parentTransform->sceneObject();
        raw->parent_ = &p;
        raw->scene_ = p.scene_;
        raw->activeInHierarchy_ = p.activeInHierarchy_;
        // Under an active parent in a scene this is true; under a detached parent
        // activeInHierarchy_ is true but scene_ is null, so it is false.
        raw->walkedActive_ = raw->activeInHierarchy_ && p.scene_ != nullptr;
        p.children_.push_back(std::move(object));
    } else {
        Scene& scene = engine.activeScene();
        raw->scene_ = &scene;
        raw->activeInHierarchy_ = true;
        raw->walkedActive_ = true;
        scene.AddRoot(std::move(object));
    }
    return Ref<SceneObject>(raw);
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    // Read before RefreshActiveFlags overwrites it; the host needs the old state to tell whether
    // anything changed in the hierarchy.
    const bool wasActive = activeInHierarchy_;
    activeSelf_ = active;
    RefreshActiveFlags();
    if (isTemplate() || !IsAlive())
        return;
    if (SceneHost* engine = SceneHost::TryCurrent())
        engine->OnActiveChanged(*this, wasActive);
}

void SceneObject::SetName(std::string name) {
    // Components carry a copy of the object's name. They are served first because the last line
    // moves the string away.
    for (auto& c : components_)
        c->Object::SetName(name);
    Object::SetName(std::move(name));
}

Ref<Component> SceneObject::AddComponent(const TypeInfo& type, const std::function<void(Component&)>& init) {
    if (!type.factory) {
        Log::Error("Cannot add a component of type " + type.qualifiedName + ": it cannot be created");
        return {};
    }
    std::unique_ptr<Object> made = type.factory();
    auto* component = dynamic_cast<Component*>(made.get());
    // A second Transform is refused, and `made` still owns the rejected object and frees it on
    // return.
    if (!component || dynamic_cast<Transform*>(component)) {
        Log::Error("Cannot add " + type.qualifiedName + " as a component");
        return {};
    }
    made.release();
    std::unique_ptr<Component> owned(component);
    if (init)
        init(*component);
    // Taken before Attach, whose callbacks may destroy the component.
    Ref<Component> ref(component);
    Attach(std::move(owned));
    return ref;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Set before the entry is made, since the deleter of components_ asks a component for its
    // object.
    raw->owner_ = this;
    raw->Object::SetName(name());
    components_.emplace_back(component.release());
    if (SceneHost* engine = SceneHost::TryCurrent())
        engine->OnComponentAttached(*raw);
}

// Works from the top down and trusts the parent's flag to be current. With a parent switched off,
// a child whose activeSelf_ is true still gets false, and so do its own children.
void SceneObject::RefreshActiveFlags() {
    activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    for (auto& child : children_)
        child->RefreshActiveFlags();
}

SceneObject& SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return *o;
}

void SceneObject::VisitSubtree(bool includeInactive,
                               const std::function<bool(const SceneObject&)>& visit) const {
    VisitImpl(includeInactive, visit);
}

bool SceneObject::VisitImpl(bool includeInactive,
                            const std::function<bool(const SceneObject&)>& visit) const {
    // True here means "go on with the siblings": the dead object's subtree is skipped but the walk
    // continues. Only a false from `visit` travels up and ends it.
    if (!IsAlive())
        return true;
    if (!includeInactive && !activeInHierarchy_)
        return true;
    if (!visit(*this))
        return false;
    for (const auto& child : children_) {
        if (!child->VisitImpl(includeInactive, visit))
            return false;
    }
    return true;
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::SceneObject)
