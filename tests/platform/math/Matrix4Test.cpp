/*
 * Checks the 4x4 transform matrix by comparing it with results reached another way: quaternion
 * arithmetic, products of single matrices, or values worked out by hand. Composition, inverse and
 * decomposition all loop over one shared table of placements, so a row added there has to satisfy
 * all three tests. The remaining tests pin element layout, operand order, projections, look-at and
 * text on their own.
 */
#include "platform/math/Matrix4.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Errors.h"
#include "tests/platform/math/MathTestHelpers.h"

using kelmo::test::Near;
using kelmo::test::SameRotation;
using platform::Matrix4;
using platform::Quaternion;
using platform::Vector3;
using platform::Vector4;

namespace {

// Input for Matrix4::TRS. The euler field is in degrees and goes through Quaternion::Euler before
// use.
struct Placement {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// No scale component may be zero here, or the inverse test would meet a singular matrix. The last
// row mirrors x. A negative determinant alone does not tell which axis is mirrored, so the
// decomposition test pins the minus sign to x for that row.
const Placement kPlacements[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{-4, 0.5f, 9}, {30, -45, 60}, {2, 3, 4}},
    {{0, 0, 0}, {89.5f, 10, -20}, {0.5f, 0.5f, 0.5f}},
    {{7, -7, 7}, {-120, 200, 15}, {1, 5, 0.25f}},
    {{3, 1, -2}, {10, 20, 30}, {-2, 1, 1}},
};

TEST(Matrix4, DefaultIsZeroNotIdentity) {
    const Matrix4 m;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m[i], 0.0f) << i;
    EXPECT_FALSE(m == Matrix4::identity());
    EXPECT_TRUE(m == Matrix4::zero());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Matrix4::identity()(i, i), 1.0f);
}

TEST(Matrix4, ElementsAreRowColumnNamedAndStoredByColumn) {
    Matrix4 m;
    // Arguments are row, then column: row 1, column 3 lands in flat slot 1 + 4 * 3 = 13.
    m(1, 3) = 5.0f;
    EXPECT_EQ(m.m13, 5.0f);
    EXPECT_EQ(m[13], 5.0f);  // row + 4 * column
    EXPECT_TRUE(m.GetColumn(3) == Vector4(0, 5, 0, 0));
    EXPECT_TRUE(m.GetRow(1) == Vector4(0, 0, 0, 5));
    // Column 0 fills m00 to m30 from top to bottom, so the 4 ends up in m30, and transposing moves
    // it to m03.
    m.SetColumn(0, {1, 2, 3, 4});
    EXPECT_EQ(m.m30, 4.0f);
    EXPECT_EQ(m.transpose().m03, 4.0f);
    // Row and column need their own range checks: (4, 0) would compute flat index 4, which is a
    // valid slot holding another element.
    EXPECT_THROW((void)m(4, 0), platform::IndexOutOfRangeError);
    EXPECT_THROW((void)m(0, -1), platform::IndexOutOfRangeError);
    EXPECT_THROW((void)m[16], platform::IndexOutOfRangeError);
    EXPECT_THROW((void)m.GetColumn(4), platform::IndexOutOfRangeError);
    EXPECT_THROW((void)m.GetRow(-1), platform::IndexOutOfRangeError);
    EXPECT_THROW(m.SetColumn(4, {}), platform::IndexOutOfRangeError);
}

TEST(Matrix4, TrsAgreesWithQuaternionRotation) {
    for (const Placement& p : kPlacements) {
        const Quaternion rotation = Quaternion::Euler(p.euler);
        const Matrix4 m = Matrix4::TRS(p.position, rotation, p.scale);
        // Only the first element names its type. That fixes the type of the list, and the bare
        // braces after it convert to it.
        for (const Vector3 point : {Vector3{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1.5f, -2, 0.25f}}) {
            // Scale first, then rotate, then translate. In the second placement (1, 0, 0) turns to
            // (0, 0, -1) and moves to (1, 2, 2).
            const Vector3 expected = p.position + rotation * Vector3::Scale(p.scale, point);
            EXPECT_TRUE(Near(m.MultiplyPoint3x4(point), expected, 1e-4f)) << p.euler << " " << point;
            // MultiplyPoint also divides by w. A TRS matrix has the bottom row 0, 0, 0, 1, so w
            // stays 1 and both calls must agree.
            EXPECT_TRUE(Near(m.MultiplyPoint(point), expected, 1e-4f)) << p.euler << " " << point;
            // Directions take the rotation and scale but not the position.
            EXPECT_TRUE(Near(m.MultiplyVector(point), rotation * Vector3::Scale(p.scale, point), 1e-4f));
        }
        // The same as composing the three single matrices.
        const Matrix4 composed =
            Matrix4::Translate(p.position) * Matrix4::Rotate(rotation) * Matrix4::Scale(p.scale);
        EXPECT_TRUE(composed == m) << p.euler;
        // A rotation has determinant 1, so only the scales remain: 2 * 3 * 4 = 24 for the third
        // placement, and -2 for the mirrored one.
        EXPECT_NEAR(m.determinant(), p.scale.x * p.scale.y * p.scale.z, 1e-4f);
    }
}

TEST(Matrix4, InverseUndoesTheTransform) {
    for (const Placement& p : kPlacements) {
        const Matrix4 m = Matrix4::TRS(p.position, Quaternion::Euler(p.euler), p.scale);
        const Matrix4 inverse = m.inverse();
        EXPECT_TRUE(m * inverse == Matrix4::identity()) << p.euler;
        EXPECT_TRUE(inverse * m == Matrix4::identity()) << p.euler;
        const Vector3 point(3, -1, 2);
        EXPECT_TRUE(Near(inverse.MultiplyPoint3x4(m.MultiplyPoint3x4(point)), point, 1e-4f)) << p.euler;
    }
    // Singular matrices have no inverse and give zero.
    EXPECT_TRUE(Matrix4::zero().inverse() == Matrix4::zero());
    // Flattening y makes the determinant 0, though the matrix itself is not zero.
    EXPECT_TRUE(Matrix4::Scale({1, 0, 1}).inverse() == Matrix4::zero());
}

TEST(Matrix4, RotationAndLossyScaleRebuildTheTrs) {
    for (const Placement& p : kPlacements) {
        const Quaternion rotation = Quaternion::Euler(p.euler);
        const Matrix4 m = Matrix4::TRS(p.position, rotation, p.scale);
        EXPECT_TRUE(Near(m.GetPosition(), p.position));
        EXPECT_TRUE(Near(m.worldScale(), p.scale, 1e-4f)) << p.euler;
        EXPECT_TRUE(SameRotation(m.rotation(), rotation, 0.01f)) << p.euler;
        // Checks the three parts together, since each could be close alone and still not multiply
        // back to the same matrix.
        EXPECT_TRUE(Matrix4::TRS(m.GetPosition(), m.rotation(), m.worldScale()) == m) << p.euler;
    }
}

TEST(Matrix4, ProductAppliesTheRightOperandFirst) {
    const Matrix4 a = Matrix4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    const Matrix4 b = Matrix4::TRS({-5, 0, 1}, Quaternion::Euler(45, 0, 10), {1, 3, 1});
    const Vector3 p(0.5f, -1, 4);
    EXPECT_TRUE(Near((a * b).MultiplyPoint(p), a.MultiplyPoint(b.MultiplyPoint(p)), 1e-4f));
    // The w of 1 lets the translation column take part; the bottom row then hands it on unchanged,
    // hence the exact comparison below.
    const Vector4 v = a * Vector4(p, 1.0f);
    EXPECT_TRUE(Near(static_cast<Vector3>(v), a.MultiplyPoint3x4(p), 1e-5f));
    EXPECT_EQ(v.w, 1.0f);
}

TEST(Matrix4, PerspectiveMapsTheFrustumOntoTheUnitCube) {
    const float nearPlane = 0.5f;
    const float farPlane = 100.0f;
    const Matrix4 projection = Matrix4::Perspective(60.0f, 2.0f, nearPlane, farPlane);
    // Half the view height at depth 1, from half of the 60 degree vertical angle, about 0.577. At
    // depth 10 the top edge is at y = 5.77 and, with aspect 2, the side edge at x = 11.55.
    const float halfHeight = std::tan(30.0f * 0.017453292f);
    struct Case {
        Vector3 viewPoint;
        Vector3 ndc;
    };
    for (const Case& c : {Case{{0, 0, nearPlane}, {0, 0, -1}},
                          {{0, 0, farPlane}, {0, 0, 1}},
                          {{0, halfHeight * 10, 10}, {0, 1, 0}},
                          {{-2 * halfHeight * 10, 0, 10}, {-1, 0, 0}}}) {
        const Vector3 ndc = projection.MultiplyPoint(c.viewPoint);
        EXPECT_NEAR(ndc.x, c.ndc.x, 1e-4f) << c.viewPoint;
        EXPECT_NEAR(ndc.y, c.ndc.y, 1e-4f) << c.viewPoint;
        // Depth is not linear after the divide: depth 10 gives z of about 0.91. The zeros in the
        // two edge rows are placeholders, so z is compared only for the near and far planes.
        if (c.ndc.z != 0.0f) {
            EXPECT_NEAR(ndc.z, c.ndc.z, 1e-4f) << c.viewPoint;
        }
    }
    // w carries the view depth.
    EXPECT_FLOAT_EQ((projection * Vector4(1, 1, 7, 1)).w, 7.0f);
}

TEST(Matrix4, OrthoMapsTheBoxOntoTheUnitCube) {
    const Matrix4 projection = Matrix4::Ortho(-4, 4, -2, 2, 1, 11);
    EXPECT_TRUE(Near(projection.MultiplyPoint({-4, -2, 1}), {-1, -1, -1}));
    EXPECT_TRUE(Near(projection.MultiplyPoint({4, 2, 11}), {1, 1, 1}));
    // Without a perspective divide depth stays linear, so the midpoint (1 + 11) / 2 = 6 maps to 0.
    EXPECT_TRUE(Near(projection.MultiplyPoint({0, 0, 6}), {0, 0, 0}));
}

TEST(Matrix4, LookAtPlacesAnObjectFacingTheTarget) {
    const Matrix4 m = Matrix4::LookAt({1, 0, 0}, {1, 0, 5}, Vector3::up());
    // The target lies straight along +z, so no turn is needed and only the position remains. The
    // result places an object in the world; it is not the inverse that a view matrix would be.
    EXPECT_TRUE(m == Matrix4::Translate({1, 0, 0}));
    const Matrix4 sideways = Matrix4::LookAt({0, 0, 0}, {10, 0, 0}, Vector3::up());
    EXPECT_TRUE(Near(sideways.MultiplyVector(Vector3::forward()), Vector3::right()));
    EXPECT_TRUE(Near(sideways.MultiplyVector(Vector3::up()), Vector3::up()));
    // Looking at itself: no direction, identity rotation.
    EXPECT_TRUE(Matrix4::LookAt({2, 2, 2}, {2, 2, 2}, Vector3::up()) == Matrix4::Translate({2, 2, 2}));
}

TEST(Matrix4, TextShowsRowsWithFiveDecimals) {
    // Cells are split by tabs and every row ends in a newline, the last one included. The
    // translation shows in the right-hand column.
    EXPECT_EQ(Matrix4::Translate({1, 2, 3}).ToString(),
              "1.00000\t0.00000\t0.00000\t1.00000\n"
              "0.00000\t1.00000\t0.00000\t2.00000\n"
              "0.00000\t0.00000\t1.00000\t3.00000\n"
              "0.00000\t0.00000\t0.00000\t1.00000\n");
}

}  // namespace
