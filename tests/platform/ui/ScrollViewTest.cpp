#include <gtest/gtest.h>

#include "platform/ui/ScrollView.h"
#include "tests/platform/ui/UiFixtures.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/MathExpect.h"

using namespace platform;
using kelmo::test::MakeRect;

namespace {

class ScrollViewTest : public testing::Test {
protected:
    kelmo::test::EngineHarness h;
    // Overlay-style (no camera): world units are pixels. A 400 x 400 viewport at the origin
    // and content 400 x 1000 centred in it.
    Ref<RectTransform> viewport =
        SceneObject::Create("Viewport")->AddComponent<RectTransform>([](RectTransform& r) {
            r.SetSizeDelta({400, 400});
        });
    Ref<RectTransform> content = MakeRect("Content", *viewport, {0, 0}, {400, 1000});
    Ref<ScrollView> scroll = viewport->sceneObject().AddComponent<ScrollView>([&](ScrollView& s) {
        s.SetViewport(viewport);
        s.SetContent(content);
    });

    float ContentTop() {
        std::array<Vector3, 4> corners;
        content->GetWorldCorners(corners);
        return corners[1].y;
    }
    void Drag(Vector2 from, Vector2 to) {
        PointerEvent e;
        e.pressPosition = e.position = from;
        scroll->OnDragStart(e);
        e.position = to;
        scroll->OnDrag(e);
        scroll->OnDragEnd(e);
    }
};

TEST_F(ScrollViewTest, NormalisedPositionsRunFromBottomToTop) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-5f);
    EXPECT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);  // nothing to scroll across
    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_NEAR(ContentTop(), 200, 1e-3f);  // the top edges meet
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(ContentTop(), 800, 1e-3f);  // the bottom edges meet
    scroll->SetNormalizedPosition({0.7f, 0.25f});
    EXPECT_VECTOR2_NEAR(scroll->normalizedPosition(), Vector2(0, 0.25f), 1e-5f);
    scroll->SetVerticalNormalizedPosition(3);  // kept within 0 .. 1
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-5f);
}

TEST_F(ScrollViewTest, DragsFollowThePointerWithinBoundsAndAllowedAxes) {
    Drag({0, 0}, {30, 100});  // down by 100: the content moves with the finger, not sideways
    EXPECT_NEAR(ContentTop(), 600, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f - 100.0f / 600.0f, 1e-5f);
    EXPECT_NEAR(content->anchoredPosition().x, 0, 1e-4f);
    Drag({0, 0}, {0, 5000});  // never past the bottom edge
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-5f);
    Drag({0, 0}, {0, -5000});
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-5f);
    scroll->SetVertical(false);
    Drag({0, 0}, {0, 300});
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-5f);
}

}  // namespace
