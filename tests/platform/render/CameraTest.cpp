/*
 * Checks the camera's mappings between world, viewport, screen and clip space, its aspect and
 * field-of-view settings, the choice of the main camera, and the six frustum planes used to test
 * boxes. The projection fixture fixes the screen size and builds cameras through one helper, so
 * the expected numbers can be worked out by hand. The frustum fixture derives from it and adds one
 * camera together with its planes. Those planes are computed values that do not follow the camera,
 * so a test that moves it must derive them again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/device/Screen.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/MathExpect.h"

using namespace platform;

namespace {

constexpr float kEps = 1e-4f;

// The screen is 1920 x 1080 (aspect 16/9). A 90-degree field of view puts a point at
// (x, y, z) in the camera's frame at normalised device coordinates (x / (z × 16/9), y / z).
class CameraProjection : public testing::Test {
protected:
    // The harness member is constructed before SetUp runs, so it is already in place when the
    // resolution is set.
    void SetUp() override { Screen::SetResolution(1920, 1080); }

    // With a 90-degree field the visible half-height equals the depth, because tan 45° is 1; at
    // depth 10 the view reaches from y = -10 to y = 10. Near 1 and far 101 give the values that
    // the ray, clip and plane checks expect.
    Ref<Camera> MakeCamera(Vector3 position = {}, Quaternion rotation = Quaternion::identity()) {
        auto object = SceneObject::Create("Camera");
        object->transform().SetPositionAndRotation(position, rotation);
        return object->AddComponent<Camera>([](Camera& c) {
            c.SetFieldOfView(90.0f);
            c.SetNearClipPlane(1.0f);
            c.SetFarClipPlane(101.0f);
        });
    }

    kelmo::test::EngineHarness h;
};

TEST_F(CameraProjection, WorldToViewportAndScreenMatchHandComputedPoints) {
    auto camera = MakeCamera();
    struct Case {
        Vector3 world;
        Vector3 viewport;
        Vector3 screen;
    };
    // Viewport values are (ndc + 1) / 2, and z keeps the depth. For (10, 0, 10), ndc x is 10 / (10
    // × 16/9) = 0.5625, so viewport x is 0.78125 and screen x is 0.78125 × 1920 = 1500. The last
    // case gives ndc x = -1.125 and stays at -0.0625, which shows that points outside the view are
    // not clamped.
    const Case cases[] = {
        {{0, 0, 10}, {0.5f, 0.5f, 10}, {960, 540, 10}},
        {{0, 10, 10}, {0.5f, 1.0f, 10}, {960, 1080, 10}},
        {{0, -5, 10}, {0.5f, 0.25f, 10}, {960, 270, 10}},
        {{10, 0, 10}, {0.78125f, 0.5f, 10}, {1500, 540, 10}},
        {{-40, 0, 20}, {-0.0625f, 0.5f, 20}, {-120, 540, 20}},
    };
    for (const Case& c : cases) {
        EXPECT_VECTOR3_NEAR(camera->WorldToViewportPoint(c.world), c.viewport, kEps);
        // Around 1500 neighbouring floats are about 1e-4 apart, so pixel values need a wider
        // tolerance than kEps.
        EXPECT_VECTOR3_NEAR(camera->WorldToScreenPoint(c.world), c.screen, 1e-2f);
    }
    EXPECT_NEAR(camera->aspect(), 16.0f / 9.0f, kEps);
    EXPECT_EQ(camera->pixelWidth(), 1920);
    EXPECT_EQ(camera->pixelHeight(), 1080);
}

TEST_F(CameraProjection, DepthIsTheDistanceAlongTheViewAxisAndNegativeBehind) {
    auto camera = MakeCamera({1, 2, 3}, Quaternion::Euler(0, 90, 0));  // looks along +x, right is -z
    EXPECT_VECTOR3_NEAR(camera->WorldToViewportPoint({11, 2, 3}), Vector3(0.5f, 0.5f, 10), kEps);
    // World z = -7 lies 10 to the camera's right at depth 10, which is the (10, 0, 10) case of the
    // unrotated camera.
    EXPECT_VECTOR3_NEAR(camera->WorldToViewportPoint({11, 2, -7}), Vector3(0.78125f, 0.5f, 10), kEps);
    // The point is 5 behind the camera, so only its depth is compared.
    EXPECT_NEAR(camera->WorldToViewportPoint({-4, 50, 3}).z, -5.0f, kEps);
}

TEST_F(CameraProjection, ViewportToWorldInvertsTheProjection) {
    auto camera = MakeCamera({1, 2, 3}, Quaternion::Euler(20, 30, 0));
    const Vector3 points[] = {{0, 0, 5}, {3, -2, 40}, {-7, 4, 12}};
    for (Vector3 p : points) {
        // The depth kept in z is what makes the mapping reversible; x and y alone would fix a ray,
        // not a point.
        const Vector3 viewport = camera->WorldToViewportPoint(p);
        EXPECT_VECTOR3_NEAR(camera->ViewportToWorldPoint(viewport), p, 1e-3f);
        EXPECT_VECTOR3_NEAR(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(p)), p, 1e-3f);
    }
    auto flat = MakeCamera();
    // Worked backwards, x is (2 × 0.78125 - 1) × 10 × 16/9 = 10, and y is (2 × 1 - 1) × 10 = 10.
    EXPECT_VECTOR3_NEAR(flat->ViewportToWorldPoint({0.78125f, 1.0f, 10}), Vector3(10, 10, 10), kEps);
}

TEST_F(CameraProjection, RaysStartOnTheNearPlaneAndLeaveTheCamera) {
    auto camera = MakeCamera();
    const Ray centre = camera->RayThroughViewportPoint({0.5f, 0.5f, 0});
    EXPECT_VECTOR3_NEAR(centre.origin(), Vector3(0, 0, 1), kEps);
    EXPECT_VECTOR3_NEAR(centre.direction(), Vector3(0, 0, 1), kEps);

    const Ray corner = camera->RayThroughViewportPoint({1, 1, 123});  // z is ignored
    // At depth 1 the view is 1 high and 16/9 wide on each side of the axis. With the camera at the
    // world origin, the corner's origin and its unnormalised direction are therefore the same
    // vector.
    EXPECT_VECTOR3_NEAR(corner.origin(), Vector3(16.0f / 9.0f, 1, 1), kEps);
    EXPECT_VECTOR3_NEAR(corner.direction(), Vector3(16.0f / 9.0f, 1, 1).normalized(), kEps);

    const Ray fromScreen = camera->RayThroughScreenPoint({1920, 1080, 0});
    EXPECT_VECTOR3_NEAR(fromScreen.direction(), corner.direction(), kEps);
}

TEST_F(CameraProjection, OrthographicMapsTheBoxOfItsSizeAndRaysRunParallel) {
    auto camera = MakeCamera();
    camera->SetOrthographic(true);
    // The size is half the box's height, so the view spans y from -5 to 5 and x from -5 × 16/9 to
    // 5 × 16/9. The different depths below show that distance no longer affects x and y.
    camera->SetOrthographicSize(5);
    EXPECT_VECTOR3_NEAR(camera->WorldToViewportPoint({0, 5, 42}), Vector3(0.5f, 1, 42), kEps);
    EXPECT_VECTOR3_NEAR(camera->WorldToViewportPoint({-5 * 16.0f / 9.0f, 0, 7}), Vector3(0, 0.5f, 7), kEps);
    EXPECT_VECTOR3_NEAR(camera->ViewportToWorldPoint({1, 0, 3}), Vector3(5 * 16.0f / 9.0f, -5, 3), kEps);

    const Ray ray = camera->RayThroughViewportPoint({1, 1, 0});
    // The origin moves across the near plane with the viewport point while the direction stays
    // forward, unlike in perspective, where the direction fans out.
    EXPECT_VECTOR3_NEAR(ray.origin(), Vector3(5 * 16.0f / 9.0f, 5, 1), kEps);
    EXPECT_VECTOR3_NEAR(ray.direction(), Vector3(0, 0, 1), kEps);
}

TEST_F(CameraProjection, ProjectionMatrixAgreesWithThePointMapping) {
    auto camera = MakeCamera({4, -1, 2}, Quaternion::Euler(10, -35, 5));
    // The right-hand matrix applies first: world to camera space, then camera to clip space.
    const Matrix4 worldToClip = camera->projectionMatrix() * camera->worldToCameraMatrix();
    const Vector3 p{-3, 2, 25};
    const Vector3 ndc = worldToClip.MultiplyPoint(p);
    const Vector3 viewport = camera->WorldToViewportPoint(p);
    // Normalised device coordinates run from -1 to 1 and viewport coordinates from 0 to 1, hence
    // the shift and halving.
    EXPECT_NEAR(viewport.x, (ndc.x + 1) / 2, kEps);
    EXPECT_NEAR(viewport.y, (ndc.y + 1) / 2, kEps);
    // The near plane maps to -1 and the far plane to +1.
    auto flat = MakeCamera();
    const Matrix4 flatClip = flat->projectionMatrix() * flat->worldToCameraMatrix();
    EXPECT_NEAR(flatClip.MultiplyPoint({0, 0, 1}).z, -1.0f, kEps);
    EXPECT_NEAR(flatClip.MultiplyPoint({0, 0, 101}).z, 1.0f, kEps);
}

TEST_F(CameraProjection, ViewportRectPlacesTheCameraOnPartOfTheScreen) {
    auto camera = MakeCamera();
    // The rect is given in fractions of the screen, so x = 0.5 and width = 0.5 become pixels 960
    // to 1920. A point on the view axis lands in the middle of that half, at 960 + 480 = 1440.
    camera->SetRect({0.5f, 0, 0.5f, 1});
    EXPECT_EQ(camera->pixelRect(), Rect(960, 0, 960, 1080));
    EXPECT_NEAR(camera->aspect(), 960.0f / 1080.0f, kEps);
    EXPECT_VECTOR3_NEAR(camera->WorldToScreenPoint({0, 0, 10}), Vector3(1440, 540, 10), 1e-2f);
    EXPECT_VECTOR3_NEAR(camera->ScreenToViewportPoint({960, 1080, 2}), Vector3(0, 1, 2), kEps);

    // A set aspect overrides the one derived from the pixel rect until ResetAspect brings the
    // derived value back.
    camera->SetAspect(2.0f);
    EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
    camera->ResetAspect();
    EXPECT_NEAR(camera->aspect(), 960.0f / 1080.0f, kEps);
}

TEST_F(CameraProjection, ScreenSizeDrivesPixelsAndAspect) {
    auto camera = MakeCamera();
    // The resolution changes after the camera exists, so the camera has to follow the current
    // screen size. At aspect 1 the point (10, 0, 10) sits exactly on the right edge, at x = 800.
    Screen::SetResolution(800, 800);
    EXPECT_FLOAT_EQ(camera->aspect(), 1.0f);
    EXPECT_VECTOR3_NEAR(camera->WorldToScreenPoint({10, 0, 10}), Vector3(800, 400, 10), 1e-2f);
}

TEST_F(CameraProjection, FieldOfViewStaysWithinItsRange) {
    auto camera = MakeCamera();
    // Zero and 180 degrees have no usable perspective projection, so out-of-range values are
    // pulled inside: 0 ends up above zero and 400 becomes 179.
    camera->SetFieldOfView(0);
    EXPECT_GT(camera->fieldOfView(), 0.0f);
    camera->SetFieldOfView(400);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 179.0f);
}

TEST(Camera, MainIsTheFirstEnabledCameraTaggedMainOnAnActiveObject) {
    kelmo::test::EngineHarness h;
    EXPECT_FALSE(Camera::main());

    // Each of these three cameras fails exactly one condition: the tag, the enabled flag or the
    // active object.
    auto untagged = SceneObject::Create("Untagged");
    untagged->AddComponent<Camera>();
    auto disabled = SceneObject::Create("Disabled");
    disabled->SetTag("Main");
    disabled->AddComponent<Camera>()->SetEnabled(false);
    auto inactive = SceneObject::Create("Inactive");
    inactive->SetTag("Main");
    inactive->AddComponent<Camera>();
    inactive->SetActive(false);
    EXPECT_FALSE(Camera::main());

    auto first = SceneObject::Create("First");
    first->SetTag("Main");
    auto expected = first->AddComponent<Camera>();
    auto second = SceneObject::Create("Second");
    second->SetTag("Main");
    second->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), expected);

    // Disabling the first camera hands the role to the second, so the answer has to reflect the
    // current state and not an earlier lookup.
    expected->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second->FindComponent<Camera>());
}

class FrustumTest : public CameraProjection {
protected:
    void SetUp() override {
        // Overriding SetUp replaces the base version, so the screen size is only set if it is
        // called here. The aspect must be set before the planes are taken, and a value of 1 tilts
        // all four side planes by 45 degrees.
        CameraProjection::SetUp();
        camera = MakeCamera();
        camera->SetAspect(1.0f);
        planes = Frustum::PlanesOf(*camera);
    }
    Ref<Camera> camera;
    std::array<Plane, 6> planes;
};

TEST_F(FrustumTest, PlanesFaceIntoTheView) {
    // Each component of a unit normal at 45 degrees is sqrt(0.5), about 0.707.
    const float s = std::sqrt(0.5f);
    EXPECT_VECTOR3_NEAR(planes[0].normal, Vector3(s, 0, s), kEps);   // left
    EXPECT_VECTOR3_NEAR(planes[1].normal, Vector3(-s, 0, s), kEps);  // right
    EXPECT_VECTOR3_NEAR(planes[2].normal, Vector3(0, s, s), kEps);   // bottom
    EXPECT_VECTOR3_NEAR(planes[3].normal, Vector3(0, -s, s), kEps);  // top
    EXPECT_VECTOR3_NEAR(planes[4].normal, Vector3(0, 0, 1), kEps);   // near
    // A point p lies on a plane when dot(normal, p) + distance is 0. On the near plane that is 1 -
    // 1, and on the far plane -101 + 101. The four side planes pass through the camera at the
    // origin, so their distance is 0.
    EXPECT_NEAR(planes[4].distance, -1.0f, 1e-3f);
    EXPECT_VECTOR3_NEAR(planes[5].normal, Vector3(0, 0, -1), kEps);  // far
    EXPECT_NEAR(planes[5].distance, 101.0f, 1e-2f);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(planes[i].distance, 0.0f, 1e-4f) << i;
}

TEST_F(FrustumTest, BoxTestAcceptsInsideAndCuttingBoxesAndRejectsOutsideOnes) {
    struct Case {
        Box box;
        bool expected;
    };
    // At aspect 1 the half-width equals the depth. The box centred at x = 10.5, z = 10 has its
    // centre outside the right plane but still reaches across it, while x = 60 at depth 50 is well
    // clear.
    const Case cases[] = {
        {Box({0, 0, 50}, {2, 2, 2}), true},      // inside
        {Box({0, 0, 1}, {1, 1, 1}), true},       // cuts the near plane
        {Box({0, 0, 101}, {4, 4, 4}), true},     // cuts the far plane
        {Box({10.5f, 0, 10}, {2, 2, 2}), true},  // cuts the right plane
        {Box({0, 0, -10}, {2, 2, 2}), false},    // behind
        {Box({0, 0, 200}, {2, 2, 2}), false},    // beyond the far plane
        {Box({60, 0, 50}, {2, 2, 2}), false},    // off to the right
        {Box({0, -60, 50}, {2, 2, 2}), false},   // below
    };
    for (const Case& c : cases)
        EXPECT_EQ(Frustum::BoxTouchesPlanes(planes, c.box), c.expected) << c.box;
}

TEST_F(FrustumTest, PlanesFollowTheCameraPose) {
    // From y = 100 looking down, the far plane lies at y = -1, so a box at the origin has depth
    // 100 and is still in range. The half-width there is 100, which takes in z = 95 but not z =
    // 150, and y = 200 is behind the camera.
    camera->transform().SetPositionAndRotation({0, 100, 0}, Quaternion::Euler(90, 0, 0));  // looking down
    planes = Frustum::PlanesOf(*camera);
    EXPECT_TRUE(Frustum::BoxTouchesPlanes(planes, Box({0, 0, 0}, {1, 1, 1})));
    EXPECT_FALSE(Frustum::BoxTouchesPlanes(planes, Box({0, 200, 0}, {1, 1, 1})));
    EXPECT_TRUE(Frustum::BoxTouchesPlanes(planes, Box({0, 0, 95}, {1, 1, 1})));
    EXPECT_FALSE(Frustum::BoxTouchesPlanes(planes, Box({0, 0, 150}, {1, 1, 1})));
}

}  // namespace
