#pragma once
// Transform: the placement of a SceneObject and its place in the hierarchy. Every object has
// exactly one, always its first component. Hierarchy calls act on the owning object:
// re-parenting moves the subtree (and, across scenes, its scene) and runs the activation
// callbacks when the subtree's active-in-hierarchy state changes.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace platform {

class Transform final : public Component {
    KELMO_OBJECT(Transform, Component, "platform.Transform")
public:
    Transform() = default;

    // Hierarchy.
    Transform* parent() const;
    /// Re-parents the object; `keepWorld` keeps its world position and rotation exactly and its
    /// world scale as far as a local scale can express it. A null parent makes it a root of
    /// its scene. Parenting under itself or a descendant logs an error and does nothing.
    void SetParent(Transform* parent, bool keepWorld = true);
    void SetParent(const Ref<Transform>& parent, bool keepWorld = true) { SetParent(parent.Get(), keepWorld); }

    std::size_t childCount() const { return sceneObject().childCount(); }
    Transform& GetChild(std::size_t index) const;
    /// A direct child by name, or a path "a/b/c" of names below this one; inactive children
    /// are included. Null when not found.
    Transform* Find(std::string_view nameOrPath) const;
    Transform& root() const;
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

private:
    static std::vector<std::unique_ptr<SceneObject>>& SiblingsOf(SceneObject& object);
};

}  // namespace platform
