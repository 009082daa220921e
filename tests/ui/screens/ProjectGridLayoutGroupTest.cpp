#include <gtest/gtest.h>

#include <vector>

#include "platform/reflect/Reflection.h"
#include "platform/scene/SceneObject.h"
#include "tests/platform/ui/UiFixtures.h"
#include "tests/support/EngineHarness.h"
#include "ui/screens/ProjectGridLayoutGroup.h"

using namespace platform;

namespace {

// 7 cells of 100 x 100, 10 apart, 3 fixed columns, centred in a 400 x 400 rect: full rows start
// at x 40, the last row's single cell at x 150.
TEST(ProjectGridLayoutGroup, TheShortLastRowIsCentredOnItsOwnFromEitherUpperCorner) {
    struct Case {
        UiGridCorner corner;
        std::vector<float> x;  // left edge of each cell, from the parent's left edge
    };
    const Case cases[] = {
        {UiGridCorner::UpperLeft, {40, 150, 260, 40, 150, 260, 150}},
        {UiGridCorner::UpperRight, {260, 150, 40, 260, 150, 40, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.corner));
        kelmo::test::EngineHarness h;
        auto canvas = kelmo::test::MakeCanvas("Canvas");
        auto parent = kelmo::test::MakeRect("Grid", *canvas, {0, 0}, {400, 400});
        auto grid =
            parent->sceneObject().AddComponent<ProjectGridLayoutGroup>([&](ProjectGridLayoutGroup& g) {
                g.SetCellSize({100, 100});
                g.SetSpacing({10, 10});
                g.SetConstraint(UiGridConstraint::FixedColumnCount);
                g.SetConstraintCount(3);
                g.SetChildAlignment(UiAlignment::MiddleCenter);
                g.SetStartCorner(c.corner);
            });
        std::vector<Ref<RectTransform>> cells;
        for (int i = 0; i < 7; ++i)
            cells.push_back(kelmo::test::MakeRect("Cell", *parent, {0, 0}, {10, 10}));
        grid->LayoutNow();
        // Rows from the top: 3 rows of 100 and 2 gaps are 320 high, so they start at y 40.
        const std::vector<float> y = {40, 40, 40, 150, 150, 150, 260};
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const Rect r = cells[i]->rect();
            const Vector2 anchored = cells[i]->anchoredPosition();
            // Anchored at the parent's top left with a centred pivot.
            EXPECT_NEAR(anchored.x - r.width * 0.5f, c.x[i], 1e-3f) << i;
            EXPECT_NEAR(-anchored.y - r.height * 0.5f, y[i], 1e-3f) << i;
            EXPECT_NEAR(r.width, 100.0f, 1e-3f);
        }
    }
}

TEST(ProjectGridLayoutGroup, AConstraintCountBelowOneCountsAsOne) {
    kelmo::test::EngineHarness h;
    auto canvas = kelmo::test::MakeCanvas("Canvas");
    auto parent = kelmo::test::MakeRect("Grid", *canvas, {0, 0}, {400, 400});
    auto grid = parent->sceneObject().AddComponent<ProjectGridLayoutGroup>(
        [](ProjectGridLayoutGroup& g) { g.SetConstraint(UiGridConstraint::FixedRowCount); });
    // As content would set it: the field itself, not the clamping setter.
    const FieldInfo* count = FindField(ProjectGridLayoutGroup::StaticType(), "constraintCount");
    ASSERT_NE(count, nullptr);
    ASSERT_TRUE(count->SetValue(InstanceAddress(*count->declaringType, *grid), 0));
    for (int i = 0; i < 3; ++i)
        kelmo::test::MakeRect("Cell", *parent, {0, 0}, {10, 10});
    grid->LayoutNow();
    EXPECT_EQ(grid->constraintCount(), 1);
}

}  // namespace
