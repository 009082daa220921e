/*
 * Checks contact arithmetic on hand-computed numbers: impulses from inverse masses and velocities,
 * box overlap, a ray against a circle, and the collection of joints by layer. The table loops for
 * boxes and rays fill the output arguments with odd values first, so a result left unwritten shows
 * up. The joint test works on live scene objects and therefore sets up an engine harness. The last
 * test ties the unit constants to the conversion factors.
 */
#include "foundation/physics/PhysicsHelper.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/physics/UnitConversion.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/EngineHarness.h"

using platform::Box;
using platform::Vector2;
using platform::Vector3;
using VeskaPhysics::PhysicsHelper;

namespace {

// One is the full edge length, so two such boxes overlap along an axis by 1 minus the distance of
// their centers.
Box UnitBoxAt(Vector3 center) {
    return Box(center, Vector3::one());
}

TEST(PhysicsHelper, ImpulsesAlongTheContactDirection) {
    // The last argument is the wanted relative velocity, and the impulse is (wanted - (velA -
    // velB)) / (invMassA + invMassB): (0 - 2) / 2 = -1, then (4 - 2) / 2 = 1.
    EXPECT_EQ(PhysicsHelper::CalculateRequiredImpulse(1, 1, 2, 0, 0), -1.0f);
    EXPECT_EQ(PhysicsHelper::CalculateRequiredImpulse(1, 1, 2, 0, 4), 1.0f);
    // The last argument is the bounce: -(1 + 1) * 2 / 2 = -2, and in the third case -(1 + 0.5) * 2
    // / 1 = -3.
    EXPECT_EQ(PhysicsHelper::CalculateCollisionImpulse(1, 1, 2, 0, 1), -2.0f);
    EXPECT_EQ(PhysicsHelper::CalculateCollisionImpulse(1, 0, 2, 0, 0), -2.0f);
    EXPECT_EQ(PhysicsHelper::CalculateCollisionImpulse(0.5f, 0.5f, 1, -1, 0.5f), -3.0f);
    // Two zero inverse masses mean that neither body can be moved; the division by their sum gives
    // infinity, not a zero impulse.
    EXPECT_TRUE(std::isinf(PhysicsHelper::CalculateRequiredImpulse(0, 0, 2, 0, 0)));

    struct Case {
        float invMassA, invMassB, velA, velB, limit, expected;
    };
    // The impulse that would stop the relative motion is clamped to plus or minus the limit: -10 /
    // 2 = -5 becomes -3, while -2 / 2 = -1 fits.
    for (const Case& c : {Case{1, 1, 10, 0, 3, -3}, Case{1, 1, 0, 10, 3, 3}, Case{1, 1, 2, 0, 3, -1},
                          Case{1, 1, 10, 0, -3, 3} /* inverted range: the lower bound wins */}) {
        EXPECT_EQ(PhysicsHelper::CalculateBrakingImpulse(c.invMassA, c.invMassB, c.velA, c.velB, c.limit),
                  c.expected)
            << c.velA << " limit " << c.limit;
    }
    // Friction brakes with the limit |normal impulse * coefficient|, so the sign of either factor
    // does not matter: |-2 * 0.5| = 1 cuts -5 down to -1.
    EXPECT_EQ(PhysicsHelper::CalculateFrictionImpulse(1, 1, 10, 0, -2, 0.5f), -1.0f);
    EXPECT_EQ(PhysicsHelper::CalculateFrictionImpulse(1, 1, 0, 10, 2, -0.5f), 1.0f);
    EXPECT_EQ(PhysicsHelper::CalculateFrictionImpulse(1, 1, 1, 0, 2, 0.5f), -0.5f);
}

TEST(PhysicsHelper, BoundsCollisionFindsTheSmallestOverlap) {
    struct Case {
        Vector3 centerB;
        bool colliding;
        float penetration;
        Vector3 normal;
    };
    // The normal points from the second box to the first, along the axis of least overlap. With B
    // 0.8 higher, 1 - 0.8 = 0.2 and the normal points down. Separated boxes get values too: at
    // distance 2 the penetration is 1 - 2 = -1.
    for (const Case& c :
         {Case{{0, 0.8f, 0}, true, 0.2f, {0, -1, 0}}, Case{{0, -0.75f, 0}, true, 0.25f, {0, 1, 0}},
          Case{{0, 0, 0}, true, 1.0f, {0, 1, 0}} /* all equal: y first, up first */,
          Case{{2, 0, 0}, false, -1.0f, {-1, 0, 0}}, Case{{-0.5f, 0, 0}, true, 0.5f, {1, 0, 0}},
          Case{{0, 0, 0.75f}, true, 0.25f, {0, 0, -1}}, Case{{0, 0, -0.75f}, true, 0.25f, {0, 0, 1}},
          Case{{1, 0, 0}, true, 0.0f, {-1, 0, 0}} /* touching */,
          Case{{3, 0.5f, 0}, false, -2.0f, {-1, 0, 0}}}) {
        Vector3 normal(9, 9, 9);
        float penetration = 9.0f;
        EXPECT_EQ(
            PhysicsHelper::DoBoundsCollisionTest(UnitBoxAt({}), UnitBoxAt(c.centerB), normal, penetration),
            c.colliding)
            << c.centerB;
        EXPECT_NEAR(penetration, c.penetration, 1e-6f) << c.centerB;
        EXPECT_EQ(normal, c.normal) << c.centerB;
    }
    Vector3 normal(9, 9, 9);
    float penetration = 0.0f;
    Box broken = UnitBoxAt({});
    // Ordered comparisons with NaN are false, so no axis is chosen and the normal is set to zero
    // instead of keeping its 9s.
    broken.center = Vector3(std::nanf(""), std::nanf(""), std::nanf(""));
    EXPECT_FALSE(PhysicsHelper::DoBoundsCollisionTest(broken, UnitBoxAt({}), normal, penetration));
    EXPECT_EQ(normal, Vector3::zero());
}

TEST(PhysicsHelper, RayCircleTest) {
    struct Case {
        Vector2 start, dir;
        bool hit;
        float dist;
    };
    // The distance is that of the near crossing: 5 - 1 = 4. Behind the start it is negative, -1 -
    // 1.5 = -2.5, and no hit. From the center the crossing lies exactly one radius back, which
    // still counts as a hit at distance 0. Missing sideways or having no direction gives 0.
    for (const Case& c :
         {Case{{-5, 0}, {1, 0}, true, 4}, Case{{0, 0}, {1, 0}, true, 0},
          Case{{1.5f, 0}, {1, 0}, false, -2.5f}, Case{{-5, 0}, {0, 1}, false, 0},
          Case{{-5, 0}, {0, 0}, false, 0}, Case{{-5, 0}, {2, 0}, true, 2} /* in lengths of the direction */,
          Case{{1.2f, 0}, {1, 0}, false, -2.2f} /* a start inside a bigger circle is no hit */}) {
        float dist = 99.0f;
        EXPECT_EQ(PhysicsHelper::DoRayCircleTest(c.start, c.dir, {0, 0}, 1.0f, dist), c.hit)
            << c.start << c.dir;
        EXPECT_NEAR(dist, c.dist, 1e-5f) << c.start << c.dir;
    }
    float dist = 0.0f;
    EXPECT_TRUE(PhysicsHelper::DoRayCircleTest({0, 0}, {0, 1}, {0, 10}, 3.0f, dist));
    EXPECT_EQ(dist, 7.0f);
    // Starting inside, but more than a radius past the near crossing, reports no hit.
    EXPECT_FALSE(PhysicsHelper::DoRayCircleTest({0.9f, 0}, {1, 0}, {0, 0}, 1.0f, dist));
    EXPECT_NEAR(dist, -1.9f, 1e-5f);
}

TEST(PhysicsHelper, JointsAndTheirRigidbodiesOnMaskedLayers) {
    kelmo::test::EngineHarness h;
    auto bodyAndJoint = platform::SceneObject::Create("A");
    bodyAndJoint->SetLayer(0);
    auto jointA = bodyAndJoint->AddComponent<platform::Joint>();
    auto bodyA = bodyAndJoint->AddComponent<platform::Rigidbody>();
    auto jointOnly = platform::SceneObject::Create("B");
    jointOnly->SetLayer(4);
    auto jointB = jointOnly->AddComponent<platform::Joint>();
    auto highLayer = platform::SceneObject::Create("C");
    highLayer->SetLayer(31);
    auto jointC = highLayer->AddComponent<platform::Joint>();
    auto bodyC = highLayer->AddComponent<platform::Rigidbody>();
    auto inactive = platform::SceneObject::Create("D");
    inactive->AddComponent<platform::Joint>();
    inactive->SetActive(false);

    std::vector<platform::Ref<platform::Joint>> joints;
    std::vector<platform::Ref<platform::Rigidbody>> bodies;
    PhysicsHelper::GetJointsAndTheirRigidbodies(joints, bodies);
    // The two lists run in parallel: an object without a Rigidbody leaves a null reference at its
    // joint's index. The joint on the inactive object is left out.
    EXPECT_EQ(joints, (std::vector<platform::Ref<platform::Joint>>{jointA, jointB, jointC}));
    EXPECT_EQ(bodies, (std::vector<platform::Ref<platform::Rigidbody>>{bodyA, {}, bodyC}));

    // Bit 31 is the sign bit of an int, so it is shifted as unsigned and then cast. The lists
    // still hold the previous results, which the call must replace, not extend.
    PhysicsHelper::GetJointsAndTheirRigidbodies(joints, bodies, (1 << 4) | static_cast<int>(1u << 31));
    EXPECT_EQ(joints, (std::vector<platform::Ref<platform::Joint>>{jointB, jointC}));
    EXPECT_EQ(bodies, (std::vector<platform::Ref<platform::Rigidbody>>{{}, bodyC}));

    PhysicsHelper::GetJointsAndTheirRigidbodies(joints, bodies, 0);
    EXPECT_TRUE(joints.empty());
    EXPECT_TRUE(bodies.empty());
}

TEST(UnitConversion, ConstantsAndFactors) {
    // Exact equality works where both sides round alike. A factor times its inverse may miss 1 in
    // the last bits, hence the tolerant comparisons.
    EXPECT_EQ(UnitConversion::kMile / UnitConversion::kHour, UnitConversion::MphToMps);
    EXPECT_FLOAT_EQ(UnitConversion::MphToMps * UnitConversion::MpsToMph, 1.0f);
    EXPECT_FLOAT_EQ(UnitConversion::MilesToMetres * UnitConversion::MetresToMiles, 1.0f);
    EXPECT_FLOAT_EQ(UnitConversion::RadToDeg * UnitConversion::DegToRad, 1.0f);
    EXPECT_FLOAT_EQ(UnitConversion::RpmToRps * UnitConversion::RpsToRpm, 1.0f);
    EXPECT_EQ(UnitConversion::kRevolution / UnitConversion::kMinute, UnitConversion::RpmToRps);
    EXPECT_EQ(UnitConversion::kDegree, UnitConversion::kPi / 180.0f);
    EXPECT_EQ(UnitConversion::kRevolution, 2.0f * UnitConversion::kPi);
    EXPECT_EQ(UnitConversion::kKilometre, 1000.0f * UnitConversion::kMetre);
}

}  // namespace
