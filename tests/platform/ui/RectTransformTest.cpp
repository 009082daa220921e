/*
 * Checks how a RectTransform turns anchors, pivot, size delta and anchored position into a rect, a
 * local position and world corners. A table holds layout inputs next to hand-worked results, and
 * the fixture hangs a child for a table row below a 400 x 200 parent. Later tests change the
 * parent, the offsets or the transform itself once the layout stands, and expect the remaining
 * values to be worked out again from it.
 */
#include <gtest/gtest.h>

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
#include "tests/platform/ui/UiFixtures.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/MathExpect.h"

using namespace platform;

namespace {

// The rect is relative to the pivot and starts at minus pivot times size: (-0 * 200, -1 * 100) =
// (0, -100).
TEST(RectTransform, CornersSurroundThePivotAndFollowTheTransform) {
    kelmo::test::EngineHarness h;
    auto object = SceneObject::Create("Button");
    auto rt = object->AddComponent<RectTransform>([](RectTransform& r) {
        r.SetSizeDelta({200, 100});
        r.SetPivot({0, 1});  // top left at the origin
    });
    EXPECT_EQ(rt->rect(), Rect(0, -100, 200, 100));

    // A local corner is scaled first and then moved: bottom left (0, -100) becomes (0, -200), then
    // (10, -180); top right (200, 0) becomes (400, 0), then (410, 20).
    object->transform().SetPosition({10, 20, 5});
    object->transform().SetLocalScale({2, 2, 2});
    std::array<Vector3, 4> corners;
    rt->GetWorldCorners(corners);
    EXPECT_VECTOR3_NEAR(corners[0], Vector3(10, -180, 5), 1e-4f);   // bottom left
    EXPECT_VECTOR3_NEAR(corners[1], Vector3(10, 20, 5), 1e-4f);     // top left
    EXPECT_VECTOR3_NEAR(corners[2], Vector3(410, 20, 5), 1e-4f);    // top right
    EXPECT_VECTOR3_NEAR(corners[3], Vector3(410, -180, 5), 1e-4f);  // bottom right

    rt->GetLocalCorners(corners);
    EXPECT_VECTOR3_NEAR(corners[2], Vector3(200, 0, 0), 1e-4f);
}

// The five vectors after the name are what Child sets; the rest is what must come out. Rows are
// filled by position, so reordering members of the same type would silently shift their values.
struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // The size is the span between the anchors plus sizeDelta: the stretched row spans 400 x 200
    // and adds (-20, -40), giving 380 x 160 laid around the pivot from (-190, -80).
    Rect rect;         // local
    // The point the pivot picks between the two anchors, plus anchoredPosition. In the bottom
    // strip pivot (0, 0) picks the parent's corner (-200, -100), and adding (5, 10) gives (-195,
    // -90).
    Vector2 position;  // local position in the parent
    // offsetMin is anchoredPosition - pivot * sizeDelta, and offsetMax is that plus sizeDelta.
    // Stretched row: 0 - 0.5 * (-20, -40) = (10, 20), then (10, 20) + (-20, -40) = (-10, -20).
    Vector2 offsetMin, offsetMax;
};

// The parent: 400 x 200, pivot at its centre, so its rect runs from (-200, -100) to (200, 100).
const LayoutCase kLayoutCases[] = {
    {"centred",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {10, 20},
     {100, 50},
     {-50, -25, 100, 50},
     {10, 20},
     {-40, -5},
     {60, 45}},
    {"top right corner",
     {1, 1},
     {1, 1},
     {1, 1},
     {-10, -10},
     {100, 50},
     {-100, -50, 100, 50},
     {190, 90},
     {-110, -60},
     {-10, -10}},
    {"stretched with margins",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {-20, -40},
     {-190, -80, 380, 160},
     {0, 0},
     {10, 20},
     {-10, -20}},
    {"bottom strip",
     {0, 0},
     {1, 0},
     {0, 0},
     {5, 10},
     {-10, 30},
     {0, 0, 390, 30},
     {-195, -90},
     {5, 10},
     {-5, 40}},
    {"left middle, pivot bottom left",
     {0, 0.5f},
     {0, 0.5f},
     {0, 0},
     {0, 0},
     {50, 50},
     {0, 0, 50, 50},
     {-200, 0},
     {0, 0},
     {50, 50}},
};

class RectLayout : public testing::Test {
protected:
    // Declared first, so the engine exists before the parent is created below and outlives the
    // references to it.
    kelmo::test::EngineHarness h;
    Ref<SceneObject> parentObject = SceneObject::Create("Parent");
    Ref<RectTransform> parent = parentObject->AddComponent<RectTransform>([](RectTransform& r) {
        r.SetSizeDelta({400, 200});
    });

    Ref<RectTransform> Child(const LayoutCase& c) {
        auto object = SceneObject::Create(c.name, Ref<Transform>(&parentObject->transform()));
        auto rt = object->AddComponent<RectTransform>();
        rt->SetAnchorMin(c.anchorMin);
        rt->SetAnchorMax(c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);
        return rt;
    }
};

TEST_F(RectLayout, RectPositionAndOffsetsFollowAnchorsAndPivot) {
    for (const LayoutCase& c : kLayoutCases) {
        SCOPED_TRACE(c.name);
        auto rt = Child(c);
        EXPECT_EQ(rt->rect(), c.rect);
        EXPECT_VECTOR2_NEAR(Vector2(rt->transform().localPosition().x, rt->transform().localPosition().y),
                            c.position, 1e-4f);
        EXPECT_VECTOR2_NEAR(rt->anchoredPosition(), c.anchoredPosition, 1e-4f);
        EXPECT_VECTOR2_NEAR(rt->offsetMin(), c.offsetMin, 1e-4f);
        EXPECT_VECTOR2_NEAR(rt->offsetMax(), c.offsetMax, 1e-4f);
    }
}

TEST_F(RectLayout, WorldCornersGoThroughScaledAndRotatedParents) {
    parentObject->transform().SetPosition({1000, 500, 3});
    parentObject->transform().SetLocalScale({2, 3, 1});
    parentObject->transform().SetLocalEulerAngles({0, 0, 90});
    for (const LayoutCase& c : kLayoutCases) {
        SCOPED_TRACE(c.name);
        auto rt = Child(c);
        std::array<Vector3, 4> corners;
        rt->GetWorldCorners(corners);
        // Parent space: the child's rect around its position; then the parent's placement:
        // scale (2, 3), a quarter turn (x to y), then the offset.
        const Vector2 bottomLeft = c.position + Vector2(c.rect.xMin(), c.rect.yMin());
        const Vector2 topRight = c.position + Vector2(c.rect.xMax(), c.rect.yMax());
        // Works out the expected world point without the transform code. The bottom strip's lower
        // left (-195, -90) gives x = 1000 + 270 = 1270 and y = 500 - 390 = 110.
        auto place = [](Vector2 p) { return Vector3(1000 - 3 * p.y, 500 + 2 * p.x, 3); };
        EXPECT_VECTOR3_NEAR(corners[0], place(bottomLeft), 1e-2f);
        EXPECT_VECTOR3_NEAR(corners[1], place({bottomLeft.x, topRight.y}), 1e-2f);
        EXPECT_VECTOR3_NEAR(corners[2], place(topRight), 1e-2f);
        EXPECT_VECTOR3_NEAR(corners[3], place({topRight.x, bottomLeft.y}), 1e-2f);
    }
}

TEST_F(RectLayout, AParentsRectChangeMovesAndStretchesWhatLiesBelow) {
    auto corner = Child(kLayoutCases[1]);
    auto stretched = Child(kLayoutCases[2]);
    // A grandchild in the stretched child's top right corner.
    auto grandObject = SceneObject::Create("Grandchild", Ref<Transform>(&stretched->transform()));
    auto grand = grandObject->AddComponent<RectTransform>();
    grand->SetAnchorMin({1, 1});
    grand->SetAnchorMax({1, 1});
    grand->SetSizeDelta({10, 10});
    grand->SetAnchoredPosition({-5, -5});
    EXPECT_VECTOR3_NEAR(grandObject->transform().localPosition(), Vector3(185, 75, 0), 1e-4f);

    parent->SetSizeDelta({600, 300});

    EXPECT_VECTOR2_NEAR(corner->anchoredPosition(), Vector2(-10, -10), 1e-4f);
    EXPECT_VECTOR3_NEAR(corner->transform().localPosition(), Vector3(290, 140, 0), 1e-4f);
    EXPECT_EQ(stretched->rect(), Rect(-290, -130, 580, 260));
    EXPECT_VECTOR2_NEAR(grand->anchoredPosition(), Vector2(-5, -5), 1e-4f);
    // The change travels two levels: the stretched rect now ends at (290, 130), and 5 in from
    // there is (285, 125).
    EXPECT_VECTOR3_NEAR(grandObject->transform().localPosition(), Vector3(285, 125, 0), 1e-4f);

    // A pivot change of the parent moves its rect, and the children with it.
    parent->SetPivot({0, 0});
    // With its pivot at the lower left the parent's rect runs from (0, 0) to (600, 300), so 10 in
    // from the corner is (590, 290).
    EXPECT_VECTOR3_NEAR(corner->transform().localPosition(), Vector3(590, 290, 0), 1e-4f);
}

TEST_F(RectLayout, OffsetsSizesAndEdgePlacementKeepWhatTheySay) {
    auto rt = Child(kLayoutCases[2]);  // stretched, offsets (10, 20) and (-10, -20)
    rt->SetOffsetMin({30, 40});
    EXPECT_VECTOR2_NEAR(rt->offsetMin(), Vector2(30, 40), 1e-4f);
    EXPECT_VECTOR2_NEAR(rt->offsetMax(), Vector2(-10, -20), 1e-4f);
    // 400 - 30 - 10 = 360 and 200 - 40 - 20 = 140: setting one offset resizes the rect and leaves
    // the opposite edges where they were.
    EXPECT_EQ(rt->rect().size(), Vector2(360, 140));
    rt->SetOffsetMax({0, 0});
    EXPECT_VECTOR2_NEAR(rt->offsetMin(), Vector2(30, 40), 1e-4f);
    EXPECT_VECTOR2_NEAR(rt->offsetMax(), Vector2(0, 0), 1e-4f);

    // The anchors stay 400 apart, so a width of 100 needs a horizontal size delta of -300.
    rt->SetSizeKeepingAnchors(RectAxis::Horizontal, 100);
    EXPECT_FLOAT_EQ(rt->rect().width, 100);
    EXPECT_EQ(rt->anchorMin(), Vector2(0, 0));
    EXPECT_EQ(rt->anchorMax(), Vector2(1, 1));

    rt->PlaceFromParentEdge(RectEdge::Top, 10, 40);
    std::array<Vector3, 4> corners;
    // The parent sits unscaled at the origin, so world coordinates equal its own: edges at x -200
    // and 200, y -100 and 100.
    rt->GetWorldCorners(corners);
    EXPECT_NEAR(corners[1].y, 90, 1e-4f);  // 10 below the parent's top edge
    EXPECT_NEAR(corners[0].y, 50, 1e-4f);
    rt->PlaceFromParentEdge(RectEdge::Left, 15, 60);
    rt->GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].x, -185, 1e-4f);
    EXPECT_NEAR(corners[3].x, -125, 1e-4f);
    rt->PlaceFromParentEdge(RectEdge::Right, 5, 20);
    rt->GetWorldCorners(corners);
    EXPECT_NEAR(corners[3].x, 195, 1e-4f);
}

TEST_F(RectLayout, MovingTheTransformMovesTheElement) {
    auto rt = Child(kLayoutCases[1]);
    rt->transform().SetLocalPosition({100, 50, 7});
    EXPECT_VECTOR2_NEAR(rt->anchoredPosition(), Vector2(-100, -50), 1e-4f);
    parent->SetSizeDelta({200, 100});  // keeps the anchored position the move gave it
    // The anchored corner is now (100, 50), and the kept (-100, -50) brings x and y to 0. The
    // layout does not touch z, so the 7 survives.
    EXPECT_VECTOR3_NEAR(rt->transform().localPosition(), Vector3(0, 0, 7), 1e-4f);
}

}  // namespace
