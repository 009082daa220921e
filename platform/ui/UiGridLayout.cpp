/*
 * Places the active children of an object in a grid of equal cells. LayoutIfDirty compares the
 * children and the object's own size with what the last pass recorded, and runs LayoutNow when
 * they differ or the dirty flag is set. LayoutNow collects the children, sets their anchors and
 * size, then works out the grid's shape and positions each child. Along the way it records which
 * properties of the children the layout controls.
 */
#include "platform/ui/UiGridLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/SceneObject.h"
#include "platform/ui/UiState.h"

namespace platform {

// Keeps one entry per rectangle and merges the flags, so the repeated calls made during one layout
// pass add no duplicates.
void UiDrivenProperties::Add(const Ref<RectTransform>& rect, std::uint8_t properties) {
    for (Entry& e : entries_) {
        if (e.rect == rect) {
            e.properties |= properties;
            return;
        }
    }
    entries_.push_back({rect, properties});
}

bool UiDrivenProperties::IsDriven(const RectTransform& rect, std::uint8_t property) const {
    for (const Entry& e : entries_)
        if (e.rect.Get() == &rect)
            return (e.properties & property) != 0;
    return false;
}

void UiGridLayout::OnEnable() {
    UiState::Enlist(UiState::Current().layouts, Ref<UiGridLayout>(this));
    // Disabling cleared the driven properties, so a full pass is needed to record them again even
    // if no child has changed.
    dirty_ = true;
}

void UiGridLayout::OnDisable() {
    UiState::Delist(UiState::Current().layouts, Ref<UiGridLayout>(this));
    driven_.Clear();
}

void UiGridLayout::CollectChildren() {
    children_.clear();
    const SceneObject& object = sceneObject();
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        const SceneObject& child = object.GetChild(i);
        if (!child.IsAlive() || !child.activeSelf())
            continue;
        if (RectTransform* rt = child.FindComponent<RectTransform>().Get())
            children_.push_back(rt);
    }
}

// Must skip the same children as CollectChildren. If the two filters differed, the lists would
// never match and the layout would run every frame.
bool UiGridLayout::ChildrenChanged() const {
    const RectTransform* own = sceneObject().FindComponent<RectTransform>().Get();
    if (own && own->rect().size() != laidOutSize_)
        return true;
    const SceneObject& object = sceneObject();
    std::size_t at = 0;
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        const SceneObject& child = object.GetChild(i);
        if (!child.IsAlive() || !child.activeSelf())
            continue;
        const RectTransform* rt = child.FindComponent<RectTransform>().Get();
        if (!rt)
            continue;
        // Compared place by place, so a reordering counts as a change as well as a new child. A
        // child missing from the end shows only in the final count.
        if (at >= laidOut_.size() || laidOut_[at].Get() != rt)
            return true;
        ++at;
    }
    return at != laidOut_.size();
}

void UiGridLayout::LayoutIfDirty() {
    if (dirty_ || ChildrenChanged())
        LayoutNow();
}

void UiGridLayout::LayoutNow() {
    dirty_ = false;
    driven_.Clear();
    CollectChildren();
    LayoutHorizontal();
    LayoutVertical();
    // Kept as references, while children_ holds plain pointers meant for this pass. These lists
    // and the size are what ChildrenChanged compares with next time.
    laidOut_.clear();
    for (RectTransform* rt : children_)
        laidOut_.emplace_back(rt);
    const RectTransform* own = sceneObject().FindComponent<RectTransform>().Get();
    laidOutSize_ = own ? own->rect().size() : Vector2();
}

UiGridLayout::GridShape UiGridLayout::ShapeFor(int n) const {
    GridShape shape;
    const RectTransform* own = sceneObject().FindComponent<RectTransform>().Get();
    const Vector2 size = own ? own->rect().size() : Vector2();
    const float cx = cellSize_.x, cy = cellSize_.y, sx = spacing_.x, sy = spacing_.y;
    // Large enough to act as no limit, yet small enough that ceilDiv can add a child count to it
    // without overflowing an int.
    constexpr int kUnlimited = 1 << 30;
    // Rounds up and gives at least 1: 7 children in lines of 3 need (7 + 3 - 1) / 3 = 3 lines.
    auto ceilDiv = [](int a, int b) { return b <= 0 ? 1 : std::max(1, (a + b - 1) / b); };
    if (constraint_ == UiGridConstraint::FixedColumnCount) {
        shape.columns = constraintCount_;
        shape.rows = n > shape.columns ? ceilDiv(n, shape.columns) : 1;
    } else if (constraint_ == UiGridConstraint::FixedRowCount) {
        shape.rows = constraintCount_;
        shape.columns = n > shape.rows ? ceilDiv(n, shape.rows) : 1;
    } else {
        const float width = size.x - static_cast<float>(padding_.left + padding_.right);
        const float height = size.y - static_cast<float>(padding_.top + padding_.bottom);
        // One spacing is added to the width because n cells have only n - 1 gaps. Width 320 with
        // cells of 100 and gaps of 10 gives 330.001 / 110, so 3 columns. The 0.001 keeps an exact
        // fit from being rounded down to 2, and a width too small for one cell still gives 1.
        shape.columns = cx + sx <= 0.0f
                            ? kUnlimited
                            : std::max(1, static_cast<int>(std::floor((width + sx + 0.001f) / (cx + sx))));
        shape.rows = cy + sy <= 0.0f
                         ? kUnlimited
                         : std::max(1, static_cast<int>(std::floor((height + sy + 0.001f) / (cy + sy))));
    }
    const int cells = std::max(n, 1);
    // perLine is how many children fill a line before the next begins. The used counts shrink the
    // grid to what the children need, so 2 children in a grid of 3 columns are aligned as a block
    // 2 wide.
    if (startAxis_ == UiGridAxis::Horizontal) {
        shape.perLine = shape.columns;
        shape.usedColumns = std::clamp(shape.columns, 1, cells);
        shape.usedRows = std::clamp(shape.rows, 1, ceilDiv(n, shape.columns));
    } else {
        shape.perLine = shape.rows;
        shape.usedRows = std::clamp(shape.rows, 1, cells);
        shape.usedColumns = std::clamp(shape.columns, 1, ceilDiv(n, shape.rows));
    }
    return shape;
}

float UiGridLayout::GetStartOffset(int axis, float requiredSpace) const {
    const RectTransform* own = sceneObject().FindComponent<RectTransform>().Get();
    const Vector2 size = own ? own->rect().size() : Vector2();
    const int a = static_cast<int>(childAlignment_);
    // The alignment value counts row by row in threes: the remainder gives left, middle or right
    // and the quotient top, middle or bottom, as 0, 0.5 or 1 of the free space. With width 400,
    // paddings of 10 and 320 required, the middle gives 10 + (400 - 320 - 20) × 0.5 = 40.
    const float fraction = axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
    const float leading = static_cast<float>(axis == 0 ? padding_.left : padding_.top);
    const float total =
        static_cast<float>(axis == 0 ? padding_.left + padding_.right : padding_.top + padding_.bottom);
    return leading + ((axis == 0 ? size.x : size.y) - requiredSpace - total) * fraction;
}

void UiGridLayout::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) {
    driven_.Add(Ref<RectTransform>(&child), UiDrivenProperties::kAnchors |
                                                UiDrivenProperties::kAnchoredPosition |
                                                UiDrivenProperties::kSize);
    // Vertical positions are measured from the top edge, so a larger row number lies further down.
    child.PlaceFromParentEdge(axis == 0 ? RectEdge::Left : RectEdge::Top, position, size);
}

// Sets only anchors and size; both coordinates are set in LayoutVertical, which must therefore run
// after it.
void UiGridLayout::LayoutHorizontal() {
    for (RectTransform* child : children_) {
        driven_.Add(Ref<RectTransform>(child), UiDrivenProperties::kAnchors |
                                                   UiDrivenProperties::kAnchoredPosition |
                                                   UiDrivenProperties::kSize);
        child->SetAnchorMin({0.0f, 1.0f});
        child->SetAnchorMax({0.0f, 1.0f});
        child->SetSizeDelta(cellSize_);
    }
}

void UiGridLayout::LayoutVertical() {
    const int n = static_cast<int>(children_.size());
    if (n == 0)
        return;
    const GridShape shape = ShapeFor(n);
    const Vector2 cell = cellSize_;
    const float x0 = GetStartOffset(0, static_cast<float>(shape.usedColumns) * cell.x +
                                           static_cast<float>(shape.usedColumns - 1) * spacing_.x);
    const float y0 = GetStartOffset(
        1, static_cast<float>(shape.usedRows) * cell.y + static_cast<float>(shape.usedRows - 1) * spacing_.y);
    const int corner = static_cast<int>(startCorner_);
    for (int i = 0; i < n; ++i) {
        // p is the column and q the row, counted from the upper left. With horizontal lines of 3,
        // child 4 gets p = 1 and q = 1.
        int p = startAxis_ == UiGridAxis::Horizontal ? i % shape.perLine : i / shape.perLine;
        int q = startAxis_ == UiGridAxis::Horizontal ? i / shape.perLine : i % shape.perLine;
        // An odd corner value mirrors the columns, and a value of 2 or 3 mirrors the rows. With 3
        // used columns, column 0 becomes 3 - 1 - 0 = 2.
        if (corner % 2 == 1)
            p = shape.usedColumns - 1 - p;
        if (corner / 2 == 1)
            q = shape.usedRows - 1 - q;
        RectTransform& child = *children_[static_cast<std::size_t>(i)];
        SetChildAlongAxis(child, 0, x0 + (cell.x + spacing_.x) * static_cast<float>(p), cell.x);
        SetChildAlongAxis(child, 1, y0 + (cell.y + spacing_.y) * static_cast<float>(q), cell.y);
    }
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::UiGridLayout)
KELMO_REGISTER_TYPE(platform::UiPadding)
