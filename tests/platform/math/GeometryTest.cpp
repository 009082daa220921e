// Ray, Plane, Box and Rect: the shapes and their intersection queries.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Box.h"
#include "platform/math/Plane.h"
#include "platform/math/Ray.h"
#include "platform/math/Rect.h"
#include "tests/platform/math/MathTestHelpers.h"

using kelmo::test::Near;
using platform::Box;
using platform::Plane;
using platform::Ray;
using platform::Rect;
using platform::Vector2;
using platform::Vector3;

namespace {

TEST(Ray, DirectionIsNormalised) {
    // A direction of length 5 is stored with length 1, so the argument of GetPoint is a true
    // distance: z goes from 3 to 5.5, not to 15.5.
    Ray ray({1, 2, 3}, {0, 0, 5});
    EXPECT_TRUE(ray.direction() == Vector3::forward());
    EXPECT_TRUE(ray.GetPoint(2.5f) == Vector3(1, 2, 5.5f));
    // The setter normalises as the constructor does: (3, 4, 0) has length 5 and becomes (0.6, 0.8,
    // 0).
    ray.SetDirection({3, 4, 0});
    EXPECT_TRUE(ray.direction() == Vector3(0.6f, 0.8f, 0));
    EXPECT_TRUE(Ray().direction() == Vector3::zero());
    // A length of 1e-7 counts as too short to normalise and gives the zero vector, so callers can
    // meet a ray that has no direction.
    EXPECT_TRUE(Ray({0, 0, 0}, {1e-7f, 0, 0}).direction() == Vector3::zero());
    EXPECT_EQ(Ray({0, 1, 0}, Vector3::forward()).ToString(),
              "Origin: (0.00, 1.00, 0.00), Dir: (0.00, 0.00, 1.00)");
}

TEST(Plane, ConstructionNormalisesAndSignsTheDistance) {
    // Points on a plane satisfy Dot(normal, p) + distance = 0. With the normal scaled to (0, 1, 0)
    // and the point at y = 2, the distance is -2, the negative of the height.
    const Plane floor(Vector3{0, 5, 0}, Vector3{7, 2, -3});  // the plane y = 2
    EXPECT_TRUE(floor.normal == Vector3::up());
    EXPECT_FLOAT_EQ(floor.distance, -2.0f);
    EXPECT_FLOAT_EQ(floor.GetDistanceToPoint({0, 5, 0}), 3.0f);
    EXPECT_FLOAT_EQ(floor.GetDistanceToPoint({0, -1, 0}), -3.0f);
    EXPECT_TRUE(floor.GetSide({0, 3, 0}));
    EXPECT_FALSE(floor.GetSide({0, 2, 0}));  // on the plane: not the positive side
    EXPECT_TRUE(floor.SameSide({0, 3, 0}, {9, 9, 9}));
    EXPECT_FALSE(floor.SameSide({0, 3, 0}, {0, 1, 0}));
    EXPECT_TRUE(floor.ClosestPointOnPlane({4, 10, 1}) == Vector3(4, 2, 1));

    // The normal has length 2 and is normalised, but the given distance is stored as it is, not
    // divided by that length.
    const Plane byDistance(Vector3{0, 0, -2}, 4.0f);
    EXPECT_TRUE(byDistance.normal == Vector3::back());
    EXPECT_EQ(byDistance.distance, 4.0f);

    // Three points: the normal is Cross(b - a, c - a).
    const Plane three({0, 1, 0}, {0, 1, 1}, {1, 1, 0});
    // Here b - a is (0, 0, 1) and c - a is (1, 0, 0), whose cross product is (0, 1, 0). Swapping
    // the last two points would turn the normal downwards.
    EXPECT_TRUE(three.normal == Vector3::up());
    EXPECT_FLOAT_EQ(three.distance, -1.0f);
    EXPECT_EQ(three.ToString(), "(normal:(0.00, 1.00, 0.00), distance:-1.00)");
}

TEST(Plane, FlipAndTranslate) {
    Plane plane(Vector3::up(), Vector3{0, 2, 0});
    const Plane flipped = plane.flipped();
    EXPECT_TRUE(flipped.normal == Vector3::down());
    // Flipping keeps the same points on the plane but changes the sign of distances: the point 3
    // above y = 2 now measures -3.
    EXPECT_FLOAT_EQ(flipped.GetDistanceToPoint({0, 5, 0}), -3.0f);
    // Moving the plane by t moves its points by t.
    plane.Translate({0, 3, 1});
    // The plane moves from y = 2 to y = 5. The z part of the shift runs along the plane and
    // changes nothing.
    EXPECT_FLOAT_EQ(plane.GetDistanceToPoint({0, 5, 0}), 0.0f);
    // The static form gives back the moved plane: 5 down from y = 5 puts the origin on it.
    EXPECT_FLOAT_EQ(Plane::Translate(plane, {0, -5, 0}).GetDistanceToPoint({0, 0, 0}), 0.0f);
    plane.Flip();
    EXPECT_TRUE(plane.normal == Vector3::down());
}

TEST(Plane, RaycastReportsDistanceAndWhetherThePlaneIsAhead) {
    const Plane floor(Vector3::up(), Vector3::zero());
    struct Case {
        Ray ray;
        bool hit;
        float enter;
    };
    // The distance is the height above the plane divided by how fast the ray descends. From height
    // 5 the direction (0, -1, 1) is normalised and descends 1/√2 per unit, giving 5√2. A hit needs
    // a distance above zero, so a plane behind still reports -5 but returns false, and a start on
    // the plane is no hit.
    for (const Case& c : {Case{Ray({0, 5, 0}, Vector3::down()), true, 5.0f},
                          {Ray({0, 5, 0}, {0, -1, 1}), true, 5.0f * std::sqrt(2.0f)},
                          {Ray({0, 5, 0}, Vector3::up()), false, -5.0f},      // plane behind
                          {Ray({0, -2, 0}, Vector3::up()), true, 2.0f},       // from below
                          {Ray({0, 5, 0}, Vector3::forward()), false, 0.0f},  // parallel
                          {Ray({0, 0, 0}, Vector3::down()), false, 0.0f}}) {  // starting on it
        // The value 99 matches no case, so a miss that left the output untouched would fail.
        float enter = 99.0f;
        EXPECT_EQ(floor.Raycast(c.ray, enter), c.hit) << c.ray;
        EXPECT_NEAR(enter, c.enter, 1e-5f) << c.ray;
    }
}

TEST(Box, SizeMinMaxAndSetters) {
    // The constructor takes the full size while the stored extents are half of it, so the corners
    // are the centre plus or minus (1, 2, 3).
    Box box({1, 2, 3}, {2, 4, 6});
    EXPECT_TRUE(box.extents == Vector3(1, 2, 3));
    EXPECT_TRUE(box.min() == Vector3(0, 0, 0));
    EXPECT_TRUE(box.max() == Vector3(2, 4, 6));
    box.SetMinMax({-1, -1, -1}, {1, 3, 5});
    EXPECT_TRUE(box.center == Vector3(0, 1, 2));
    EXPECT_TRUE(box.size() == Vector3(2, 4, 6));
    // Moving one corner keeps the opposite one fixed, which means that both the centre and the
    // extents have to be recomputed.
    box.SetMax({3, 3, 5});
    EXPECT_TRUE(box.min() == Vector3(-1, -1, -1));
    EXPECT_TRUE(box.max() == Vector3(3, 3, 5));
    // The amount is added to the whole size, so each face moves out by half of it: the minimum
    // goes from -1 to -2 and the maximum from (3, 3, 5) to (4, 4, 6).
    box.Expand(2.0f);
    EXPECT_TRUE(box.min() == Vector3(-2, -2, -2));
    EXPECT_EQ(box.ToString(), "Center: (1.00, 1.00, 2.00), Extents: (3.00, 3.00, 4.00)");
}

TEST(Box, EncapsulateGrowsToTakeInPointsAndBoxes) {
    // A box of zero size still holds its centre point. The origin therefore stays inside after
    // growing, and the box does not shrink to the new point.
    Box box(Vector3::zero(), Vector3::zero());
    box.Encapsulate({2, -1, 0});
    EXPECT_TRUE(box.min() == Vector3(0, -1, 0));
    EXPECT_TRUE(box.max() == Vector3(2, 0, 0));
    // This box spans (-1, -1, 4) to (1, 1, 6). The union takes the smaller minimum and the larger
    // maximum on each axis.
    box.Encapsulate(Box({0, 0, 5}, {2, 2, 2}));
    EXPECT_TRUE(box.min() == Vector3(-1, -1, 0));
    EXPECT_TRUE(box.max() == Vector3(2, 1, 6));
    box.Encapsulate({1, 0, 1});  // already inside: unchanged
    EXPECT_TRUE(box.max() == Vector3(2, 1, 6));
}

TEST(Box, ContainsAndIntersectsIncludeTheFaces) {
    const Box box(Vector3::zero(), {2, 2, 2});
    for (const Vector3 inside : {Vector3{0, 0, 0}, {1, 1, 1}, {-1, 0, 0.5f}, {1, -1, -1}}) {
        EXPECT_TRUE(box.Contains(inside)) << inside;
    }
    // The point (2, 2, 2) equals the size, not the half size, so a test against the wrong one of
    // the two would let it in.
    for (const Vector3 outside : {Vector3{1.0001f, 0, 0}, {0, -1.5f, 0}, {2, 2, 2}}) {
        EXPECT_FALSE(box.Contains(outside)) << outside;
    }
    // The second box spans x from 1 to 3 and shares only the face at x = 1. Moving it by another
    // 0.01 leaves a gap.
    EXPECT_TRUE(box.Intersects(Box({2, 0, 0}, {2, 2, 2})));                    // touching faces
    EXPECT_TRUE(box.Intersects(Box({0.5f, 0.5f, 0.5f}, {0.1f, 0.1f, 0.1f})));  // inside
    EXPECT_FALSE(box.Intersects(Box({2.01f, 0, 0}, {2, 2, 2})));
    EXPECT_FALSE(box.Intersects(Box({0, 0, 3}, {2, 2, 2})));
}

TEST(Box, IntersectRayGivesTheEntryDistance) {
    const Box box(Vector3::zero(), {2, 2, 2});
    struct Case {
        Ray ray;
        bool hit;
        float distance;
    };
    // The diagonal ray enters at (-1, -1, 0), which is 4 along both axes and so 4√2 away. From
    // inside, the entry face lies behind the start, so a hit can come with a negative distance. A
    // ray parallel to a pair of faces hits only if it starts between them or on one, and a miss
    // reports 0.
    for (const Case& c : {Case{Ray({0, 0, -5}, Vector3::forward()), true, 4.0f},
                          {Ray({0, 0, 5}, Vector3::back()), true, 4.0f},
                          {Ray({-5, -5, 0}, {1, 1, 0}), true, 4.0f * std::sqrt(2.0f)},
                          {Ray({0, 0, 0}, Vector3::right()), true, -1.0f},     // starts inside
                          {Ray({0, 0, -5}, Vector3::back()), false, 0.0f},     // pointing away
                          {Ray({0, 2, -5}, Vector3::forward()), false, 0.0f},  // parallel, above
                          {Ray({0, 1, -5}, Vector3::forward()), true, 4.0f},   // parallel, along the top face
                          {Ray({3, 0, -5}, {0, 0.1f, 1}), false, 0.0f}}) {
        float distance = 99.0f;
        EXPECT_EQ(box.IntersectRay(c.ray, distance), c.hit) << c.ray;
        EXPECT_NEAR(distance, c.distance, 1e-5f) << c.ray;
        // The overload without a distance must agree with the full query in every case.
        EXPECT_EQ(box.IntersectRay(c.ray), c.hit) << c.ray;
    }
}

TEST(Box, ClosestPointAndSqrDistance) {
    const Box box({0, 0, 0}, {2, 2, 2});
    // Each coordinate is limited to the box on its own: 5 becomes 1, 0.5 stays, and -3 becomes -1.
    // A point inside is its own closest point.
    EXPECT_TRUE(box.ClosestPoint({5, 0.5f, -3}) == Vector3(1, 0.5f, -1));
    EXPECT_TRUE(box.ClosestPoint({0.5f, 0.5f, 0.5f}) == Vector3(0.5f, 0.5f, 0.5f));
    // The gaps to the faces are 3 in x and 4 in y, and the result stays squared: 25, not 5.
    EXPECT_FLOAT_EQ(box.DistanceSquared({4, 5, 0}), 9.0f + 16.0f);
    EXPECT_EQ(box.DistanceSquared({0.2f, 0, 0}), 0.0f);
}

TEST(Rect, EdgesAndSetters) {
    // The arguments are two corners, while the rectangle stores a corner and a size: 4 - 1 = 3 and
    // 8 - 2 = 6.
    Rect rect = Rect::FromMinMax(1, 2, 4, 8);
    EXPECT_EQ(rect, Rect(1, 2, 3, 6));
    EXPECT_TRUE(rect.center() == Vector2(2.5f, 5));
    rect.SetXMin(0);  // the max edge stays
    EXPECT_EQ(rect.xMax(), 4.0f);
    EXPECT_EQ(rect.width, 4.0f);
    rect.SetYMax(10);  // the min edge stays
    EXPECT_EQ(rect.yMin(), 2.0f);
    EXPECT_EQ(rect.height, 8.0f);
    // The upper edge stays at 10, so the height falls from 8 to 6. Each later step starts from the
    // rectangle the previous one left.
    rect.SetYMin(4);
    EXPECT_EQ(rect, Rect(0, 4, 4, 6));
    // Centring keeps the size, so the corner moves to minus half of (4, 6).
    rect.SetCenter({0, 0});
    EXPECT_EQ(rect, Rect(-2, -3, 4, 6));
    rect.SetPosition({1, 1});
    rect.SetSize({2, 2});
    EXPECT_EQ(rect, Rect(Vector2(1, 1), Vector2(2, 2)));
    rect.SetXMax(5);
    EXPECT_EQ(rect.width, 4.0f);
    EXPECT_EQ(Rect(1, 2, 3, 4).ToString(), "(x:1.00, y:2.00, width:3.00, height:4.00)");
}

TEST(Rect, ContainsTakesTheMinEdgesButNotTheMaxEdges) {
    const Rect rect(0, 0, 10, 5);
    struct Case {
        Vector2 point;
        bool inside;
    };
    // Leaving out the upper edges means that a point on the border between two adjoining
    // rectangles belongs to just one of them.
    for (const Case& c : {Case{{0, 0}, true},
                          {{5, 2.5f}, true},
                          {{9.999f, 4.999f}, true},
                          {{10, 2}, false},
                          {{5, 5}, false},
                          {{-0.001f, 1}, false},
                          {{0, 4.9f}, true}}) {
        EXPECT_EQ(rect.Contains(c.point), c.inside) << c.point;
        EXPECT_EQ(rect.Contains(Vector3(c.point, 99.0f)), c.inside) << c.point;  // z is ignored
    }
    // A flipped rectangle contains nothing unless inverse rectangles are allowed.
    const Rect flipped(10, 5, -10, -5);
    // The negative size makes this rectangle run from (10, 5) back to (0, 0). Once inverse
    // rectangles are allowed, the edges with the lower coordinates are still the ones included:
    // (0, 0) is in, and the starting corner (10, 5) is out.
    EXPECT_FALSE(flipped.Contains({5, 2}));
    EXPECT_TRUE(flipped.Contains({5, 2}, true));
    EXPECT_TRUE(flipped.Contains({0, 0}, true));
    EXPECT_FALSE(flipped.Contains({10, 5}, true));
}

TEST(Rect, OverlapsExcludesTouchingEdges) {
    const Rect rect(0, 0, 10, 10);
    EXPECT_TRUE(rect.Overlaps(Rect(5, 5, 10, 10)));
    EXPECT_TRUE(rect.Overlaps(Rect(2, 2, 1, 1)));
    EXPECT_FALSE(rect.Overlaps(Rect(10, 0, 5, 5)));  // shares an edge only
    EXPECT_FALSE(rect.Overlaps(Rect(0, -5, 5, 5)));
    // With a width of -10 it covers x from 5 to 15, a real overlap that counts only when the last
    // argument allows inverse rectangles.
    EXPECT_FALSE(rect.Overlaps(Rect(15, 5, -10, 2)));
    EXPECT_TRUE(rect.Overlaps(Rect(15, 5, -10, 2), true));
}

TEST(Rect, NormalisedCoordinatesAreClamped) {
    const Rect rect(10, 20, 100, 50);
    // 10 + 0.5 * 100 = 60 and 20 + 0.2 * 50 = 30. Out-of-range input is limited to 0 and 1 first,
    // so (2, -1) lands on the corner (110, 20).
    EXPECT_TRUE(Rect::NormalizedToPoint(rect, {0.5f, 0.2f}) == Vector2(60, 30));
    EXPECT_TRUE(Rect::NormalizedToPoint(rect, {2, -1}) == Vector2(110, 20));
    EXPECT_TRUE(Rect::PointToNormalized(rect, {35, 45}) == Vector2(0.25f, 0.5f));
    EXPECT_TRUE(Rect::PointToNormalized(rect, {0, 100}) == Vector2(0, 1));
    // With no width or height there is nothing to divide by, and the result is 0 rather than
    // infinity or NaN.
    EXPECT_TRUE(Rect::PointToNormalized(Rect(5, 5, 0, 0), {9, 9}) == Vector2(0, 0));  // empty
}

}  // namespace
