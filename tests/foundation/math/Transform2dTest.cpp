/*
 * Checks Transform2d, a 2D position and rotation with an optional mirroring of x. The rotation and
 * the handedness together determine two cached axes, which the setters must keep up to date. An
 * unrotated, unmirrored transform maps by a fast path that needs no axes; otherwise the cached
 * axes are used. The tests cover both paths, their inverses, and how the setters affect one
 * another.
 */
#include "foundation/math/Transform2d.h"

#include <gtest/gtest.h>

#include "platform/core/Errors.h"
#include "tests/support/MathExpect.h"

using platform::Vector2;

namespace {

constexpr float kPi = 3.14159265f;

#define EXPECT_VEC2_NEAR(a, b) EXPECT_VECTOR2_NEAR(a, b, 1e-5f)

TEST(Transform2d, MadeWithoutAConstructorMapsByTheFastPath) {
    const Transform2d t;
    // The cached axes are still zero here, yet points map unchanged, because with rotation 0 and
    // no mirroring the fast path just adds the position.
    EXPECT_EQ(t.Right(), Vector2::zero());
    EXPECT_EQ(t.Up(), Vector2::zero());
    EXPECT_EQ(t[0], Vector2::zero());
    EXPECT_EQ(t.TransformPoint({2, 3}), Vector2(2, 3));
    EXPECT_EQ(t.TransformDirection({2, 3}), Vector2(2, 3));
    EXPECT_EQ(t.InverseTransformPoint({2, 3}), Vector2(2, 3));
    EXPECT_FALSE(t.IsRotated());
    EXPECT_FALSE(t.IsRightHanded());
}

TEST(Transform2d, IdentityIsACopy) {
    Transform2d id = Transform2d::Identity();
    EXPECT_EQ(id.Right(), Vector2(1, 0));
    EXPECT_EQ(id.Up(), Vector2(0, 1));
    EXPECT_EQ(id.Position(), Vector2::zero());
    // Identity returns a separate value, so changing it must not alter what later calls return.
    id._position = {4, 4};
    id.Rotation(1.0f);
    EXPECT_EQ(Transform2d::Identity().Position(), Vector2::zero());
    EXPECT_EQ(Transform2d::Identity().Rotation(), 0.0f);
}

TEST(Transform2d, RotatedFramesMapDirections) {
    const Transform2d quarter({0, 0}, kPi / 2);
    EXPECT_VEC2_NEAR(quarter.TransformDirection({1, 0}), Vector2(0, 1));
    EXPECT_VEC2_NEAR(quarter.TransformDirection({0, 1}), Vector2(-1, 0));
    const Transform2d placed({10, 5}, kPi / 2);
    // (1, 0) turns into (0, 1), and adding (10, 5) gives (10, 6).
    EXPECT_VEC2_NEAR(placed.TransformPoint({1, 0}), Vector2(10, 6));
    EXPECT_VEC2_NEAR(placed.InverseTransformPoint({10, 6}), Vector2(1, 0));
    EXPECT_VEC2_NEAR(placed.InverseTransformDirection({0, 1}), Vector2(1, 0));
}

TEST(Transform2d, MirroredFrameNegatesX) {
    Transform2d t({10, 0}, 0.0f);
    t.IsRightHanded(true);
    // The local x is negated before the position is added: 10 − 2 = 8, while y stays 3.
    EXPECT_EQ(t.TransformPoint({2, 3}), Vector2(8, 3));
    // Right leaves the mirroring out, whereas index 0 is the axis that the mapping really uses.
    EXPECT_EQ(t.Right(), Vector2(1, 0));
    EXPECT_EQ(t.Left(), Vector2(-1, 0));
    EXPECT_EQ(t[0], Vector2(-1, 0));
    EXPECT_EQ(t.TransformDirection({1, 0}), Vector2(-1, 0));

    t.Rotation(kPi / 2);
    EXPECT_VEC2_NEAR(t[0], Vector2(0, 1));  // (−c, s)
    // Without mirroring this axis would be (−s, c) = (−1, 0), so the setter must take handedness
    // into account when it rebuilds the axes.
    EXPECT_VEC2_NEAR(t[1], Vector2(1, 0));  // (s, c)
    EXPECT_VEC2_NEAR(t.Up(), Vector2(1, 0));
    t.IsRightHanded(false);
    EXPECT_VEC2_NEAR(t.Right(), Vector2(0, 1));
    EXPECT_VEC2_NEAR(t.Left(), Vector2(0, -1));
}

TEST(Transform2d, InverseUndoesTheMappingInBothModes) {
    struct Case {
        Vector2 position;
        float rotation;
        bool mirrored;
    };
    // The first row takes the fast path; the others add a rotation, a mirroring or both.
    for (const Case& c : {Case{{0, 0}, 0, false}, Case{{3, -2}, 0.7f, false}, Case{{3, -2}, 0.7f, true},
                          Case{{-1, 4}, 0, true}, Case{{5, 5}, -2.5f, true}}) {
        Transform2d t(c.position, c.rotation);
        t.IsRightHanded(c.mirrored);
        for (const Vector2 p : {Vector2(1, 2), Vector2(-3, 0.5f)}) {
            EXPECT_VEC2_NEAR(t.InverseTransformPoint(t.TransformPoint(p)), p);
            EXPECT_VEC2_NEAR(t.InverseTransformDirection(t.TransformDirection(p)), p);
        }
    }
}

TEST(Transform2d, IsRotatedAndTheFullTurn) {
    Transform2d t({1, 1}, 1.0f);
    EXPECT_TRUE(t.IsRotated());
    // Passing false resets the angle to 0 and rebuilds the axes. Passing true afterwards changes
    // nothing, as there is no angle to restore.
    t.IsRotated(false);
    EXPECT_EQ(t.Rotation(), 0.0f);
    EXPECT_EQ(t[0], Vector2(1, 0));
    EXPECT_EQ(t[1], Vector2(0, 1));
    t.IsRotated(true);
    EXPECT_EQ(t.Rotation(), 0.0f);
    EXPECT_FALSE(t.IsRotated());

    Transform2d mirrored({0, 0}, 1.0f);
    mirrored.IsRightHanded(true);
    mirrored.IsRotated(false);
    // Clearing the rotation must not clear the mirroring, so x stays negated.
    EXPECT_EQ(mirrored[0], Vector2(-1, 0));

    // A full turn counts as rotated and takes the general path: its cached axes equal the
    // identity's only to float precision, so a trace of sin(2π) shows.
    Transform2d full({0, 0}, 2 * kPi);
    EXPECT_TRUE(full.IsRotated());
    EXPECT_VEC2_NEAR(full.TransformDirection({1, 0}), Vector2(1, 0));
    EXPECT_NE(full.TransformDirection({1, 0}).y, 0.0f);
}

TEST(Transform2d, SetIdentityKeepsTheHandedness) {
    Transform2d t({7, 8}, 1.0f);
    t.IsRightHanded(true);
    // Position and angle are reset but handedness is not, so a mirrored transform does not map
    // points to themselves after this call.
    t.SetIdentity();
    EXPECT_EQ(t.Position(), Vector2::zero());
    EXPECT_EQ(t.Rotation(), 0.0f);
    EXPECT_TRUE(t.IsRightHanded());
    EXPECT_EQ(t[0], Vector2(-1, 0));
    EXPECT_EQ(t[1], Vector2(0, 1));
    t.Position({1, 2});
    EXPECT_EQ(t[0], Vector2(-1, 0));
}

TEST(Transform2d, IndexersAndText) {
    const Transform2d t = Transform2d::Identity();
    // A bad axis index gives zero, while a bad component index throws.
    EXPECT_EQ(t[2], Vector2::zero());
    EXPECT_EQ(t[-1], Vector2::zero());
    EXPECT_EQ(t(0, 0), 1.0f);
    EXPECT_EQ(t(1, 0), 0.0f);
    EXPECT_EQ(t(2, 1), 0.0f);
    EXPECT_THROW(t(0, 2), platform::IndexOutOfRangeError);
    // The position is printed with two decimals, but the angle only with the digits it needs: 0.25
    // here and a bare 0 below.
    EXPECT_EQ(Transform2d({1.5f, -2}, 0.25f).ToString(), "[(1.50, -2.00),0.25]");
    EXPECT_EQ(Transform2d::Identity().ToString(), "[(0.00, 0.00),0]");
}

}  // namespace
