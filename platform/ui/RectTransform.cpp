/*
 * Computes a UI element's rectangle from its anchors, pivot, size and parent rectangle, and keeps
 * the object's local position in step. Once placed, the transform holds the position and
 * anchoredPosition() derives it from there; while pending_ is set, the value waits in
 * anchoredPosition_ until ResolvePending finds the object in a scene. Setters that alter the
 * rectangle go through ChangeRect, which restores the anchored positions of this element and those
 * below it after the change.
 */
#include "platform/ui/RectTransform.h"

#include <utility>
#include <vector>

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace platform {

RectTransform* RectTransform::parentRect() const {
    if (!isAttached())
        return nullptr;
    const SceneObject* parent = sceneObject().parent();
    if (!parent)
        return nullptr;
    return parent->FindComponent<RectTransform>().Get();
}

Rect RectTransform::ParentRectOrZero() const {
    if (const RectTransform* parent = parentRect())
        return parent->rect();
    return {};
}

// Under a parent 200 wide with a centred pivot, anchors 0 and 1 give a box from -100 to 100, and a
// pivot of 0.25 gives -50.
Vector2 RectTransform::AnchorReference() const {
    const Rect p = ParentRectOrZero();
    const Vector2 boxMin{p.x + p.width * anchorMin_.x, p.y + p.height * anchorMin_.y};
    const Vector2 boxMax{p.x + p.width * anchorMax_.x, p.y + p.height * anchorMax_.y};
    return {boxMin.x + (boxMax.x - boxMin.x) * pivot_.x, boxMin.y + (boxMax.y - boxMin.y) * pivot_.y};
}

void RectTransform::ResolvePending() const {
    if (!pending_ || !isAttached() || !sceneObject().scene())
        return;
    // Cleared before the comparison, so an object that was moved keeps its place and the stored
    // value is not applied later.
    pending_ = false;
    // Moved since the read (a copy placed at a pose, say): the move wins.
    if (transform().localPosition() != localPositionAtRead_)
        return;
    const_cast<RectTransform*>(this)->PlaceAt(anchoredPosition_);
}

void RectTransform::PlaceAt(Vector2 anchoredPosition) {
    const Vector2 at = AnchorReference() + anchoredPosition;
    Transform& t = transform();
    const Vector3 local = t.localPosition();
    if (local.x != at.x || local.y != at.y)
        t.SetLocalPosition({at.x, at.y, local.z});
}

Vector2 RectTransform::anchoredPosition() const {
    if (!isAttached())
        return anchoredPosition_;
    if (pending_) {
        ResolvePending();
        // Still pending means there is no scene yet, so the transform does not hold the position.
        if (pending_)
            return anchoredPosition_;
    }
    const Vector3 local = transform().localPosition();
    return Vector2{local.x, local.y} - AnchorReference();
}

template <class F>
void RectTransform::ChangeRect(F&& change) {
    ResolvePending();
    if (pending_ || !isAttached()) {
        // Not in a scene yet: the designer position is applied once it is.
        change();
        return;
    }
    // Every element below keeps its anchored position: read them all before the change (an
    // element's rect depends on its parent's), then place them again.
    std::vector<std::pair<RectTransform*, Vector2>> below;
    std::vector<const SceneObject*> stack{&sceneObject()};
    while (!stack.empty()) {
        const SceneObject* object = stack.back();
        stack.pop_back();
        for (std::size_t i = object->childCount(); i-- > 0;) {
            const SceneObject& child = object->GetChild(i);
            if (!child.IsAlive())
                continue;
            // A child without a RectTransform ends the descent: elements under it lay out against
            // a zero rect and do not depend on this one.
            if (RectTransform* rt = child.FindComponent<RectTransform>().Get()) {
                below.emplace_back(rt, rt->anchoredPosition());
                stack.push_back(&child);
            }
        }
    }
    const Vector2 own = anchoredPosition();
    change();
    // The reference point may have moved. In a parent 200 wide with a centred pivot, taking both
    // anchors from 0.5 to 0 at anchored x 10 moves local x from 10 to -90.
    PlaceAt(own);
    for (auto& [rt, position] : below)
        rt->PlaceAt(position);
}

void RectTransform::SetAnchorMin(Vector2 anchor) {
    ChangeRect([&] { anchorMin_ = anchor; });
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
    ChangeRect([&] { anchorMax_ = anchor; });
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    if (!isAttached()) {
        // Set in an initialiser: placed once the object is in a scene, as a designer value.
        anchoredPosition_ = position;
        pending_ = true;
        // Zero stands in for the position at read, so a transform that is off the origin when the
        // value would be applied overrides it.
        localPositionAtRead_ = Vector3();
        return;
    }
    ResolvePending();
    if (pending_) {
        anchoredPosition_ = position;
        return;
    }
    PlaceAt(position);
}

void RectTransform::SetSizeDelta(Vector2 size) {
    ChangeRect([&] { sizeDelta_ = size; });
}

void RectTransform::SetPivot(Vector2 pivot) {
    ChangeRect([&] { pivot_ = pivot; });
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Vector2{sizeDelta_.x * pivot_.x, sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2{sizeDelta_.x * (1.0f - pivot_.x), sizeDelta_.y * (1.0f - pivot_.y)};
}

// With pivot 0.5, sizeDelta 100 and anchored position 10 the offsets are -40 and 60. Setting the
// minimum to -20 is a change of 20: sizeDelta becomes 80, the position 20, and the maximum stays
// 60.
void RectTransform::SetOffsetMin(Vector2 offset) {
    const Vector2 change = offset - offsetMin();
    const Vector2 position = anchoredPosition();
    ChangeRect([&] { sizeDelta_ = sizeDelta_ - change; });
    SetAnchoredPosition(position + Vector2{change.x * (1.0f - pivot_.x), change.y * (1.0f - pivot_.y)});
}

void RectTransform::SetOffsetMax(Vector2 offset) {
    const Vector2 change = offset - offsetMax();
    const Vector2 position = anchoredPosition();
    ChangeRect([&] { sizeDelta_ = sizeDelta_ + change; });
    SetAnchoredPosition(position + Vector2{change.x * pivot_.x, change.y * pivot_.y});
}

// Solves the sum in rect() for sizeDelta: size 150 in a parent 200 wide with anchors 0 and 1 gives
// -50.
void RectTransform::SetSizeKeepingAnchors(RectAxis axis, float size) {
    const int a = static_cast<int>(axis);
    const Rect p = ParentRectOrZero();
    const float parentSize = a == 0 ? p.width : p.height;
    const float anchorSpan = a == 0 ? anchorMax_.x - anchorMin_.x : anchorMax_.y - anchorMin_.y;
    Vector2 delta = sizeDelta_;
    (a == 0 ? delta.x : delta.y) = size - parentSize * anchorSpan;
    SetSizeDelta(delta);
}

void RectTransform::PlaceFromParentEdge(RectEdge edge, float inset, float size) {
    const bool horizontal = edge == RectEdge::Left || edge == RectEdge::Right;
    const bool fromEnd = edge == RectEdge::Right || edge == RectEdge::Top;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    Vector2 position = anchoredPosition();
    ChangeRect([&] {
        if (horizontal) {
            anchorMin_.x = anchorMax_.x = anchor;
            sizeDelta_.x = size;
        } else {
            anchorMin_.y = anchorMax_.y = anchor;
            sizeDelta_.y = size;
        }
    });
    // Both anchors sit on the edge, so the anchor box has no length and sizeDelta is the whole
    // size. For the right edge with inset 10, size 50 and pivot 0.5 the pivot lies at -35, and the
    // element spans -60 to -10.
    const float pivotOnAxis = horizontal ? pivot_.x : pivot_.y;
    const float along = fromEnd ? -inset - size * (1.0f - pivotOnAxis) : inset + size * pivotOnAxis;
    (horizontal ? position.x : position.y) = along;
    SetAnchoredPosition(position);
}

// Recurses up the chain of parent rects. Position plays no part, so the result is the same while a
// position is pending.
Rect RectTransform::rect() const {
    const Rect p = ParentRectOrZero();
    const Vector2 size{p.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                       p.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::GetLocalCorners(std::array<Vector3, 4>& corners) const {
    const Rect r = rect();
    corners = {Vector3{r.xMin(), r.yMin(), 0.0f}, Vector3{r.xMin(), r.yMax(), 0.0f},
               Vector3{r.xMax(), r.yMax(), 0.0f}, Vector3{r.xMax(), r.yMin(), 0.0f}};
}

void RectTransform::GetWorldCorners(std::array<Vector3, 4>& corners) const {
    // The matrix has to include a waiting anchored position, so that is applied first.
    ResolvePending();
    GetLocalCorners(corners);
    const Matrix4 toWorld = transform().toWorldMatrix();
    for (Vector3& corner : corners)
        corner = toWorld.MultiplyPoint3x4(corner);
}

void RectTransform::OnBeforeWrite() {
    // The field goes stale while the transform holds the position, so it is refreshed before being
    // written out.
    anchoredPosition_ = anchoredPosition();
}

void RectTransform::OnAfterRead() {
    pending_ = true;
    localPositionAtRead_ = transform().localPosition();
}

void RectTransform::OnWake() {
    ResolvePending();
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::RectTransform)
