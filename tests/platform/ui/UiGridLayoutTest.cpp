/*
 * Checks how a grid of 100 x 100 cells with gaps of 10 fills its parent, judged by the corners the
 * cells end up with. A test changes the grid, its children or the parent's size, steps a frame so
 * that the layout runs, and then reads positions through TopLeft. Cells are listed in creation
 * order, which is also the order the grid places them in.
 */
#include <gtest/gtest.h>

#include "platform/ui/UiGridLayout.h"
#include "tests/platform/ui/UiFixtures.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/MathExpect.h"

using namespace platform;
using kelmo::test::MakeRect;

namespace {

class GridLayout : public testing::Test {
protected:
    kelmo::test::EngineHarness h;
    // 400 x 400 around the origin.
    Ref<RectTransform> parent =
        SceneObject::Create("Grid")->AddComponent<RectTransform>([](RectTransform& r) {
            r.SetSizeDelta({400, 400});
        });
    Ref<UiGridLayout> grid = parent->sceneObject().AddComponent<UiGridLayout>([](UiGridLayout& g) {
        g.SetCellSize({100, 100});
        g.SetSpacing({10, 10});
        g.SetConstraint(UiGridConstraint::FixedColumnCount);
        g.SetConstraintCount(3);
        g.SetChildAlignment(UiAlignment::MiddleCenter);
    });
    std::vector<Ref<RectTransform>> cells;

    void AddCells(int n) {
        for (int i = 0; i < n; ++i)
            cells.push_back(MakeRect("Cell" + std::to_string(cells.size()), *parent, {0, 0}, {1, 1}));
    }
    /// A cell's top left corner, from the grid's top left corner (x right, y down).
    Vector2 TopLeft(int i) {
        // Corner 1 is the upper left. World y points up, so its difference is taken the other way
        // round: with the grid's corner at (-200, 200), a cell corner at (-160, 160) gives (40,
        // 40).
        std::array<Vector3, 4> corners;
        std::array<Vector3, 4> grid;
        cells[static_cast<std::size_t>(i)]->GetWorldCorners(corners);
        parent->GetWorldCorners(grid);
        return {corners[1].x - grid[1].x, grid[1].y - corners[1].y};
    }
};

TEST_F(GridLayout, PlacesCellsBeforeDispatchAndFromEachStartCorner) {
    AddCells(7);
    EXPECT_TRUE(grid->isDirty());
    h.Step();  // laid out in the UI phase
    // Three full columns, 320 wide, centred: x 40, 150, 260; three rows likewise.
    EXPECT_VECTOR2_NEAR(TopLeft(0), Vector2(40, 40), 1e-3f);
    // One step is 110, a cell plus a gap. Cell 4 is in the second column and row, 40 + 110 = 150;
    // cell 6 opens the third row, 40 + 2 × 110 = 260.
    EXPECT_VECTOR2_NEAR(TopLeft(4), Vector2(150, 150), 1e-3f);
    EXPECT_VECTOR2_NEAR(TopLeft(6), Vector2(40, 260), 1e-3f);
    EXPECT_EQ(cells[6]->rect().size(), Vector2(100, 100));
    EXPECT_TRUE(grid->drivenProperties().IsDriven(*cells[6], UiDrivenProperties::kAnchoredPosition));

    struct Case {
        UiGridCorner corner;
        UiGridAxis axis;
        Vector2 first, last;
    };
    // The expected points belong to cells 0 and 6. In the vertical case cells 0 to 5 fill two
    // columns of three, so cell 6 tops the third.
    const Case cases[] = {
        {UiGridCorner::UpperRight, UiGridAxis::Horizontal, {260, 40}, {260, 260}},
        {UiGridCorner::LowerLeft, UiGridAxis::Horizontal, {40, 260}, {40, 40}},
        {UiGridCorner::LowerRight, UiGridAxis::Horizontal, {260, 260}, {260, 40}},
        {UiGridCorner::UpperLeft, UiGridAxis::Vertical, {40, 40}, {260, 40}},  // down the columns first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.corner));
        grid->SetStartCorner(c.corner);
        grid->SetStartAxis(c.axis);
        h.Step();
        EXPECT_VECTOR2_NEAR(TopLeft(0), c.first, 1e-3f);
        EXPECT_VECTOR2_NEAR(TopLeft(6), c.last, 1e-3f);
    }
}

TEST_F(GridLayout, NewOrHiddenChildrenAndAResizeLayOutAgain) {
    grid->SetConstraint(UiGridConstraint::Flexible);
    grid->SetChildAlignment(UiAlignment::UpperLeft);
    AddCells(2);
    h.Step();
    EXPECT_VECTOR2_NEAR(TopLeft(1), Vector2(110, 0), 1e-3f);
    AddCells(3);  // four fit in a row of 400 (4 × 100 + 3 × 10 = 430 do not): three per row
    h.Step();
    EXPECT_VECTOR2_NEAR(TopLeft(3), Vector2(0, 110), 1e-3f);
    // The hidden cell gives up its slot, so cell 1 moves into the first place.
    cells[0]->sceneObject().SetActive(false);
    h.Step();
    EXPECT_VECTOR2_NEAR(TopLeft(1), Vector2(0, 0), 1e-3f);
    // The four active cells need 430, which now fits; cell 4 is the fourth, at 3 × 110 = 330.
    parent->SetSizeDelta({800, 400});
    h.Step();
    EXPECT_VECTOR2_NEAR(TopLeft(4), Vector2(330, 0), 1e-3f);  // all in one row now
}

}  // namespace
