#pragma once
// ScrollView: lets a content rect be dragged inside a viewport rect, along the axes it allows,
// never beyond the content's edges (no elastic overshoot, no inertia). Positions are normalised
// per axis: 0 shows the content's left (bottom) edge at the viewport's, 1 its right (top) edge;
// along an axis where the content is no longer than the viewport nothing moves and the position
// reads 0.

#include "platform/math/Box.h"
#include "platform/math/Vector2.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/RectTransform.h"

namespace platform {

class ScrollView : public Component, public IDragHandler {
    KELMO_OBJECT(ScrollView, Component, "platform.ScrollView", IDragHandler)
public:
    ScrollView() = default;

    /// The visible area; the scroll view's own rect when empty.
    const Ref<RectTransform>& viewport() const { return viewport_; }
    void SetViewport(Ref<RectTransform> viewport) { viewport_ = std::move(viewport); }
    /// What scrolls; expected to be a child of the viewport.
    const Ref<RectTransform>& content() const { return content_; }
    void SetContent(Ref<RectTransform> content) { content_ = std::move(content); }
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool value) { horizontal_ = value; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool value) { vertical_ = value; }

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float horizontalNormalizedPosition() const { return NormalizedAlong(0); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedAlong(0, value); }
    float verticalNormalizedPosition() const { return NormalizedAlong(1); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedAlong(1, value); }

    /// The viewport's rect, and the box the content's corners span in the viewport's space.
    Rect viewRect() const;
    Box contentBoundsInView() const;

    void OnDragStart(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnDragEnd(const PointerEvent& event) override;

    static void Reflect(TypeBuilder<ScrollView>& t) {
        t.Field("viewport", &ScrollView::viewport_, kSerialized);
        t.Field("content", &ScrollView::content_, kSerialized);
        t.Field("horizontal", &ScrollView::horizontal_, kSerialized);
        t.Field("vertical", &ScrollView::vertical_, kSerialized);
    }

private:
    RectTransform* View() const;
    float NormalizedAlong(int axis) const;
    void SetNormalizedAlong(int axis, float value);
    /// The content's length beyond the viewport's along `axis` (<= 0: nothing to scroll).
    float HiddenAlong(int axis) const;

    Ref<RectTransform> viewport_;
    Ref<RectTransform> content_;
    bool horizontal_ = true;
    bool vertical_ = true;
    bool dragging_ = false;
    Vector2 dragStartPointer_;
    Vector2 dragStartContent_;
};

}  // namespace platform
