/*
 * Turns pointer drags and normalised positions into moves of the content's anchored position. Both
 * paths measure the content in the viewport's local space. A drag records its starting point in
 * OnDragStart, and OnDrag places the content relative to it and then pulls it back within the
 * edges through the same code that the position setters use.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <array>

#include "platform/math/Scalar.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UiGeometry.h"

namespace platform {

RectTransform* ScrollView::View() const {
    if (viewport_)
        return viewport_.Get();
    return sceneObject().FindComponent<RectTransform>().Get();
}

Rect ScrollView::viewRect() const {
    const RectTransform* view = View();
    return view ? view->rect() : Rect();
}

// Takes the content's world corners into the view's space and grows a box around all four, so a
// rotated or scaled content is measured by the upright box that it spans there.
Box ScrollView::contentBoundsInView() const {
    const RectTransform* view = View();
    if (!view || !content_)
        return {};
    std::array<Vector3, 4> corners;
    content_->GetWorldCorners(corners);
    const Matrix4 toView = view->transform().fromWorldMatrix();
    Vector3 min = toView.MultiplyPoint3x4(corners[0]);
    Vector3 max = min;
    for (const Vector3& corner : corners) {
        const Vector3 p = toView.MultiplyPoint3x4(corner);
        min = Vector3::Min(min, p);
        max = Vector3::Max(max, p);
    }
    Box box;
    box.SetMinMax(min, max);
    return box;
}

float ScrollView::HiddenAlong(int axis) const {
    const Box bounds = contentBoundsInView();
    const Rect view = viewRect();
    return bounds.size()[axis] - (axis == 0 ? view.width : view.height);
}

// The share of the hidden length lying before the view's min edge. With the view from 0 to 100 and
// the content from -50 to 250, 200 is hidden and the result is (0 + 50) / 200 = 0.25. The early
// return also keeps the division away from zero.
float ScrollView::NormalizedAlong(int axis) const {
    const float hidden = HiddenAlong(axis);
    if (hidden <= 0.0f)
        return 0.0f;
    const Rect view = viewRect();
    const float viewMin = axis == 0 ? view.xMin() : view.yMin();
    return (viewMin - contentBoundsInView().min()[axis]) / hidden;
}

void ScrollView::SetNormalizedAlong(int axis, float value) {
    const float hidden = HiddenAlong(axis);
    if (!content_ || hidden <= 0.0f)
        return;
    const Rect view = viewRect();
    const float viewMin = axis == 0 ? view.xMin() : view.yMin();
    const float wantedMin = viewMin - Scalar::Clamp01(value) * hidden;
    // Only the difference from the present place is applied, so the content's own anchors and
    // pivot need not be known. It is measured in the view's space but added to the anchored
    // position, hence the content is expected to be a child of the viewport.
    const float move = wantedMin - contentBoundsInView().min()[axis];
    Vector2 position = content_->anchoredPosition();
    position[axis] += move;
    content_->SetAnchoredPosition(position);
}

Vector2 ScrollView::normalizedPosition() const {
    return {NormalizedAlong(0), NormalizedAlong(1)};
}

void ScrollView::SetNormalizedPosition(Vector2 position) {
    SetNormalizedAlong(0, position.x);
    SetNormalizedAlong(1, position.y);
}

void ScrollView::OnDragStart(const PointerEvent& event) {
    const RectTransform* view = View();
    // Cleared before the checks, so a refused start leaves OnDrag without effect.
    dragging_ = false;
    if (!content_ || !view || !isActiveAndEnabled())
        return;
    // From where the press began, so the content keeps under the finger across the threshold.
    if (!UiGeometry::ScreenToLocalPointInRect(*view, event.pressPosition, event.pressCamera,
                                              dragStartPointer_))
        return;
    dragStartContent_ = content_->anchoredPosition();
    dragging_ = true;
}

void ScrollView::OnDrag(const PointerEvent& event) {
    const RectTransform* view = View();
    if (!dragging_ || !content_ || !view || !isActiveAndEnabled())
        return;
    Vector2 pointer;
    if (!UiGeometry::ScreenToLocalPointInRect(*view, event.position, event.pressCamera, pointer))
        return;
    // Measured from the start of the drag and not from the last event, so errors do not add up and
    // the content meets the pointer again after being held at an edge.
    const Vector2 offset = pointer - dragStartPointer_;
    Vector2 position = dragStartContent_;
    const bool allowed[2] = {horizontal_, vertical_};
    for (int axis = 0; axis < 2; ++axis)
        if (allowed[axis] && HiddenAlong(axis) > 0.0f)
            position[axis] += offset[axis];
    content_->SetAnchoredPosition(position);
    // Never beyond the content's edges.
    for (int axis = 0; axis < 2; ++axis) {
        if (!allowed[axis] || HiddenAlong(axis) <= 0.0f)
            continue;
        // Read after the move: a value of 1.2 is past the far edge, and SetNormalizedAlong clamps
        // it to 1 and moves the content back.
        const float n = NormalizedAlong(axis);
        if (n < 0.0f || n > 1.0f)
            SetNormalizedAlong(axis, n);
    }
}

void ScrollView::OnDragEnd(const PointerEvent&) {
    dragging_ = false;
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::ScrollView)
