/*
 * Checks SplinePath, which turns waypoints into a curve that is read by distance along it.
 * MakePath builds a path on an object placed in the world, and the tests compare positions,
 * tangents and length with shapes whose answers are known: a line, a square and a triangle. Open
 * paths clamp a distance to their ends, while loops wrap it. Length and positions have to follow
 * the object's transform and the waypoints even after these change.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/camera/SplinePath.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/ContentBuilder.h"
#include "platform/json/JsonNode.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/MathExpect.h"

using namespace platform;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class SplinePathTest : public testing::Test {
protected:
    // The points are relative to the object, and `at` is where the object stands in the world.
    Ref<SplinePath> MakePath(std::vector<Vector3> points, bool loop, Vector3 at = {}) {
        auto object = SceneObject::Create("Path");
        object->transform().SetPosition(at);
        return object->AddComponent<SplinePath>([&](SplinePath& p) {
            // Moves the points out of the captured parameter, so the callback can be run only
            // once.
            p.SetWaypoints(std::move(points));
            p.SetLoop(loop);
        });
    }
    kelmo::test::EngineHarness h;
};

TEST_F(SplinePathTest, AStraightPathInWorldSpaceClampsAndTreatsNanAsTheStart) {
    // Evenly spaced collinear points: the curve is the line itself, moved by the transform.
    auto path = MakePath({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}}, false, {5, 0, 0});
    EXPECT_NEAR(path->length(), 20.0f, 1e-3f);
    struct Case {
        float distance;
        Vector3 expected;
    };
    // On the open path -3 falls back to the start and 99 to the end at z = 20, and NaN counts as
    // 0. The x of 5 comes from the object's position.
    const Case cases[] = {{0, {5, 0, 0}},  {7.5f, {5, 0, 7.5f}}, {15, {5, 0, 15}},
                          {-3, {5, 0, 0}}, {99, {5, 0, 20}},     {kNaN, {5, 0, 0}}};
    for (const Case& c : cases) {
        EXPECT_VECTOR3_NEAR(path->PositionAtDistance(c.distance), c.expected, 1e-2f);
        // The direction must stay usable at the clamped ends and for NaN too, not only between the
        // waypoints.
        EXPECT_VECTOR3_NEAR(path->TangentAtDistance(c.distance), Vector3(0, 0, 1), 1e-3f);
    }
    // Moving the object moves the path.
    path->transform().SetPosition({0, 1, 0});
    EXPECT_VECTOR3_NEAR(path->PositionAtDistance(10), Vector3(0, 1, 10), 1e-2f);
}

TEST_F(SplinePathTest, ACurvedLoopPassesItsWaypointsSpacesEvenlyAndWraps) {
    // A square of side 10: a loop through its corners.
    auto path = MakePath({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
    const float length = path->length();
    EXPECT_GT(length,
              4 * 10.0f * 0.9f);  // the rounded square stays near its 40
    // The bounds are 36 and 48, wide enough for a curve that rounds the corners without fixing its
    // exact shape.
    EXPECT_LT(length, 4 * 10.0f * 1.2f);
    // By symmetry each corner is a quarter of the way round.
    EXPECT_VECTOR3_NEAR(path->PositionAtDistance(length * 0.25f), Vector3(10, 0, 0), 0.05f);
    EXPECT_VECTOR3_NEAR(path->PositionAtDistance(length * 0.5f), Vector3(10, 0, 10), 0.05f);
    // Equal steps along the curve are equal steps in space.
    const int steps = 40;
    const float step = length / steps;
    // The last pass reads i + 1 = 40, which is the full length and wraps to the start, so the
    // closing side is measured too. A straight gap is slightly shorter than the curve between its
    // ends, and the 2% allows for that.
    for (int i = 0; i < steps; ++i) {
        const float gap =
            Vector3::Distance(path->PositionAtDistance(i * step), path->PositionAtDistance((i + 1) * step));
        EXPECT_NEAR(gap, step, step * 0.02f) << i;
    }
    // Loops wrap both ways.
    EXPECT_VECTOR3_NEAR(path->PositionAtDistance(length + 3), path->PositionAtDistance(3), 1e-3f);
    // A negative distance counts back from the start, so -3 is the same place as length - 3.
    EXPECT_VECTOR3_NEAR(path->PositionAtDistance(-3), path->PositionAtDistance(length - 3), 1e-3f);
}

TEST_F(SplinePathTest, UnderTwoWaypointsTheLengthIsZeroAndThePositionIsThePointOrTheTransform) {
    auto none = MakePath({}, false, {1, 2, 3});
    auto one = MakePath({{0, 0, 4}}, true, {1, 2, 3});
    for (const auto& path : {none, one}) {
        EXPECT_EQ(path->length(), 0.0f);
        // Two points are needed for a direction. With fewer, dividing by a zero length would give
        // NaN, so just a finite value is asked for.
        EXPECT_TRUE(std::isfinite(path->TangentAtDistance(5).x));
    }
    EXPECT_VECTOR3_NEAR(none->PositionAtDistance(5), Vector3(1, 2, 3), 1e-5f);
    // The single point (0, 0, 4) is moved by the object's (1, 2, 3) to (1, 2, 7), whatever the
    // distance is, even NaN.
    EXPECT_VECTOR3_NEAR(one->PositionAtDistance(kNaN), Vector3(1, 2, 7), 1e-5f);
}

TEST_F(SplinePathTest, ContentGivesTheWaypointsAndTheTableFollowsFieldsWrittenDirectly) {
    auto path = MakePath({{0, 0, 0}, {0, 0, 10}}, false);
    // Reading the length first means that anything the path computed from the old points exists by
    // now, and would show below if it were not renewed.
    EXPECT_NEAR(path->length(), 10.0f, 1e-3f);
    // Content (and member access by name) writes the fields past the setters.
    ContentBuilder builder(AssetDatabase::Current());
    builder.ReadObjectFields(*path, *JsonNode::Parse(R"({"waypoints": [{"x": 0, "y": 0, "z": 0},
        {"x": 30, "y": 0, "z": 0}, {"x": 30, "y": 0, "z": 40}], "loop": false})"),
                             "path");
    ASSERT_EQ(path->waypoints().size(), 3u);
    // The distance is far past the end, so the open path must clamp to the new last waypoint.
    EXPECT_VECTOR3_NEAR(path->PositionAtDistance(1e6f), Vector3(30, 0, 40), 1e-3f);
    // The legs are 30 and 40 long, 70 together. The 5% leaves room for the shape of the curve.
    EXPECT_GT(path->length(), 70.0f * 0.95f);
    // Writes just the loop flag and leaves the waypoints as they were. The path now closes with a
    // third side of 50, so the length grows to about 120, and a distance of one full length is the
    // start again.
    builder.ReadObjectFields(*path, *JsonNode::Parse(R"({"loop": true})"), "path");
    EXPECT_VECTOR3_NEAR(path->PositionAtDistance(path->length()), Vector3(0, 0, 0), 1e-3f);
    EXPECT_GT(path->length(), 120.0f * 0.95f);
}

}  // namespace
