#pragma once
// Transform: the placement of a SceneObject and its place in the hierarchy. Every object has
// exactly one, always its first component. Hierarchy calls act on the owning object:
// re-parenting moves the subtree (and, across scenes, its scene) and runs the activation
// callbacks when the subtree's active-in-hierarchy state changes.
//
// Placement is stored locally (position, rotation, scale relative to the parent). World values
// are composed through the parents when first read after a change and kept until the object, an
// ancestor or its parenting changes: a write stores the local value and marks the cached world
// values of the object and its descendants stale (nothing more for an object whose world values
// are stale already). Conventions: left-handed, Y up, Z forward, Euler angles in degrees applied
// Z, then X, then Y.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/math/Matrix4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace platform {

class SceneObject;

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
    void SetParent(const Ref<Transform>& parent, bool keepWorld = true) {
        SetParent(parent.Get(), keepWorld);
    }

    inline std::size_t childCount() const;  // defined in SceneObject.h
    Transform& GetChild(std::size_t index) const;
    /// A direct child by name, or a path "a/b/c" of names below this one; inactive children
    /// are included. Null when not found.
    Transform* Find(std::string_view nameOrPath) const;
    Transform& root() const;
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void MoveToFirstSibling() { SetSiblingIndex(0); }
    void MoveToLastSibling();

    // Local placement.
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 position) {
        localPosition_ = position;
        MarkWorldChanged();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion rotation) {
        localRotation_ = rotation.normalized();
        MarkWorldChanged();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 scale) {
        localScale_ = scale;
        MarkWorldChanged();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) {
        localRotation_ = Quaternion::Euler(degrees);
        MarkWorldChanged();
    }

    // World placement.
    Vector3 position() const;
    void SetPosition(Vector3 position);
    Quaternion rotation() const;
    void SetRotation(Quaternion rotation);
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    /// The world scale as far as a scale vector can express it (no skew).
    Vector3 worldScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    /// Turns the object so that its forward axis points along `direction` (nothing for zero).
    void SetForward(Vector3 direction);

    Matrix4 toWorldMatrix() const;
    Matrix4 fromWorldMatrix() const { return toWorldMatrix().inverse(); }

    /// A local point to world space (position, rotation and scale applied).
    Vector3 TransformPoint(Vector3 point) const { return toWorldMatrix().MultiplyPoint3x4(point); }
    Vector3 InverseTransformPoint(Vector3 point) const { return fromWorldMatrix().MultiplyPoint3x4(point); }
    /// A local direction to world space (rotation only).
    Vector3 TransformDirection(Vector3 direction) const { return rotation() * direction; }
    Vector3 InverseTransformDirection(Vector3 direction) const {
        return Quaternion::Inverse(rotation()) * direction;
    }
    /// A local vector to world space (rotation and scale).
    Vector3 TransformVector(Vector3 vector) const { return toWorldMatrix().MultiplyVector(vector); }
    Vector3 InverseTransformVector(Vector3 vector) const { return fromWorldMatrix().MultiplyVector(vector); }

    /// Rotates so that forward points at `target`, with up as close to `worldUp` as possible;
    /// nothing when the target is at the object's position.
    void LookAt(Vector3 target, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) {
        LookAt(target.position(), worldUp);
    }

    enum class Space { World, Self };
    void Translate(Vector3 translation, Space relativeTo = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);

private:
    friend class Engine;       // re-parenting marks the moved subtree's world values stale
    friend class SceneObject;  // holds its transform

    /// After a change of the local placement or the parent.
    void MarkWorldChanged() {
        if (!worldStale_)
            MarkSubtreeWorldChanged();
    }
    void MarkSubtreeWorldChanged();
    /// Brings the cached world values up to date (the parents' first).
    void UpdateWorld() const;

    // The cached world values first, the local ones last: the object's own flags follow its
    // transform, so that a frame's write of a local value and the pass's check of the object
    // read one cache line.
    mutable Matrix4 localToWorld_;
    mutable Quaternion worldRotation_;
    mutable Vector3 worldScale_;
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_ = Vector3::one();
    Vector3 localPosition_;
    // Stale implies stale descendants, so a mark stops at an object already stale.
    mutable bool worldStale_ = true;

    static std::vector<std::unique_ptr<SceneObject>>& SiblingsOf(SceneObject& object);
};

}  // namespace platform

// The object holds its transform, so it needs the complete class; included last so that either
// header can be included first.
#include "platform/scene/SceneObject.h"
