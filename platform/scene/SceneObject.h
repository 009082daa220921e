#pragma once
// SceneObject: a named node of a scene with a Transform and components. It owns its
// components and its children; a scene owns its root objects. The transform is held inside
// the object (one block for both: the frame reads the object's flags and its placement
// together). An object is active in the
// hierarchy when it and all its ancestors are active and it lies in a scene (templates lie in
// none and never wake).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace platform {

class Scene;

class SceneObject final : public Object {
    KELMO_OBJECT(SceneObject, Object, "platform.SceneObject")
public:
    SceneObject();
    ~SceneObject() override;

    /// Creates an active object with a Transform as a root of the active scene.
    static Ref<SceneObject> Create(std::string name = "New Object");
    /// Creates an active object under `parent` (in its scene), or a root of the active scene
    /// when `parent` is absent.
    static Ref<SceneObject> Create(std::string name, const Ref<Transform>& parent);
    /// Creates an object in no scene, like a template: it never wakes until the content layer
    /// inserts it into a scene. Its children are made with `Create(name, parent)`.
    static std::unique_ptr<SceneObject> CreateDetached(std::string name);

    Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    /// Active itself and all its ancestors. Only objects in a scene ever wake.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Changes the flag first, then runs the callbacks over the subtree: wake or enable for the
    /// components that become active, disable (and routine stops) for those that stop being
    /// active. A template's flag changes without callbacks.
    void SetActive(bool active);

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool HasTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    /// Designer flags for tools that list objects (a bit set; 0 by default). The engine itself
    /// does not read them.
    int hideFlags() const { return hideFlags_; }
    void SetHideFlags(int flags) { hideFlags_ = flags; }

    /// The scene this object lies in, or null for a template.
    Scene* scene() const { return scene_; }
    bool isTemplate() const { return scene_ == nullptr; }

    void SetName(std::string name) override;

    /// Adds a component. `init` runs before the component wakes (designer fields are set there);
    /// on an object active in the hierarchy OnWake and OnEnable run before this returns.
    template <class T>
    Ref<T> AddComponent(const std::function<void(T&)>& init = {}) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a component type");
        auto component = std::make_unique<T>();
        if (init)
            init(*component);
        // Taken before the component wakes: its callbacks may destroy it, and its memory with it.
        Ref<T> ref(component.get());
        Attach(std::move(component));
        return ref;
    }
    /// Adds a component of a registered type by its descriptor; null when it has no factory.
    Ref<Component> AddComponent(const TypeInfo& type, const std::function<void(Component&)>& init = {});

    /// Components in add order, the Transform first.
    std::size_t componentCount() const { return components_.size(); }
    Component& GetComponentAt(std::size_t index) const { return *components_.at(index); }

    /// First component of type T on this object (any enabled state), or empty.
    template <class T>
    Ref<T> FindComponent() const {
        for (const auto& c : components_) {
            if (!c->IsAlive())
                continue;
            if (auto* t = dynamic_cast<T*>(c.get()))
                return Ref<T>(t);
        }
        return {};
    }
    template <class T>
    std::vector<Ref<T>> FindComponents() const {
        std::vector<Ref<T>> out;
        AppendComponents<T>(out);
        return out;
    }
    /// This object first, then its descendants depth-first; inactive objects only on request.
    template <class T>
    Ref<T> FindComponentInChildren(bool includeInactive = false) const {
        Ref<T> found;
        VisitSubtree(includeInactive, [&](const SceneObject& o) {
            found = o.FindComponent<T>();
            return !found.IsSet();
        });
        return found;
    }
    template <class T>
    std::vector<Ref<T>> FindComponentsInChildren(bool includeInactive = false) const {
        std::vector<Ref<T>> out;
        VisitSubtree(includeInactive, [&](const SceneObject& o) {
            o.AppendComponents<T>(out);
            return true;
        });
        return out;
    }
    /// This object first, then its ancestors; inactive objects only on request.
    template <class T>
    Ref<T> FindComponentInParents(bool includeInactive = false) const {
        for (const SceneObject* o = this; o; o = o->parent_) {
            if (!includeInactive && !o->activeInHierarchy_)
                continue;
            if (auto found = o->FindComponent<T>())
                return found;
        }
        return {};
    }

    // Hierarchy (Transform forwards here).
    SceneObject* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    SceneObject& GetChild(std::size_t index) const { return *children_.at(index); }
    /// The root of this object's hierarchy.
    SceneObject& root();

    /// Visits this object and its descendants depth-first pre-order while `visit` returns
    /// true; inactive objects (and their subtrees) only when `includeInactive`.
    void VisitSubtree(bool includeInactive, const std::function<bool(const SceneObject&)>& visit) const;

private:
    friend class Engine;
    friend class Transform;
    friend class Scene;

    template <class T>
    void AppendComponents(std::vector<Ref<T>>& out) const {
        for (const auto& c : components_) {
            if (!c->IsAlive())
                continue;
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.emplace_back(t);
        }
    }
    bool VisitImpl(bool includeInactive, const std::function<bool(const SceneObject&)>& visit) const;

    /// Deletes a component it holds, except its own transform, which goes with the object.
    struct ComponentDeleter {
        void operator()(Component* component) const noexcept;
    };

    void Attach(std::unique_ptr<Component> component);
    /// Recomputes active-in-hierarchy for this subtree (templates too: their flags read as if
    /// they lay in a scene, but they never wake).
    void RefreshActiveFlags();

    // Its first component. Constructed after the object's own handle is taken and destroyed
    // after every other component.
    mutable Transform transform_;
    // Read for every entry of every frame pass: right after the transform's local placement
    // (see Transform.h), which most per-frame callbacks write.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    std::vector<std::unique_ptr<Component, ComponentDeleter>> components_;
    std::vector<std::unique_ptr<SceneObject>> children_;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::string tag_ = "None";
    int layer_ = 0;
    int hideFlags_ = 0;
    // The last activation or deactivation walk over this object was an activation: its
    // components woke and were enabled. A move compares it with the active state it ends in.
    bool walkedActive_ = false;
    // Non-zero while a destruction is taking this object: the destruction's id, set on the
    // destroyed root at once and on every other object when its OnDestroy sweep begins.
    std::uint32_t destruction_ = 0;
    std::size_t rootIndex_ = 0;  // its place among its scene's roots, while it is one
};

inline Transform& Component::transform() const {
    return sceneObject().transform();
}

inline std::size_t Transform::childCount() const {
    return sceneObject().childCount();
}

}  // namespace platform
