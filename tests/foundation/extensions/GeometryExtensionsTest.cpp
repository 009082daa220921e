/*
 * Checks the geometry helpers with values that can be worked out by hand: vector, rectangle and
 * angle arithmetic, box transforms, walks over corners and triangles, and tests of what a camera
 * sees. The arithmetic tests need no engine. The camera tests share a fixture whose orthographic
 * view makes one world unit 100 pixels, so an expected screen position is 500 plus 100 times the
 * world coordinate. Much of the checking concerns borders: which limits are inclusive, which are
 * strict, and what empty or destroyed inputs give.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "foundation/extensions/GeometryExtensions.h"
#include "platform/device/Screen.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/MathExpect.h"

using namespace platform;
using testing::ElementsAre;

namespace {

TEST(GeometryExtensions, VectorAndRectangleArithmetic) {
    EXPECT_EQ(Extensions::Divide({6, -3}, {2, 3}), Vector2(3, -1));
    EXPECT_EQ(Extensions::Multiply({6, -3}, {2, 3}), Vector2(12, -9));
    // Division by zero is not guarded and follows floating-point rules: 1/0 is infinity and 0/0 is
    // NaN. Callers with a possible zero divisor must handle it themselves.
    const Vector2 byZero = Extensions::Divide({1, 0}, {0, 0});
    EXPECT_EQ(byZero.x, std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(byZero.y));

    EXPECT_EQ(Extensions::Translate(Rect(1, 2, 3, 4), 10, -1), Rect(11, 1, 3, 4));
    EXPECT_EQ(Extensions::Translate(Rect(1, 2, 3, 4), Vector2(-1, -2)), Rect(0, 0, 3, 4));
    // The result spans both rectangles and the gap between them. The second reaches 20 + 5 = 25 in
    // x and 5 + 20 = 25 in y, and swapping the arguments changes nothing.
    EXPECT_EQ(Extensions::Combine(Rect(0, 0, 10, 10), Rect(20, 5, 5, 20)), Rect(0, 0, 25, 25));
    EXPECT_EQ(Extensions::Combine(Rect(20, 5, 5, 20), Rect(0, 0, 10, 10)), Rect(0, 0, 25, 25));
}

TEST(GeometryExtensions, PlanarLengthsAndAngleWrapping) {
    // The large y of 100 would swamp the result if it were counted; 3 and 4 alone give 9 + 16 =
    // 25.
    EXPECT_FLOAT_EQ(Extensions::SqrMagnitudeXZ({3, 100, 4}), 25.0f);
    EXPECT_FLOAT_EQ(Extensions::MagnitudeXZ({3, 100, 4}), 5.0f);
    // The range is half open, from -180 inclusive to 180 exclusive. So 180 itself turns into -180,
    // and 540 loses two full turns to land there as well.
    EXPECT_EQ(Extensions::WrapAngles({180, -180, 540}), Vector3(-180, -180, -180));
    EXPECT_VECTOR3_NEAR(Extensions::WrapAngles({190, -190, 359}), Vector3(-170, 170, -1), 1e-4f);
}

TEST(GeometryExtensions, TransformBoundsGivesTheBoxAroundTheTransformedBox) {
    const Box box({1, 0, 0}, {2, 2, 2});  // extents (1, 1, 1)
    // The turn about y carries the centre from (1, 0, 0) to (0, 0, -1). The cube's extents merely
    // trade axes and stay at 1.
    const Box turned = Extensions::TransformBounds(Matrix4::Rotate(Quaternion::Euler(0, 90, 0)), box);
    EXPECT_VECTOR3_NEAR(turned.center, Vector3(0, 0, -1), 1e-5f);
    EXPECT_VECTOR3_NEAR(turned.extents, Vector3(1, 1, 1), 1e-5f);
    const Box scaled = Extensions::TransformBounds(Matrix4::Scale({2, 2, 2}), box);
    EXPECT_VECTOR3_NEAR(scaled.center, Vector3(2, 0, 0), 1e-5f);
    EXPECT_VECTOR3_NEAR(scaled.extents, Vector3(2, 2, 2), 1e-5f);
    // A 45-degree turn widens a unit box to the diagonal; a translation moves only the centre.
    const Matrix4 m = Matrix4::TRS({5, 0, 0}, Quaternion::Euler(0, 45, 0), Vector3::one());
    // With a 45-degree turn, x and z each collect cos 45 + sin 45, about 1.414, from the unit
    // extents, while y lies on the turning axis and keeps 1.
    const Box diagonal = Extensions::TransformBounds(m, Box({0, 0, 0}, {2, 2, 2}));
    EXPECT_VECTOR3_NEAR(diagonal.center, Vector3(5, 0, 0), 1e-5f);
    EXPECT_VECTOR3_NEAR(diagonal.extents, Vector3(std::sqrt(2.0f), 1, std::sqrt(2.0f)), 1e-5f);
    // Extents use absolute factors: a scale of -3 on an extent of 1 gives 3, so mirroring never
    // yields a negative size.
    EXPECT_VECTOR3_NEAR(Extensions::TransformExtents(Matrix4::Scale({-3, 1, 1}), {1, 2, 3}), Vector3(3, 2, 3),
                        1e-6f);
}

TEST(GeometryExtensions, ForEachCornerVisitsTheCornersInItsOrder) {
    std::vector<Vector3> corners;
    Extensions::ForEachCorner(Box({10, 20, 30}, {2, 4, 6}), [&](Vector3 c) { corners.push_back(c); });
    // Half sizes of (1, 2, 3) give the corners 10±1, 20±2 and 30±3. The order goes round the face
    // at z = 33 and then the one at z = 27, and successive corners differ in a single axis, so
    // each step follows an edge of the box.
    EXPECT_THAT(corners, ElementsAre(Vector3(11, 22, 33), Vector3(9, 22, 33), Vector3(9, 18, 33),
                                     Vector3(11, 18, 33), Vector3(11, 18, 27), Vector3(11, 22, 27),
                                     Vector3(9, 22, 27), Vector3(9, 18, 27)));
}

TEST(GeometryExtensions, TriangleWalkersSkipPartialTrianglesAndMissingCallbacks) {
    // Seven indices hold two whole triangles and a leftover 9, which must never reach a callback.
    const std::vector<int> seven{0, 1, 2, 2, 1, 3, 9};
    std::vector<std::vector<int>> calls;
    Extensions::ForEachTriangle(seven, [&](int n, int a, int b, int c) { calls.push_back({n, a, b, c}); });
    // The first number passed is the index of the triangle, 0 and then 1, not its offset in the
    // index list.
    EXPECT_THAT(calls, ElementsAre(ElementsAre(0, 0, 1, 2), ElementsAre(1, 2, 1, 3)));

    calls.clear();
    Extensions::ForEachTriangle({}, [&](int n, int a, int b, int c) { calls.push_back({n, a, b, c}); });
    Extensions::ForEachTriangle(std::vector<int>{0, 1}, [&](int n, int a, int b, int c) {
        calls.push_back({n, a, b, c});
    });
    Extensions::ForEachTriangle(seven, {});
    EXPECT_TRUE(calls.empty());

    EXPECT_EQ(Extensions::FindTriangle(seven, [](int, int a, int, int) { return a == 2; }), 1);
    EXPECT_EQ(Extensions::FindTriangle(seven, [](int, int, int, int c) { return c == 9; }), -1);
    EXPECT_EQ(Extensions::FindTriangle({}, [](int, int, int, int) { return true; }), -1);
    EXPECT_EQ(Extensions::FindTriangle(seven, {}), -1);
}

// An orthographic camera at the origin looking along +z with a square 10 x 10 view on a
// 1000 x 1000 screen: world x and y map exactly to pixels (100 per unit).
class GeometryCamera : public testing::Test {
protected:
    void SetUp() override {
        Screen::SetResolution(1000, 1000);
        camera = SceneObject::Create("Camera")->AddComponent<Camera>([](Camera& c) {
            c.SetOrthographic(true);
            // This is half the height of the view: 5 gives 10 units, which over 1000 pixels makes
            // 100 pixels per unit.
            c.SetOrthographicSize(5);
            c.SetNearClipPlane(1);
            c.SetFarClipPlane(100);
        });
    }
    kelmo::test::EngineHarness h;
    Ref<Camera> camera;
};

TEST_F(GeometryCamera, FrustumBorderShrinksWhereViewPaddingGrows) {
    // The same 0.1 works in opposite directions. As a frustum border it narrows the accepted range
    // to 0.1..0.9, which shuts out 0.05; as view padding it widens the range to -0.1..1.1.
    const Vector3 nearLeftEdge{-4.5f, 0, 10};  // viewport x = 0.05
    EXPECT_FALSE(Extensions::IsPointInFrustrum(*camera, nearLeftEdge, 0.1f));
    EXPECT_TRUE(Extensions::IsInView(*camera, nearLeftEdge, 0.1f));
    EXPECT_TRUE(Extensions::IsPointInFrustrum(*camera, nearLeftEdge));

    const Vector3 onLeftEdge{-5, 0, 10};  // viewport x = 0 exactly
    EXPECT_FALSE(Extensions::IsPointInFrustrum(*camera, onLeftEdge));
    EXPECT_FALSE(Extensions::IsInView(*camera, onLeftEdge));
    EXPECT_TRUE(Extensions::IsInView(*camera, onLeftEdge, 0.01f));

    // The point is centred in x and y, so its depth alone rejects it, and even a padding of 1 does
    // not make up for that.
    const Vector3 behind{0, 0, -3};
    EXPECT_FALSE(Extensions::IsPointInFrustrum(*camera, behind));
    EXPECT_FALSE(Extensions::IsInView(*camera, behind, 1.0f));
}

TEST_F(GeometryCamera, OnScreenIncludesTheEdgesAndIgnoresDepth) {
    EXPECT_TRUE(Extensions::IsOnScreen({5, 5, 10}, camera));    // exactly (1000, 1000)
    EXPECT_TRUE(Extensions::IsOnScreen({-5, -5, 10}, camera));  // exactly (0, 0)
    EXPECT_FALSE(Extensions::IsOnScreen({5.1f, 0, 10}, camera));
    EXPECT_TRUE(Extensions::IsOnScreen({0, 0, -50}, camera));
    // An empty camera reference means "not on screen" rather than an error, and a reference whose
    // camera has been destroyed is treated the same way below.
    EXPECT_FALSE(Extensions::IsOnScreen({0, 0, 10}, {}));
    DestroyNow(camera);
    EXPECT_FALSE(Extensions::IsOnScreen({0, 0, 10}, camera));
}

TEST_F(GeometryCamera, ScreenBoundsAndFrustumBoxTest) {
    // World x from 0 to 2 becomes 500 to 700 and y from -1 to 1 becomes 400 to 600. The z values
    // stay distances from the camera, 9 to 11, and are not pixels.
    const Box screen = Extensions::WorldToScreenBounds(*camera, Box({1, 0, 10}, {2, 2, 2}));
    EXPECT_VECTOR3_NEAR(screen.min(), Vector3(500, 400, 9), 1e-3f);
    EXPECT_VECTOR3_NEAR(screen.max(), Vector3(700, 600, 11), 1e-3f);

    EXPECT_TRUE(Extensions::AreBoundsInView(*camera, Box({0, 0, 50}, {1, 1, 1})));
    // This box starts at x = 4.5, inside the border at 5, and overlapping is enough. The next one
    // starts at 7, and the last begins at z = 149, beyond the far plane at 100.
    EXPECT_TRUE(Extensions::AreBoundsInView(*camera, Box({5.5f, 0, 50}, {2, 2, 2})));
    EXPECT_FALSE(Extensions::AreBoundsInView(*camera, Box({8, 0, 50}, {2, 2, 2})));
    EXPECT_FALSE(Extensions::AreBoundsInView(*camera, Box({0, 0, 150}, {2, 2, 2})));
}

TEST_F(GeometryCamera, ScreenRectMapsThroughTheCanvasCameraOnlyInCameraMode) {
    auto canvasObject = SceneObject::Create("Canvas");
    // An overlay canvas spans the 1000 x 1000 screen in pixels: world units are pixels.
    auto canvas = canvasObject->AddComponent<Canvas>();
    auto button = SceneObject::Create("Button", Ref<Transform>(canvasObject->transform()));
    auto rt = button->AddComponent<RectTransform>([](RectTransform& r) {
        r.SetSizeDelta({2, 4});
        r.SetAnchoredPosition({1, 2});
    });
    // Corners 0 and 2 lie diagonally opposite, lowest and highest, so they are enough to build the
    // rectangle in world units without any camera mapping.
    auto worldRect = [&] {
        std::array<Vector3, 4> corners;
        rt->GetWorldCorners(corners);
        return Rect::FromMinMax(corners[0].x, corners[0].y, corners[2].x, corners[2].y);
    };

    const Rect unmapped(500, 500, 2, 4);
    EXPECT_EQ(Extensions::GetScreenSpaceRect(*rt), unmapped);  // overlay
    // A world camera alone must not trigger the mapping: in this mode the corners are returned as
    // they are, although a camera is set right after.
    canvas->SetRenderMode(RenderMode::WorldSpace);             // stays where it is
    canvas->SetWorldCamera(camera);
    EXPECT_EQ(Extensions::GetScreenSpaceRect(*rt), unmapped);
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera({});  // placed as an overlay without a camera
    EXPECT_EQ(Extensions::GetScreenSpaceRect(*rt, true), unmapped);

    // In front of the camera, filling its view: the world corners are no pixels any more, and
    // the camera maps them back.
    canvas->SetWorldCamera(camera);
    // Guards the checks that follow: if the corners still equalled the pixel rectangle, a helper
    // that skipped the mapping would pass too.
    EXPECT_NE(worldRect(), unmapped);
    const Rect mapped = Extensions::GetScreenSpaceRect(*rt, true);
    EXPECT_NEAR(mapped.xMin(), 500, 1e-2f);
    EXPECT_NEAR(mapped.yMin(), 500, 1e-2f);
    EXPECT_NEAR(mapped.xMax(), 502, 1e-2f);
    EXPECT_NEAR(mapped.yMax(), 504, 1e-2f);
    EXPECT_EQ(Extensions::GetScreenSpaceRect(*rt, false), mapped);

    // Destroys the canvas component but not its object, so the rectangle keeps its place in the
    // hierarchy and merely loses the canvas that selected the camera.
    DestroyNow(canvas);
    EXPECT_EQ(Extensions::GetScreenSpaceRect(*rt), worldRect());  // no canvas: as they are
}

TEST(GeometryExtensions, InFrontMeansAheadAlongTheOtherForwardAxisByMoreThanTheOffset) {
    kelmo::test::EngineHarness h;
    auto other = SceneObject::Create("Other");
    auto targ = SceneObject::Create("Targ");
    // Both stand at the origin, so the distance ahead is 0, and 0 is not greater than the default
    // offset.
    EXPECT_FALSE(Extensions::IsInfrontOf(targ->transform(), other->transform()));
    targ->transform().SetPosition({1, 0, 5});
    EXPECT_TRUE(Extensions::IsInfrontOf(targ->transform(), other->transform()));
    // The distance ahead is 5, as the sideways x of 1 does not count. An offset of 5 fails because
    // the comparison is strict.
    EXPECT_FALSE(Extensions::IsInfrontOf(targ->transform(), other->transform(), 5.0f));
    other->transform().SetRotation(Quaternion::Euler(0, 180, 0));
    EXPECT_FALSE(Extensions::IsInfrontOf(targ->transform(), other->transform()));
    // After the half turn the target lies at -5 along the forward axis, which is still more than
    // -6.
    EXPECT_TRUE(Extensions::IsInfrontOf(targ->transform(), other->transform(), -6.0f));
}

}  // namespace
