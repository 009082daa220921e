/*
 * Converts between local and world placement and edits an object's place among siblings and
 * parents. World setters turn the wanted value into a local one through the parent, store it and
 * mark the caches stale; UpdateWorld recomposes them, ancestors first, when a read needs them.
 * Sibling order is the order of the vector that owns the objects, so reordering moves owning
 * pointers. SetParent checks the request, rewrites the local values if the world ones are to be
 * kept, and leaves the move itself to SceneHost.
 */
#include "platform/scene/Transform.h"

#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneHost.h"

namespace platform {

std::vector<std::unique_ptr<SceneObject>>& Transform::SiblingsOf(SceneObject& object) {
    if (object.parent())
        return object.parent()->children_;
    KELMO_ASSERT(object.scene() != nullptr);
    return object.scene()->DenseRoots();
}

Transform* Transform::parent() const {
    SceneObject* p = sceneObject().parent();
    return p ? &p->transform() : nullptr;
}

Transform& Transform::GetChild(std::size_t index) const {
    if (index >= childCount())
        throw IndexOutOfRangeError("No child at that index");
    return sceneObject().GetChild(index).transform();
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Empty parts are skipped, so "/a//b/" finds the same object as "a/b".
        if (part.empty())
            continue;
        const Transform* next = nullptr;
        for (std::size_t i = 0; i < current->childCount(); ++i) {
            const Transform& child = current->GetChild(i);
            if (child.sceneObject().name() == part) {
                // The first match in sibling order is final: a later sibling of the same name is
                // not tried if the rest of the path fails below this one.
                next = &child;
                break;
            }
        }
        if (!next)
            return nullptr;
        current = next;
    }
    // Still at the start when the path was empty or only slashes, which counts as not found.
    return current == this ? nullptr : const_cast<Transform*>(current);
}

Transform& Transform::root() const {
    return sceneObject().root().transform();
}

// The walk starts at the object itself, so a transform counts as a child of itself; SetParent
// relies on this to refuse a self-parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const SceneObject* o = &sceneObject(); o; o = o->parent()) {
        if (o == &ancestor.sceneObject())
            return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    SceneObject& self = sceneObject();
    if (self.isTemplate() && !self.parent())
        return 0;
    auto& siblings = SiblingsOf(self);
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == &self)
            return static_cast<int>(i);
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    SceneObject& self = sceneObject();
    if (self.isTemplate() && !self.parent())
        return;
    auto& siblings = SiblingsOf(self);
    const int from = GetSiblingIndex();
    const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    if (from == to)
        return;
    auto moved = std::move(siblings[from]);
    siblings.erase(siblings.begin() + from);
    // With the element already taken out, the clamped index is its final place: in A B C D, moving
    // A to 2 leaves B C D, and inserting at 2 gives B C A D.
    siblings.insert(siblings.begin() + to, std::move(moved));
    if (!self.parent())
        self.scene()->ReindexRoots();
}

void Transform::MoveToLastSibling() {
    SceneObject& self = sceneObject();
    if (self.isTemplate() && !self.parent())
        return;
    SetSiblingIndex(static_cast<int>(SiblingsOf(self).size()) - 1);
}

void Transform::MarkSubtreeWorldChanged() {
    worldStale_ = true;
    for (const auto& child : sceneObject().children_)
        child->transform().MarkWorldChanged();
}

void Transform::UpdateWorld() const {
    if (!worldStale_)
        return;
    const Matrix4 local = Matrix4::TRS(localPosition_, localRotation_, localScale_);
    if (const Transform* p = parent()) {
        p->UpdateWorld();
        // A parent at x 10 with scale 2 and a child at local x 3 give 10 + 2 * 3 = 16.
        localToWorld_ = p->localToWorld_ * local;
        worldRotation_ = (p->worldRotation_ * localRotation_).normalized();
        worldScale_ = Vector3(p->worldScale_.x * localScale_.x, p->worldScale_.y * localScale_.y,
                              p->worldScale_.z * localScale_.z);
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    // Every ancestor is fresh by now too, so a later mark on one of them is not cut short and
    // reaches this object.
    worldStale_ = false;
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->toWorldMatrix().MultiplyPoint3x4(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 position) {
    const Transform* p = parent();
    // The reverse of position(): under an unrotated parent at x 10 with scale 2, world x 16 is
    // stored as (16 - 10) / 2 = 3.
    localPosition_ = p ? p->fromWorldMatrix().MultiplyPoint3x4(position) : position;
    MarkWorldChanged();
}

Quaternion Transform::rotation() const {
    if (!parent())
        return localRotation_;
    UpdateWorld();
    return worldRotation_;
}

void Transform::SetRotation(Quaternion rotation) {
    const Transform* p = parent();
    // World is parent times local, so the parent's part is undone on the left: 90 degrees about Y
    // under a parent turned 30 is stored as 60.
    localRotation_ = (p ? Quaternion::Inverse(p->rotation()) * rotation : rotation).normalized();
    MarkWorldChanged();
}

// Either order gives the same result, as each step reads only the parent's placement; the second
// mark ends at once because the first left this object stale.
void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::worldScale() const {
    if (!parent())
        return localScale_;
    UpdateWorld();
    return worldScale_;
}

Matrix4 Transform::toWorldMatrix() const {
    UpdateWorld();
    return localToWorld_;
}

void Transform::SetForward(Vector3 direction) {
    if (direction.magnitudeSquared() < 1e-12f)
        return;
    SetRotation(Quaternion::LookAlong(direction, Vector3::up()));
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    const Vector3 direction = target - position();
    if (direction.magnitudeSquared() < 1e-12f)
        return;
    SetRotation(Quaternion::LookAlong(direction, worldUp));
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
    if (relativeTo == Space::World) {
        SetPosition(position() + translation);
    } else {
        // Rotated but not scaled, so the distance stays in world units: moving 1 along Z on an
        // object of scale 5 moves it 1, not 5.
        SetPosition(position() + TransformDirection(translation));
    }
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    const Quaternion delta = Quaternion::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Delta on the right turns about the object's own axes; on the left, as in the other
        // branch, about the world's.
        localRotation_ = (localRotation_ * delta).normalized();
        MarkWorldChanged();
    } else {
        SetRotation(delta * rotation());
    }
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    SceneObject& self = sceneObject();
    SceneObject* target = newParent ? &newParent->sceneObject() : nullptr;
    if (target == self.parent())
        return;
    if (target && newParent->IsChildOf(*this)) {
        Log::Error("Cannot parent " + self.name() + " under itself or one of its descendants");
        return;
    }
    if (target && target->isTemplate() != self.isTemplate()) {
        Log::Error("Cannot parent " + self.name() + " across a template and a scene");
        return;
    }
    if (self.isTemplate() && !self.parent()) {
        Log::Error("Cannot re-parent the root of a template");
        return;
    }
    if (keepWorld) {
        // The new parent's placement does not depend on this subtree, so the local placement
        // that keeps the world one is known before the move, and set before any callback runs.
        const Vector3 worldPosition = position();
        const Quaternion worldRotation = rotation();
        const Vector3 keptScale = worldScale();
        const Vector3 parentScale = newParent ? newParent->worldScale() : Vector3::one();
        // No local scale can undo a parent axis of 0, so 0 is stored instead of dividing by it;
        // otherwise world 6 under parent 2 gives 3.
        auto divide = [](float world, float parent) { return parent == 0.0f ? 0.0f : world / parent; };
        localPosition_ =
            newParent ? newParent->fromWorldMatrix().MultiplyPoint3x4(worldPosition) : worldPosition;
        localRotation_ =
            (newParent ? Quaternion::Inverse(newParent->rotation()) * worldRotation : worldRotation)
                .normalized();
        localScale_ = Vector3(divide(keptScale.x, parentScale.x), divide(keptScale.y, parentScale.y),
                              divide(keptScale.z, parentScale.z));
    }
    // The cached world values were composed with the old parent, so they go stale even when
    // keepWorld is false and the local values stay as they were.
    MarkWorldChanged();
    SceneHost::Current().Reparent(self, target);
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::Transform)
