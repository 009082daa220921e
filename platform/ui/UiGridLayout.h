#pragma once
// UiGridLayout: places the active child rects of its object in a grid of equal cells. The
// layout runs in two virtual passes, horizontal then vertical, in the UI phase of a frame
// (before pointer events are dispatched) whenever it is dirty: when it is enabled, when a
// setting or its own rect's size changes, or when the set of its active child rects changes.
// While it lays them out it drives their anchors, anchored position and size (see
// `drivenProperties`); other code should leave those alone.
//
// The base passes: the horizontal pass anchors every child at the top left corner (0, 1) and
// sizes it to the cell; the vertical pass places the cells, every line alike, from the start
// corner along the start axis, the block of used cells aligned by `childAlignment` inside the
// padded rect.

#include <cstdint>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/reflect/Reflection.h"
#include "platform/reflect/ValueType.h"
#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"

namespace platform {

enum class UiGridCorner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
enum class UiGridAxis { Horizontal = 0, Vertical = 1 };
enum class UiGridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
enum class UiAlignment {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

}  // namespace platform

KELMO_ENUM(platform::UiGridCorner, "platform.UiGridCorner",
           {{platform::UiGridCorner::UpperLeft, "UpperLeft"},
            {platform::UiGridCorner::UpperRight, "UpperRight"},
            {platform::UiGridCorner::LowerLeft, "LowerLeft"},
            {platform::UiGridCorner::LowerRight, "LowerRight"}})
KELMO_ENUM(platform::UiGridAxis, "platform.UiGridAxis",
           {{platform::UiGridAxis::Horizontal, "Horizontal"}, {platform::UiGridAxis::Vertical, "Vertical"}})
KELMO_ENUM(platform::UiGridConstraint, "platform.UiGridConstraint",
           {{platform::UiGridConstraint::Flexible, "Flexible"},
            {platform::UiGridConstraint::FixedColumnCount, "FixedColumnCount"},
            {platform::UiGridConstraint::FixedRowCount, "FixedRowCount"}})
KELMO_ENUM(platform::UiAlignment, "platform.UiAlignment",
           {{platform::UiAlignment::UpperLeft, "UpperLeft"},
            {platform::UiAlignment::UpperCenter, "UpperCenter"},
            {platform::UiAlignment::UpperRight, "UpperRight"},
            {platform::UiAlignment::MiddleLeft, "MiddleLeft"},
            {platform::UiAlignment::MiddleCenter, "MiddleCenter"},
            {platform::UiAlignment::MiddleRight, "MiddleRight"},
            {platform::UiAlignment::LowerLeft, "LowerLeft"},
            {platform::UiAlignment::LowerCenter, "LowerCenter"},
            {platform::UiAlignment::LowerRight, "LowerRight"}})

namespace platform {

/// Space kept free inside a rect's edges, in its units.
struct UiPadding {
    KELMO_RECORD(UiPadding, "platform.UiPadding")
public:
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    static void Reflect(TypeBuilder<UiPadding>& t) {
        t.Field("left", &UiPadding::left, kSerialized);
        t.Field("right", &UiPadding::right, kSerialized);
        t.Field("top", &UiPadding::top, kSerialized);
        t.Field("bottom", &UiPadding::bottom, kSerialized);
    }
};

/// Which properties of which rects a layout drives.
class UiDrivenProperties {
public:
    enum Property : std::uint8_t { kAnchors = 1, kAnchoredPosition = 2, kSize = 4 };
    void Add(const Ref<RectTransform>& rect, std::uint8_t properties);
    void Clear() { entries_.clear(); }
    bool IsDriven(const RectTransform& rect, std::uint8_t property) const;
    std::size_t count() const { return entries_.size(); }

private:
    struct Entry {
        Ref<RectTransform> rect;
        std::uint8_t properties;
    };
    std::vector<Entry> entries_;
};

class UiGridLayout : public Component {
    KELMO_OBJECT(UiGridLayout, Component, "platform.UiGridLayout")
public:
    UiGridLayout() = default;

    const UiPadding& padding() const { return padding_; }
    void SetPadding(UiPadding padding) { Change(padding_, padding); }
    Vector2 cellSize() const { return cellSize_; }
    void SetCellSize(Vector2 size) { Change(cellSize_, size); }
    Vector2 spacing() const { return spacing_; }
    void SetSpacing(Vector2 spacing) { Change(spacing_, spacing); }
    UiGridCorner startCorner() const { return startCorner_; }
    void SetStartCorner(UiGridCorner corner) { Change(startCorner_, corner); }
    UiGridAxis startAxis() const { return startAxis_; }
    void SetStartAxis(UiGridAxis axis) { Change(startAxis_, axis); }
    UiAlignment childAlignment() const { return childAlignment_; }
    void SetChildAlignment(UiAlignment alignment) { Change(childAlignment_, alignment); }
    UiGridConstraint constraint() const { return constraint_; }
    void SetConstraint(UiGridConstraint constraint) { Change(constraint_, constraint); }
    /// Columns or rows for a fixed constraint; at least 1 (2 by default).
    int constraintCount() const { return constraintCount_; }
    void SetConstraintCount(int count) { Change(constraintCount_, count < 1 ? 1 : count); }

    /// Active children with a RectTransform, in sibling order, as of the last layout (or
    /// `CollectChildren`).
    const std::vector<RectTransform*>& rectChildren() const { return children_; }
    const UiDrivenProperties& drivenProperties() const { return driven_; }

    void SetDirty() { dirty_ = true; }
    bool isDirty() const { return dirty_; }
    /// Runs both passes now if dirty (or the children or rect size changed since the last
    /// layout).
    void LayoutIfDirty();
    /// Runs both passes now.
    void LayoutNow();

    static void Reflect(TypeBuilder<UiGridLayout>& t) {
        t.Field("padding", &UiGridLayout::padding_, kSerialized);
        t.Field("cellSize", &UiGridLayout::cellSize_, kSerialized);
        t.Field("spacing", &UiGridLayout::spacing_, kSerialized);
        t.Field("startCorner", &UiGridLayout::startCorner_, kSerialized);
        t.Field("startAxis", &UiGridLayout::startAxis_, kSerialized);
        t.Field("childAlignment", &UiGridLayout::childAlignment_, kSerialized);
        t.Field("constraint", &UiGridLayout::constraint_, kSerialized);
        t.Field("constraintCount", &UiGridLayout::constraintCount_, kSerialized);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

    virtual void LayoutHorizontal();
    virtual void LayoutVertical();

    /// The grid for `n` cells: columns and rows as the constraint gives them, cells per line
    /// along the start axis, and the columns and rows actually used.
    struct GridShape {
        int columns = 1;
        int rows = 1;
        int perLine = 1;
        int usedColumns = 1;
        int usedRows = 1;
    };
    GridShape ShapeFor(int n) const;
    /// The leading padding of `axis` plus the free room left by `requiredSpace`, times the
    /// alignment's fraction on that axis (0 left / top, 0.5 centre / middle, 1 right / bottom).
    float GetStartOffset(int axis, float requiredSpace) const;
    /// Places `child` along `axis`: `position` from the parent's left (top) edge, `size` long;
    /// records what it drives.
    void SetChildAlongAxis(RectTransform& child, int axis, float position, float size);
    /// Re-reads `rectChildren`.
    void CollectChildren();
    UiDrivenProperties& driven() { return driven_; }

private:
    template <class T>
    void Change(T& field, const T& value) {
        field = value;
        dirty_ = true;
    }
    bool ChildrenChanged() const;

    UiPadding padding_;
    Vector2 cellSize_{100.0f, 100.0f};
    Vector2 spacing_;
    UiGridCorner startCorner_ = UiGridCorner::UpperLeft;
    UiGridAxis startAxis_ = UiGridAxis::Horizontal;
    UiAlignment childAlignment_ = UiAlignment::UpperLeft;
    UiGridConstraint constraint_ = UiGridConstraint::Flexible;
    int constraintCount_ = 2;

    bool dirty_ = true;
    std::vector<RectTransform*> children_;  // valid during and right after a layout
    std::vector<Ref<RectTransform>> laidOut_;
    Vector2 laidOutSize_;
    UiDrivenProperties driven_;
};

}  // namespace platform
