#pragma once
// RectTransform: the rectangle a UI element covers, in the plane z = 0 of its object's
// transform, laid out inside the rectangle of its parent's RectTransform.
//
// Layout, per axis, in the parent's local space (P = the parent's rect):
// - the anchor box runs from P.min + P.size * anchorMin to P.min + P.size * anchorMax;
// - the element's size is the anchor box's size + `sizeDelta`;
// - its pivot lies `anchoredPosition` away from the point of the anchor box at `pivot`;
// - `offsetMin` / `offsetMax` are the element's min / max corners measured from the anchor
//   box's min / max corners (setting one keeps the other corner in place).
// An element whose parent has no RectTransform lays out against a zero-sized rect at the
// parent's origin: its size is `sizeDelta` and `anchoredPosition` is its local position.
//
// The element places its object: the pivot is the object's local position (x, y; z is left as
// it is), so moving the transform moves the element and the anchored position reads back from
// it. A change of an element's rect keeps the anchored positions of the RectTransforms below it
// and moves them accordingly. Rotation and scale come from the transform as they are.
//
// Content: the designer fields are anchorMin, anchorMax, anchoredPosition, sizeDelta and pivot;
// the anchored position places the object once it is in a scene (it wins over the transform's
// x and y in the file, unless the object is moved before that).

#include <array>

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/reflect/Reflection.h"
#include "platform/reflect/SerializationHooks.h"
#include "platform/scene/Component.h"

namespace platform {

enum class RectAxis { Horizontal = 0, Vertical = 1 };
enum class RectEdge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

class RectTransform : public Component, public ISerializationHooks {
    KELMO_OBJECT(RectTransform, Component, "platform.RectTransform", ISerializationHooks)
public:
    RectTransform() = default;

    /// Fractions of the parent's rect; (0.5, 0.5) both by default.
    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 anchor);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 anchor);
    /// The pivot's offset from its reference point in the anchor box, in the parent's units.
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    /// The size beyond the anchor box's; (100, 100) by default.
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 size);
    /// The point of the rectangle at the object's origin, as a fraction of its size; (0.5, 0.5)
    /// by default. Changing it keeps the anchored position (the rectangle moves).
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 pivot);
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 offset);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 offset);

    /// Sets the size along `axis` to `size`, keeping the anchors (only `sizeDelta` changes).
    void SetSizeKeepingAnchors(RectAxis axis, float size);
    /// Anchors the element to one edge of its parent (both anchors of that axis at the edge),
    /// `inset` away from it and `size` long along the edge's axis.
    void PlaceFromParentEdge(RectEdge edge, float inset, float size);

    /// The rectangle in local space (relative to the pivot).
    Rect rect() const;
    /// The corners in local space: bottom left, top left, top right, bottom right.
    void GetLocalCorners(std::array<Vector3, 4>& corners) const;
    /// The same corners placed by the object's transform.
    void GetWorldCorners(std::array<Vector3, 4>& corners) const;

    /// The parent's RectTransform, or null.
    RectTransform* parentRect() const;

    static void Reflect(TypeBuilder<RectTransform>& t) {
        t.Field("anchorMin", &RectTransform::anchorMin_, kSerialized);
        t.Field("anchorMax", &RectTransform::anchorMax_, kSerialized);
        t.Field("anchoredPosition", &RectTransform::anchoredPosition_, kSerialized);
        t.Field("sizeDelta", &RectTransform::sizeDelta_, kSerialized);
        t.Field("pivot", &RectTransform::pivot_, kSerialized);
    }

    void OnBeforeWrite() override;
    void OnAfterRead() override;

protected:
    void OnWake() override;

private:
    /// The parent's rect, or the zero rect for an element without a rect parent.
    Rect ParentRectOrZero() const;
    /// The point of the parent's space that the anchored position is measured from.
    Vector2 AnchorReference() const;
    /// Applies a designer anchored position read from content once the object is in a scene.
    void ResolvePending() const;
    /// Runs `change` on this element's layout, keeping the anchored positions below it.
    template <class F>
    void ChangeRect(F&& change);
    void PlaceAt(Vector2 anchoredPosition);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    // Only meaningful while a read from content waits to be applied (and in copies and files);
    // otherwise the transform holds the position.
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.0f, 100.0f};
    Vector2 pivot_{0.5f, 0.5f};
    mutable bool pending_ = false;
    Vector3 localPositionAtRead_;
};

}  // namespace platform
