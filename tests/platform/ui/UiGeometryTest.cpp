/*
 * Checks where overlay and camera canvases put their corners in world space, and that screen
 * points convert into a rect's plane and back. The tests share a fixture that starts the engine,
 * fixes the screen at 1080 x 1920 and adds a camera, in that order. Geometry is mostly read
 * straight after set-up; a frame is stepped where a changed screen size has to reach the layout.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/device/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiGeometry.h"
#include "tests/platform/ui/UiFixtures.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/MathExpect.h"

using namespace platform;
using kelmo::test::MakeCanvas;
using kelmo::test::MakeRect;

namespace {

class UiGeometryTest : public testing::Test {
protected:
    kelmo::test::EngineHarness h;
    // The comma expression sets the resolution during member initialisation and yields true.
    // Members initialise in declaration order, so the engine already exists, and the size is set
    // before the camera and any canvas are made.
    const bool screenSet_ = (Screen::SetResolution(1080, 1920), true);
    Ref<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
};

TEST_F(UiGeometryTest, AnOverlayCanvasSpansTheScreenInPixels) {
    auto canvas = MakeCanvas("Canvas");
    auto rt = canvas->sceneObject().FindComponent<RectTransform>();
    EXPECT_EQ(rt->rect().size(), Vector2(1080, 1920));
    std::array<Vector3, 4> corners;
    rt->GetWorldCorners(corners);
    EXPECT_VECTOR3_NEAR(corners[0], Vector3(0, 0, 0), 1e-3f);
    EXPECT_VECTOR3_NEAR(corners[2], Vector3(1080, 1920, 0), 1e-3f);

    // A new screen size is taken in the next UI phase, and the children keep their anchors.
    auto corner = MakeRect("Corner", *rt, {-10, -10}, {20, 20});
    // Both anchors move to the parent's upper right corner and the position is set again to count
    // from there: after the resize, 800 - 10 = 790 and 600 - 10 = 590.
    corner->SetAnchorMin({1, 1});
    corner->SetAnchorMax({1, 1});
    corner->SetAnchoredPosition({-10, -10});
    Screen::SetResolution(800, 600);
    h.Step();
    EXPECT_VECTOR3_NEAR(corner->transform().position(), Vector3(790, 590, 0), 1e-3f);
}

TEST_F(UiGeometryTest, ACameraCanvasFillsItsCamerasView) {
    camera->transform().SetPosition({1, 2, 3});
    camera->transform().SetEulerAngles({0, 30, 0});
    auto canvas = MakeCanvas("Canvas", [&](Canvas& c) {
        c.SetRenderMode(RenderMode::ScreenSpaceCamera);
        c.SetWorldCamera(camera);
        c.SetPlaneDistance(10);
    });
    auto rt = canvas->sceneObject().FindComponent<RectTransform>();
    std::array<Vector3, 4> corners;
    rt->GetWorldCorners(corners);
    // Same order as GetWorldCorners: lower left, upper left, upper right, lower right. The
    // expected depth is the plane distance, 10, whatever the camera's position and turn.
    const Vector2 screenCorners[4] = {{0, 0}, {0, 1920}, {1080, 1920}, {1080, 0}};
    for (int i = 0; i < 4; ++i) {
        const Vector3 seen = camera->WorldToScreenPoint(corners[i]);
        SCOPED_TRACE(i);
        EXPECT_VECTOR3_NEAR(seen, Vector3(screenCorners[i].x, screenCorners[i].y, 10), 1e-2f);
    }
    EXPECT_EQ(canvas->eventCamera(), camera);
}

TEST_F(UiGeometryTest, ConversionsRoundTripOnBothCanvasKinds) {
    for (bool withCamera : {false, true}) {
        SCOPED_TRACE(withCamera ? "camera canvas" : "overlay canvas");
        auto canvas = MakeCanvas("Canvas", [&](Canvas& c) {
            if (withCamera) {
                c.SetRenderMode(RenderMode::ScreenSpaceCamera);
                c.SetWorldCamera(camera);
                c.SetPlaneDistance(10);
            }
        });
        const Ref<Camera> eventCamera = canvas->eventCamera();
        auto rt = MakeRect("Panel", canvas->transform(), {100, -200}, {300, 200});
        rt->transform().SetLocalEulerAngles({10, 20, 30});  // a tilted panel
        for (Vector2 screen : {Vector2(540, 960), Vector2(600, 700), Vector2(10, 1900)}) {
            Vector3 world;
            ASSERT_TRUE(UiGeometry::ScreenToWorldPointInRect(*rt, screen, eventCamera, world));
            EXPECT_VECTOR2_NEAR(UiGeometry::WorldToScreenPoint(eventCamera, world), screen, 1e-2f);
            Vector2 local;
            ASSERT_TRUE(UiGeometry::ScreenToLocalPointInRect(*rt, screen, eventCamera, local));
            // Put at depth 0 on the panel and taken back through its transform, the local point
            // must land on the world point found above, tilt included.
            EXPECT_VECTOR3_NEAR(rt->transform().TransformPoint({local.x, local.y, 0}), world, 1e-2f);
        }
        DestroyNow(Ref<Object>(&canvas->sceneObject()));
    }
}

TEST_F(UiGeometryTest, MissesReturnFalseAndLeaveThePoint) {
    // Overlay: a panel seen edge on.
    auto overlay = MakeCanvas("Overlay");
    auto edgeOn = MakeRect("EdgeOn", overlay->transform(), {0, 0}, {100, 100});
    // A quarter turn about y leaves the panel's plane parallel to the overlay's line of sight
    // along z, so they never cross. The panel sits at the screen centre, (540, 960), so the miss
    // comes from the angle, not the aim.
    edgeOn->transform().SetLocalEulerAngles({0, 90, 0});
    Vector3 world{7, 7, 7};
    Vector2 local{7, 7};
    EXPECT_FALSE(UiGeometry::ScreenToWorldPointInRect(*edgeOn, {540, 960}, {}, world));
    EXPECT_FALSE(UiGeometry::ScreenToLocalPointInRect(*edgeOn, {540, 960}, {}, local));
    EXPECT_EQ(world, Vector3(7, 7, 7));
    EXPECT_EQ(local, Vector2(7, 7));

    // Camera: the canvas's plane behind the camera once it turns round.
    auto canvas = MakeCanvas("CameraCanvas", [&](Canvas& c) {
        c.SetRenderMode(RenderMode::ScreenSpaceCamera);
        c.SetWorldCamera(camera);
    });
    auto rt = canvas->sceneObject().FindComponent<RectTransform>();
    ASSERT_TRUE(UiGeometry::ScreenToWorldPointInRect(*rt, {540, 960}, camera, world));
    // No frame is stepped after the half turn, so the canvas stays where the hit above found it,
    // now behind the camera.
    camera->transform().SetEulerAngles({0, 180, 0});
    EXPECT_FALSE(UiGeometry::ScreenToWorldPointInRect(*rt, {540, 960}, camera, world));
    EXPECT_FALSE(UiGeometry::RectContainsScreenPoint(*rt, {540, 960}, camera));
}

}  // namespace
