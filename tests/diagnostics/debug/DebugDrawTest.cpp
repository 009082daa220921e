/*
 * Calls the debug drawing functions and compares what they leave in two per-frame recorders: debug
 * lines, read through Lines(), and immediate primitives, read through Primitives(). Both live in
 * the shared platform::Graphics state, so each test builds its own harness first, and a test with
 * several parts clears the recorder in between to make indices start at 0 again. Expected shapes
 * are mostly built from corner tables in the order the lines must be recorded, so a change of
 * drawing order fails here even if the picture stays the same. Later tests cover the one-shot line
 * function, missing shader, bad numbers and size limits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

#include "diagnostics/debug/DebugDraw.h"
#include "platform/render/DebugLines.h"
#include "platform/render/ImmediateDraw.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/MathExpect.h"

using platform::Color;
using platform::LineKind;
using platform::LineRecord;
using platform::PrimitiveKind;
using platform::Quaternion;
using platform::Vector3;

namespace {

// Returns a reference to the recorder's list, not a copy, so what it shows changes with further
// drawing or clearing.
const std::vector<LineRecord>& Lines() {
    return platform::DebugLines::frameLines();
}
const std::vector<platform::ImmediatePrimitive>& Primitives() {
    return platform::ImmediateDraw::framePrimitives();
}

void ExpectLine(const LineRecord& line, Vector3 from, Vector3 to) {
    EXPECT_VECTOR3_NEAR(line.from, from, 1e-4f);
    EXPECT_VECTOR3_NEAR(line.to, to, 1e-4f);
}

// Bits of k choose the signs: 4 for r, 2 for u, 1 for f, where a set bit means plus. So k = 5
// gives centre + r - u + f, and k = 0 the corner with all three subtracted.
Vector3 BoxCorner(Vector3 centre, Vector3 r, Vector3 u, Vector3 f, int k) {
    return centre + ((k & 4) ? r : -r) + ((k & 2) ? u : -u) + ((k & 1) ? f : -f);
}

// Corner pairs in the order a box must draw them. The two numbers of a pair differ in one bit, so
// each edge runs along one axis: the first four along f, the next four along u, the last four
// along r. The end with the clear bit comes first.
constexpr int kBoxEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                  {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

}  // namespace

// Compares all twelve edges by index, first in world axes and then in the axes of a moved, turned
// and stretched transform.
TEST(DebugDraw, BoxCornersAndEdgeOrderInWorldAndTransformAxes) {
    kelmo::test::EngineHarness h;
    const Vector3 centre{1.0f, 2.0f, 3.0f};
    // The size is given as half extents: centre (1, 2, 3) with (1, 2, 3) spans from (0, 0, 0) to
    // (2, 4, 6).
    DebugDraw::DrawBox(centre, {1.0f, 2.0f, 3.0f}, Color::red());
    // Asserted rather than expected, because the loop below indexes the list and would read past
    // its end if lines were missing.
    ASSERT_EQ(Lines().size(), 12u);
    for (int e = 0; e < 12; ++e) {
        SCOPED_TRACE(e);
        ExpectLine(Lines()[static_cast<std::size_t>(e)],
                   BoxCorner(centre, {1, 0, 0}, {0, 2, 0}, {0, 0, 3}, kBoxEdges[e][0]),
                   BoxCorner(centre, {1, 0, 0}, {0, 2, 0}, {0, 0, 3}, kBoxEdges[e][1]));
        EXPECT_EQ(Lines()[static_cast<std::size_t>(e)].kind, LineKind::Debug);
        EXPECT_EQ(Lines()[static_cast<std::size_t>(e)].colour, Color::red());
    }

    // In a transform's axes: its point, its directions, extents times its world scale.
    auto object = platform::SceneObject::Create("Frame");
    platform::Transform& tm = object->transform();
    tm.SetPosition({10.0f, 0.0f, 0.0f});
    // A quarter turn about y takes right to (0, 0, -1) and forward to (1, 0, 0), so mixed-up axes
    // would show.
    tm.SetRotation(Quaternion::Euler({0.0f, 90.0f, 0.0f}));
    tm.SetLocalScale({2.0f, 1.0f, 1.0f});
    platform::Graphics::State().frameLines.clear();
    DebugDraw::DrawBox(Vector3::zero(), {1.0f, 1.0f, 1.0f}, Color::white(), &tm);
    ASSERT_EQ(Lines().size(), 12u);
    const Vector3 c = tm.TransformPoint(Vector3::zero());
    // right() has unit length, so the x scale of 2 is multiplied in by hand. The other two scales
    // are 1 and need nothing.
    const Vector3 r = tm.right() * 2.0f;
    for (int e = 0; e < 12; ++e)
        ExpectLine(Lines()[static_cast<std::size_t>(e)],
                   BoxCorner(c, r, tm.up(), tm.forward(), kBoxEdges[e][0]),
                   BoxCorner(c, r, tm.up(), tm.forward(), kBoxEdges[e][1]));
    // A literal check that doesn't depend on the transform's own axes. Corner 0 is c - r - u - f =
    // (10, 0, 0) - (0, 0, -2) - (0, 1, 0) - (1, 0, 0) = (9, -1, 2).
    EXPECT_VECTOR3_NEAR(Lines()[0].from, (Vector3{10.0f - 1.0f, -1.0f, 2.0f}), 1e-4f);
}

// Six outer points with four lines each make 24 lines, grouped by outer point, and each line runs
// from the inner corner outwards.
TEST(DebugDraw, StarJoinsEachOuterPointToTheFourInnerCornersOnItsSide) {
    kelmo::test::EngineHarness h;
    DebugDraw::DrawStar(Vector3::zero(), 1.0f, 3.0f, Color::green());
    ASSERT_EQ(Lines().size(), 24u);
    // Order of the groups: minus before plus, for x, then y, then z. The rows of the corner table
    // below follow the same order.
    const Vector3 outer[6] = {{-3, 0, 0}, {3, 0, 0}, {0, -3, 0}, {0, 3, 0}, {0, 0, -3}, {0, 0, 3}};
    // Each row holds the BoxCorner numbers with that axis bit clear or set. Row 0 is -x, bit 4
    // clear, hence 0 to 3; row 5 is +z, bit 1 set, hence 1, 3, 5, 7.
    const int corners[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 4, 5},
                               {2, 3, 6, 7}, {0, 2, 4, 6}, {1, 3, 5, 7}};
    for (int p = 0; p < 6; ++p) {
        for (int i = 0; i < 4; ++i) {
            const LineRecord& line = Lines()[static_cast<std::size_t>(p * 4 + i)];
            ExpectLine(line, BoxCorner(Vector3::zero(), {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, corners[p][i]),
                       outer[p]);
            // Every inner corner lies on the outer point's side.
            EXPECT_GT(Vector3::Dot(line.from, outer[p]), 0.0f);
        }
    }
}

// Checks the segment count, starting point and closure for both circle planes, then the optional
// point function.
TEST(DebugDraw, CirclesHaveAtLeastFourSegmentsOfAtMostArcLength) {
    kelmo::test::EngineHarness h;
    struct Case {
        float arcLength;
        std::size_t segments;
    };
    // With radius 1 the circumference is about 6.283. Divided by 0.1 that is 62.8, rounded up to
    // 63; by 1.0 it rounds up to 7; by 10 it would be a single segment, so the minimum of 4
    // applies.
    for (const Case c : {Case{10.0f, 4}, Case{0.1f, 63}, Case{1.0f, 7}}) {
        SCOPED_TRACE(c.arcLength);
        for (const bool xz : {false, true}) {
            platform::Graphics::State().frameLines.clear();
            const Vector3 centre{0.0f, 1.0f, 0.0f};
            if (xz)
                DebugDraw::DrawCircleXZ(centre, 1.0f, c.arcLength, Color::white());
            else
                DebugDraw::DrawCircle(centre, 1.0f, c.arcLength, Color::white());
            ASSERT_EQ(Lines().size(), c.segments);
            // The two planes start at different places: the XZ ring at +z, the other at +x, both
            // around a centre raised by 1.
            const Vector3 first = xz ? Vector3{0.0f, 1.0f, 1.0f} : Vector3{1.0f, 1.0f, 0.0f};
            EXPECT_VECTOR3_NEAR(Lines().front().from, first, 1e-5f);
            EXPECT_VECTOR3_NEAR(Lines().back().to, first, 1e-4f);  // the ring closes
            // Each segment must begin where the one before it ended, so the ring has no gaps.
            for (std::size_t i = 1; i < Lines().size(); ++i)
                EXPECT_VECTOR3_NEAR(Lines()[i].from, Lines()[i - 1].to, 1e-6f);
        }
    }
    // A transform of the points applies to every point drawn.
    platform::Graphics::State().frameLines.clear();
    // Arc length 10 again gives four segments, so the first one covers a quarter turn.
    DebugDraw::DrawCircle(Vector3::zero(), 1.0f, 10.0f, Color::white(), [](Vector3 p) {
        return p + Vector3{0.0f, 0.0f, 5.0f};
    });
    EXPECT_VECTOR3_NEAR(Lines()[0].from, (Vector3{1.0f, 0.0f, 5.0f}), 1e-5f);
    // The end point is (0, 1, 0) before the function and z = 5 after it, which shows that ends are
    // moved as well as starts.
    EXPECT_VECTOR3_NEAR(Lines()[0].to, (Vector3{0.0f, 1.0f, 5.0f}), 1e-5f);
}

// Each step adds three lines in a fixed order: bottom, top, vertical.
TEST(DebugDraw, CylinderDrawsBottomTopAndVerticalEdgePerStep) {
    kelmo::test::EngineHarness h;
    // The given position is the middle of the height: y = 1 with height 4 runs from -1 to 3. The
    // arc length of 100 exceeds the circumference, so the minimum of four steps applies, giving 12
    // lines.
    DebugDraw::DrawCylinder({0.0f, 1.0f, 0.0f}, 2.0f, 4.0f, 100.0f, Color::white());
    ASSERT_EQ(Lines().size(), 12u);
    // Step 0: bottom (0,-1,2)→(2,-1,0), top (0,3,2)→(2,3,0), vertical at angle 0.
    ExpectLine(Lines()[0], {0.0f, -1.0f, 2.0f}, {2.0f, -1.0f, 0.0f});
    ExpectLine(Lines()[1], {0.0f, 3.0f, 2.0f}, {2.0f, 3.0f, 0.0f});
    ExpectLine(Lines()[2], {0.0f, -1.0f, 2.0f}, {0.0f, 3.0f, 2.0f});
    // Index 5 is the third line of step 1, the vertical a quarter turn on from +z, at x = 2.
    ExpectLine(Lines()[5], {2.0f, -1.0f, 0.0f}, {2.0f, 3.0f, 0.0f});
}

TEST(DebugDraw, RectangleXZJoinsItsCornersInOrder) {
    kelmo::test::EngineHarness h;
    // The sizes are full widths around the centre: x = 1 ± 2 gives -1 and 3, z = 3 ± 1 gives 2 and
    // 4, and y stays 2.
    DebugDraw::DrawRectangleXZ({1.0f, 2.0f, 3.0f}, 4.0f, 2.0f, Color::white());
    ASSERT_EQ(Lines().size(), 4u);
    const Vector3 corners[4] = {{-1, 2, 2}, {-1, 2, 4}, {3, 2, 4}, {3, 2, 2}};
    // The modulo makes the fourth line run from corner 3 back to corner 0.
    for (int i = 0; i < 4; ++i)
        ExpectLine(Lines()[static_cast<std::size_t>(i)], corners[i], corners[(i + 1) % 4]);
}

// Covers the grid's line positions, the variant that takes a 4D plane, and normals from which no
// grid axes can be found.
TEST(DebugDraw, PlaneGridIsAsymmetricWhenHalfTheSizeIsNoMultipleOfTheSpacing) {
    kelmo::test::EngineHarness h;
    const Vector3 pos{0.0f, 5.0f, 0.0f};
    // Half the size is 5, which isn't a multiple of 3, so the grid starts at -3 instead of -5. It
    // still spans 10 and so ends at 7; the next line would be at 9 and is left out.
    DebugDraw::DrawPlane(pos, Vector3::up(), 10.0f, Color::white(), std::nullopt, 3.0f);
    // lo −3, hi 7: lines at −3, 0, 3 and 6 in each direction.
    ASSERT_EQ(Lines().size(), 8u);
    const float ms[4] = {-3.0f, 0.0f, 3.0f, 6.0f};
    for (int i = 0; i < 4; ++i) {
        // The first four lines run along z at fixed x, the other four along x at fixed z. All
        // reach from -3 to 7, past the last cross line at 6.
        ExpectLine(Lines()[static_cast<std::size_t>(i)], pos + Vector3{ms[i], 0.0f, -3.0f},
                   pos + Vector3{ms[i], 0.0f, 7.0f});
        ExpectLine(Lines()[static_cast<std::size_t>(4 + i)], pos + Vector3{-3.0f, 0.0f, ms[i]},
                   pos + Vector3{7.0f, 0.0f, ms[i]});
    }

    // The plane by distance, and by a 4D plane: centred at pos moved onto it.
    platform::Graphics::State().frameLines.clear();
    // The plane (0, 1, 0, -2) is y - 2 = 0. The point (1, 9, 1) lies 7 above it and is moved to
    // (1, 2, 1); with size 2 the grid covers x and z from 0 to 2.
    DebugDraw::DrawPlane4({1.0f, 9.0f, 1.0f}, {0.0f, 1.0f, 0.0f, -2.0f}, 2.0f, Color::white());
    // Three lines in each direction, at -1, 0 and 1 from the centre, from the default spacing.
    ASSERT_EQ(Lines().size(), 6u);
    ExpectLine(Lines()[0], {0.0f, 2.0f, 0.0f}, {0.0f, 2.0f, 2.0f});

    // A normal parallel to the forward hint has no axes: nothing is drawn.
    platform::Graphics::State().frameLines.clear();
    DebugDraw::DrawPlane(pos, Vector3::forward(), 10.0f, Color::white());
    // An opposite hint is parallel as well, and neither vector's length matters: (2, 0, 0) and
    // (-1, 0, 0) have a zero cross product.
    DebugDraw::DrawPlane(pos, {2.0f, 0.0f, 0.0f}, 10.0f, Color::white(), Vector3{-1.0f, 0.0f, 0.0f});
    EXPECT_TRUE(Lines().empty());
}

// DrawLineFunc leaves a request in shared state that the next outermost drawing call uses up. The
// test follows it across two boxes, a nested call, a second request and a clear.
TEST(DebugDraw, RequestedLineFunctionServesOneOutermostCall) {
    kelmo::test::EngineHarness h;
    DebugDraw::DrawLineFunc(DebugDraw::EDrawLineFunc::EditorLines);
    DebugDraw::DrawBox(Vector3::zero(), Vector3::one(), Color::cyan());
    DebugDraw::DrawBox(Vector3::zero(), Vector3::one(), Color::cyan());
    ASSERT_EQ(Lines().size(), 24u);
    for (std::size_t i = 0; i < 24; ++i) {
        // The first box takes the request for all its 12 lines; the second finds none and falls
        // back to debug lines.
        EXPECT_EQ(Lines()[i].kind, i < 12 ? LineKind::EditorOverlay : LineKind::Debug) << i;
        EXPECT_EQ(Lines()[i].colour, Color::cyan()) << i;
    }

    // Nested calls share the outermost call's choice.
    platform::Graphics::State().frameLines.clear();
    DebugDraw::DrawLineFunc(DebugDraw::EDrawLineFunc::EditorLines);
    // The choice has to last until the whole plane is drawn. If an inner call used it up, the
    // later lines would come out as Debug.
    DebugDraw::DrawPlane4(Vector3::zero(), {0.0f, 1.0f, 0.0f, 0.0f}, 2.0f, Color::white());
    ASSERT_EQ(Lines().size(), 6u);
    for (const LineRecord& line : Lines())
        EXPECT_EQ(line.kind, LineKind::EditorOverlay);

    // A second request keeps the first and warns once; Null clears.
    platform::Graphics::State().frameLines.clear();
    DebugDraw::DrawLineFunc(DebugDraw::EDrawLineFunc::EditorLines);
    // The earlier request is still waiting because nothing was drawn in between, so this one is
    // dropped with a warning.
    DebugDraw::DrawLineFunc(DebugDraw::EDrawLineFunc::Debug);
    EXPECT_EQ(h.log().Count(platform::LogType::Warning), 1u);
    EXPECT_TRUE(h.log().Contains(platform::LogType::Warning, "Override draw-line function already set"));
    // Uses up the EditorLines request that was kept, which frees the slot for the next request.
    DebugDraw::DrawLine(Vector3::zero(), Vector3::one(), Color::white());
    DebugDraw::DrawLineFunc(DebugDraw::EDrawLineFunc::EditorLines);
    // Drops the waiting request, so the line drawn next is a plain debug line.
    DebugDraw::DrawLineFunc(DebugDraw::EDrawLineFunc::Null);
    DebugDraw::DrawLine(Vector3::zero(), Vector3::one(), Color::white());
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Lines()[0].kind, LineKind::EditorOverlay);
    EXPECT_EQ(Lines()[1].kind, LineKind::Debug);
    // Still one warning: neither a new request after the first was used up nor clearing with Null
    // counts as a conflict.
    EXPECT_EQ(h.log().Count(platform::LogType::Warning), 1u);
}

TEST(DebugDraw, TransformTripodIsRedGreenBlue) {
    kelmo::test::EngineHarness h;
    // The last argument gives the length of each axis line, so from (1, 0, 0) the ends are (2, 0,
    // 0), (1, 2, 0) and (1, 0, 3).
    DebugDraw::DrawTransform({1.0f, 0.0f, 0.0f}, Quaternion::identity(), {1.0f, 2.0f, 3.0f});
    ASSERT_EQ(Lines().size(), 3u);
    ExpectLine(Lines()[0], {1, 0, 0}, {2, 0, 0});
    ExpectLine(Lines()[1], {1, 0, 0}, {1, 2, 0});
    ExpectLine(Lines()[2], {1, 0, 0}, {1, 0, 3});
    EXPECT_EQ(Lines()[0].colour, Color::red());
    EXPECT_EQ(Lines()[1].colour, Color::green());
    EXPECT_EQ(Lines()[2].colour, Color::blue());
}

// Faces and outlines are separate primitives, and a part whose colour has alpha 0 is left out
// altogether. The saved matrix depth must be back at 0 after drawing, or later immediate drawing
// would start on an unbalanced stack.
TEST(DebugDraw, ImmediateShapesSkipPartsOfAlphaZeroAndKeepTheMatrices) {
    kelmo::test::EngineHarness h;
    const Color face{1.0f, 0.0f, 0.0f, 0.5f};
    const Color edge{0.0f, 0.0f, 1.0f, 1.0f};
    const Color clear{1.0f, 1.0f, 1.0f, 0.0f};
    const Vector3 a{0, 0, 0}, b{1, 0, 0}, c{1, 1, 0}, d{0, 1, 0};

    DebugDraw::DrawTriImmediate(a, b, c, face, edge);
    // One face and three outline edges, the face first.
    ASSERT_EQ(Primitives().size(), 4u);
    EXPECT_EQ(Primitives()[0].kind, PrimitiveKind::Triangle);
    EXPECT_EQ(Primitives()[0].colour, face);
    EXPECT_VECTOR3_NEAR(Primitives()[0].points[2], c, 0.0f);
    const Vector3 outline[3][2] = {{a, b}, {b, c}, {c, a}};
    for (int i = 0; i < 3; ++i) {
        // Skips index 0, the face; the outline follows in vertex order and closes at a.
        const auto& line = Primitives()[static_cast<std::size_t>(1 + i)];
        EXPECT_EQ(line.kind, PrimitiveKind::Line);
        EXPECT_EQ(line.colour, edge);
        EXPECT_VECTOR3_NEAR(line.points[0], outline[i][0], 0.0f);
        EXPECT_VECTOR3_NEAR(line.points[1], outline[i][1], 0.0f);
    }
    EXPECT_EQ(platform::ImmediateDraw::savedMatrixDepth(), 0);

    platform::Graphics::State().framePrimitives.clear();
    DebugDraw::DrawQuadImmediate(a, b, c, d, clear, edge);
    DebugDraw::DrawQuadImmediate(a, b, c, d, face, clear, [](Vector3 p) { return p * 2.0f; });
    // The clear face leaves only four edges from the first quad, and the clear edge leaves only
    // the face from the second: 4 + 1.
    ASSERT_EQ(Primitives().size(), 5u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Primitives()[static_cast<std::size_t>(i)].kind, PrimitiveKind::Line);
    EXPECT_EQ(Primitives()[4].kind, PrimitiveKind::Quad);
    EXPECT_EQ(Primitives()[4].pointCount, 4);
    // The point function doubles c = (1, 1, 0) to (2, 2, 0).
    EXPECT_VECTOR3_NEAR(Primitives()[4].points[2], (Vector3{2, 2, 0}), 0.0f);
    EXPECT_EQ(platform::ImmediateDraw::savedMatrixDepth(), 0);
    EXPECT_TRUE(Lines().empty()) << "immediate outlines are not debug lines";
}

// Follows the sector through its special cases: a fan with a single inner vertex, a sweep of zero,
// more vertices than the buffer takes, and a placed ring without a fill.
TEST(DebugDraw, SectorFanSweepZeroAndReductionToTheBuffer) {
    kelmo::test::EngineHarness h;
    const Color fill{0.0f, 1.0f, 0.0f, 1.0f};
    const Color edge{1.0f, 1.0f, 1.0f, 1.0f};
    // The pointers lead into the recorder's own list, so a result may be used only until the next
    // draw or clear.
    const auto triangles = [] {
        std::vector<const platform::ImmediatePrimitive*> out;
        for (const auto& p : Primitives())
            if (p.kind == PrimitiveKind::Triangle)
                out.push_back(&p);
        return out;
    };
    const auto lineCount = [] {
        std::size_t n = 0;
        for (const auto& p : Primitives())
            n += p.kind == PrimitiveKind::Line ? 1 : 0;
        return n;
    };

    // Inner radius 0: one inner vertex that every triangle shares.
    const float quarter = std::numbers::pi_v<float> / 2.0f;
    DebugDraw::DrawCircleSectorImmediate(Vector3::zero(), Quaternion::identity(), 0.0f, 1.0f, 0.0f, quarter,
                                         0.5f, fill, edge);
    const auto fan = triangles();
    ASSERT_EQ(fan.size(), 4u);  // ceiling(π/2 / 0.5) = 4 outer segments
    for (const auto* t : fan) {
        // The shared centre is the middle point of each triangle, with the arc points on either
        // side of it.
        EXPECT_VECTOR3_NEAR(t->points[1], Vector3::zero(), 1e-6f);
        EXPECT_EQ(t->colour, fill);
    }
    // The fan runs from angle 0 at (1, 0, 0) to a quarter turn at (0, 1, 0).
    EXPECT_VECTOR3_NEAR(fan[0]->points[0], (Vector3{1, 0, 0}), 1e-6f);
    EXPECT_VECTOR3_NEAR(fan[3]->points[2], (Vector3{0, 1, 0}), 1e-5f);
    // No inner arc, as it has shrunk to a point, then four outer segments and two radial lines.
    EXPECT_EQ(lineCount(), 0u + 4u + 2u);

    // Sweep 0: no triangles; the outline is two coinciding radial lines.
    platform::Graphics::State().framePrimitives.clear();
    // Start and end angle are both 1, so the two radial lines lie on top of each other, and
    // neither arc adds a line.
    DebugDraw::DrawCircleSectorImmediate({0, 0, 1}, Quaternion::identity(), 1.0f, 2.0f, 1.0f, 1.0f, 0.1f,
                                         fill, edge);
    EXPECT_TRUE(triangles().empty());
    ASSERT_EQ(Primitives().size(), 2u);
    EXPECT_VECTOR3_NEAR(Primitives()[0].points[0], Primitives()[1].points[0], 1e-6f);
    EXPECT_VECTOR3_NEAR(Primitives()[0].points[1], Primitives()[1].points[1], 1e-6f);

    // 40 + 40 segments (82 vertices) become 32 outer and 32 inner vertices.
    platform::Graphics::State().framePrimitives.clear();
    // A sweep of 4 at radius 1 with arc length 0.1 asks for 40 segments on each arc. Both arcs are
    // cut down alike, so that together they fit into 64 vertices.
    DebugDraw::DrawCircleSectorImmediate(Vector3::zero(), Quaternion::identity(), 1.0f, 1.0f, 0.0f, 4.0f,
                                         0.1f, fill, edge);
    // 32 vertices on an arc make 31 segments; the two radial lines close the outline.
    EXPECT_EQ(lineCount(), 31u + 31u + 2u);
    // Two triangles per segment of the strip, the last sliver included.
    const auto strip = triangles();
    ASSERT_EQ(strip.size(), 62u);
    const Vector3 end{std::cos(4.0f), std::sin(4.0f), 0.0f};
    // Inner and outer radius are equal, so the last triangle's inner and outer end vertices
    // coincide at angle 4. Cutting down the count must not shorten the sweep.
    EXPECT_VECTOR3_NEAR(strip.back()->points[0], end, 1e-5f);
    EXPECT_VECTOR3_NEAR(strip.back()->points[2], end, 1e-5f);
    EXPECT_EQ(platform::ImmediateDraw::savedMatrixDepth(), 0);

    // Position and rotation place the ring; transparent parts are skipped.
    platform::Graphics::State().framePrimitives.clear();
    // A sweep of 0.1 with arc length 1 needs one segment per arc, so the outline is two arc lines
    // and two radial ones.
    DebugDraw::DrawCircleSectorImmediate({5, 0, 0}, Quaternion::Euler({0.0f, 90.0f, 0.0f}), 1.0f, 2.0f, 0.0f,
                                         0.1f, 1.0f, Color{0, 0, 0, 0}, edge);
    EXPECT_TRUE(triangles().empty());
    ASSERT_EQ(lineCount(), 4u);
    // Indices 0 and 1 are the arcs and 2 the first radial line. The turn about y takes local +x to
    // -z, so radii 1 and 2 land at z = -1 and -2, moved to x = 5.
    EXPECT_VECTOR3_NEAR(Primitives()[2].points[0], (Vector3{5.0f, 0.0f, -1.0f}), 1e-5f);
    EXPECT_VECTOR3_NEAR(Primitives()[2].points[1], (Vector3{5.0f, 0.0f, -2.0f}), 1e-5f);
}

// The fixture configuration provides no usable material. An immediate shape must then draw
// nothing, yet still use up a waiting line function, so that the request can't leak into an
// unrelated later call.
TEST(DebugDraw, WithoutTheShaderImmediateShapesDrawNothingButStillTakeTheOverride) {
    kelmo::test::EngineHarness h(kelmo::test::EngineHarness::FixtureConfig());
    EXPECT_FALSE(DebugDraw::CheckMaterial());
    DebugDraw::DrawLineFunc(DebugDraw::EDrawLineFunc::EditorLines);
    DebugDraw::DrawTriImmediate({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, Color::white(), Color::white());
    DebugDraw::DrawCircleSectorImmediate(Vector3::zero(), Quaternion::identity(), 0.0f, 1.0f, 0.0f, 1.0f,
                                         0.1f, Color::white(), Color::white());
    DebugDraw::DrawLine(Vector3::zero(), Vector3::one(), Color::white());
    EXPECT_TRUE(Primitives().empty());
    ASSERT_EQ(Lines().size(), 1u);
    // Debug, not EditorOverlay: the triangle already took the request, although it drew nothing.
    EXPECT_EQ(Lines()[0].kind, LineKind::Debug);
    EXPECT_TRUE(h.log().entries().empty()) << h.log().Dump();
}

// Runs two tables of calls: the first must record nothing at all, the second must stop at exactly
// kMaxLinesPerShape lines.
TEST(DebugDraw, DegenerateInputsDrawNothingAndEndlessShapesStopAtTheLineLimit) {
    kelmo::test::EngineHarness h;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Vector3 o = Vector3::zero();
    const Quaternion q = Quaternion::identity();
    const Color w = Color::white();
    // One bad argument per call: NaN, infinity, or a spacing or arc length that is zero, negative
    // or vanishingly small.
    const std::function<void()> nothing[] = {
        [&] {
            DebugDraw::DrawLine(o, {nan, 0, 0}, w);
        },
        [&] {
            // One infinite length suppresses the whole tripod, including the two axes that are
            // finite.
            DebugDraw::DrawTransform(o, q, {inf, 1, 1});
        },
        [&] { DebugDraw::DrawPlane(o, Vector3::up(), 10.0f, w, std::nullopt, -1.0f); },
        [&] { DebugDraw::DrawPlane(o, Vector3::up(), 10.0f, w, std::nullopt, 0.0f); },
        [&] { DebugDraw::DrawPlane(o, Vector3::up(), nan, w); },
        [&] { DebugDraw::DrawPlane(o, Vector3::up(), inf, w); },
        [&] { DebugDraw::DrawPlane(o, Vector3::up(), 10.0f, w, std::nullopt, nan); },
        [&] { DebugDraw::DrawPlane(o, Vector3::up(), 1.0f, 10.0f, w, std::nullopt, 1e-38f); },
        [&] {
            DebugDraw::DrawPlane4({inf, 0, 0}, {0, 1, 0, 0}, 10.0f, w);
        },
        [&] {
            DebugDraw::DrawBox({nan, 0, 0}, Vector3::one(), w);
        },
        [&] {
            DebugDraw::DrawBox(o, {1, inf, 1}, w);
        },
        [&] { DebugDraw::DrawStar(o, nan, 1.0f, w); },
        [&] { DebugDraw::DrawCircle(o, 1.0f, 0.0f, w); },
        [&] { DebugDraw::DrawCircle(o, 1.0f, -0.5f, w); },
        [&] { DebugDraw::DrawCircle(o, inf, 1.0f, w); },
        [&] { DebugDraw::DrawCircleXZ(o, 1.0f, nan, w); },
        [&] { DebugDraw::DrawCylinder(o, 1.0f, nan, 1.0f, w); },
        [&] { DebugDraw::DrawCylinder(o, 1.0f, 1.0f, 0.0f, w); },
        [&] { DebugDraw::DrawRectangleXZ(o, inf, 1.0f, w); },
        [&] {
            DebugDraw::DrawTriImmediate(o, {nan, 0, 0}, o, w, w);
        },
        [&] {
            DebugDraw::DrawQuadImmediate(o, o, o, {0, inf, 0}, w, w);
        },
        [&] { DebugDraw::DrawCircleSectorImmediate(o, q, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, w, w); },
        [&] { DebugDraw::DrawCircleSectorImmediate(o, q, 0.0f, 1.0f, 0.0f, 1.0f, -1.0f, w, w); },
        [&] { DebugDraw::DrawCircleSectorImmediate(o, q, 0.0f, 1.0f, 0.0f, inf, 0.1f, w, w); },
        [&] { DebugDraw::DrawCircleSectorImmediate(o, q, nan, 1.0f, 0.0f, 1.0f, 0.1f, w, w); },
        [&] {
            DebugDraw::DrawCircleSectorImmediate(o, {nan, 0, 0, 1}, 0.0f, 1.0f, 0.0f, 1.0f, 0.1f, w, w);
        },
    };
    // The recorders aren't cleared between cases, so once one case draws, the later ones fail too.
    // The first index reported is the culprit.
    for (std::size_t i = 0; i < std::size(nothing); ++i) {
        nothing[i]();
        EXPECT_TRUE(Lines().empty()) << "case " << i;
        EXPECT_TRUE(Primitives().empty()) << "case " << i;
    }

    // These inputs are finite but ask for far too many lines: a circle of radius 1 with arc length
    // 1e-9 would need over six billion segments. In the last case, floats near 5e7 are 4 apart, so
    // adding 1 changes nothing.
    const std::function<void()> endless[] = {
        [&] { DebugDraw::DrawCircle(o, 1.0f, 1e-9f, w); },
        [&] { DebugDraw::DrawCylinder(o, 1e30f, 1.0f, 1e-30f, w); },
        [&] { DebugDraw::DrawPlane(o, Vector3::up(), 1e6f, w, std::nullopt, 1e-3f); },
        // A spacing too small to move the grid's walk along.
        [&] { DebugDraw::DrawPlane(o, Vector3::up(), 1e8f, w, std::nullopt, 1.0f); },
    };
    for (std::size_t i = 0; i < std::size(endless); ++i) {
        platform::Graphics::State().frameLines.clear();
        endless[i]();
        // Equality, not just an upper bound: the shape is drawn up to the limit and then cut off,
        // not rejected.
        EXPECT_EQ(Lines().size(), static_cast<std::size_t>(DebugDraw::kMaxLinesPerShape)) << "case " << i;
    }

    // Extreme sector counts stay inside the buffer (the sanitizer watches it).
    for (const float radius : {1e30f, 64.0f, 1.0f}) {
        platform::Graphics::State().framePrimitives.clear();
        DebugDraw::DrawCircleSectorImmediate(o, q, 0.0f, radius, 0.0f, 6.0f, 1e-6f, w, w);
        // The radii are swapped here, and the next call has a negative inner radius and sweeps
        // backwards.
        DebugDraw::DrawCircleSectorImmediate(o, q, radius, 0.0f, 0.0f, 6.0f, 1e-6f, w, w);
        DebugDraw::DrawCircleSectorImmediate(o, q, -radius, radius, 0.0f, -6.0f, 0.01f, w, w);
        // Three calls with up to 64 vertices each. A full strip of 32 and 32 gives 62 triangles
        // and 64 lines, 126 primitives, within the 128 allowed per call.
        EXPECT_LE(Primitives().size(), 3u * 2u * 64u) << radius;
    }
    // Covers the rejected calls as well: leaving early must not leave a saved matrix behind.
    EXPECT_EQ(platform::ImmediateDraw::savedMatrixDepth(), 0);
}
