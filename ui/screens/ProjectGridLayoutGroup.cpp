/*
 * Arranges children in a grid whose last line, when short, is aligned by its own length instead of
 * starting where the full lines do. The horizontal pass first raises the constraint count to at
 * least 1, and the vertical pass then places every child on both axes.
 */
#include "ui/screens/ProjectGridLayoutGroup.h"

KELMO_REGISTER_TYPE(ProjectGridLayoutGroup)

void ProjectGridLayoutGroup::LayoutHorizontal() {
    // Content may hold a count below 1, which would leave a line without cells.
    if (constraintCount() < 1)
        SetConstraintCount(1);
    UiGridLayout::LayoutHorizontal();
}

void ProjectGridLayoutGroup::LayoutVertical() {
    const auto& children = rectChildren();
    const int n = static_cast<int>(children.size());
    if (n == 0)
        return;
    const GridShape shape = ShapeFor(n);
    const platform::Vector2 cell = cellSize();
    const platform::Vector2 gap = spacing();
    // Gaps lie only between cells: 3 cells of 100 with a gap of 10 span 3 * 100 + 2 * 10 = 320.
    auto span = [](int cells, float size, float space) {
        return static_cast<float>(cells) * size + static_cast<float>(cells - 1) * space;
    };
    const float x0 = GetStartOffset(0, span(shape.usedColumns, cell.x, gap.x));
    const float y0 = GetStartOffset(1, span(shape.usedRows, cell.y, gap.y));
    const bool horizontalAxis = startAxis() == platform::UiGridAxis::Horizontal;
    // With 3 per line, 7 children leave 1 in the last line; 6 leave a remainder of 0, which means
    // a full line of 3.
    int lastCount = n % shape.perLine;
    if (lastCount == 0)
        lastCount = shape.perLine;
    // Only the axis along the line gets its own start. A last line of one 100-wide cell under rows
    // of 320, if centred, starts (320 - 100) / 2 = 110 further in.
    const float xL = horizontalAxis ? GetStartOffset(0, span(lastCount, cell.x, gap.x)) : x0;
    const float yL = horizontalAxis ? y0 : GetStartOffset(1, span(lastCount, cell.y, gap.y));
    const int corner = static_cast<int>(startCorner());
    for (int i = 0; i < n; ++i) {
        const bool inLastLine = i >= n - lastCount;
        int p = horizontalAxis ? i % shape.perLine : i / shape.perLine;
        int q = horizontalAxis ? i / shape.perLine : i % shape.perLine;
        // The in-line index mirrors against its own line's count, so that a short last line
        // stays inside the grid under a right or lower start corner.
        const int columnsHere = inLastLine && horizontalAxis ? lastCount : shape.usedColumns;
        const int rowsHere = inLastLine && !horizontalAxis ? lastCount : shape.usedRows;
        // A lone last cell mirrors to 1 - 1 - 0 = 0; against 3 columns it would become 2 and land
        // two cells past its line's start.
        if (corner % 2 == 1)
            p = columnsHere - 1 - p;
        if (corner / 2 == 1)
            q = rowsHere - 1 - q;
        platform::RectTransform& child = *children[static_cast<std::size_t>(i)];
        SetChildAlongAxis(child, 0, (inLastLine ? xL : x0) + (cell.x + gap.x) * static_cast<float>(p),
                          cell.x);
        SetChildAlongAxis(child, 1, (inLastLine ? yL : y0) + (cell.y + gap.y) * static_cast<float>(q),
                          cell.y);
    }
}
