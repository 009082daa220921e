/*
 * Drives a walking agent frame by frame and checks where it ends, how long it takes and how it
 * follows a surface that moves. A test steps the harness once so that the agent is placed on the
 * mesh, gives it a destination, then steps on until the path is gone or a number of frames has
 * passed. Positions are read back from the agent's scene object, so the checks see real movement
 * and not just what the agent reports. Destinations are given in world space but stay fixed to the
 * boat once accepted.
 */
#include "platform/navigation/NavAgent.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Time.h"
#include "platform/navigation/NavSurface.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/support/EngineHarness.h"

using namespace platform;

namespace {

// One deck 8 × 4 with its top at y = 0.1 (x in [-4, 4], z in [-2, 2]) and an agent on it.
class Deck : public ::testing::Test {
protected:
    // The deck's shape is in place before the surface is added, so the surface finds it whenever
    // it first builds. The box is centred on y = 0 and 0.2 high, which puts its top at 0.1, and
    // the crew starts 0.4 above that.
    void SetUp() override {
        boat = SceneObject::Create("Boat");
        auto deck = SceneObject::Create("Deck");
        deck->transform().SetParent(&boat->transform());
        deck->AddComponent<BoxShape>([](BoxShape& b) { b.SetSize({8, 0.2f, 4}); });
        boat->AddComponent<NavSurface>();
        crew = SceneObject::Create("Crew");
        crew->transform().SetPosition({-3, 0.5f, 0});
        agent = crew->AddComponent<NavAgent>([](NavAgent& a) {
            a.speed = 2;
            a.acceleration = 4;
        });
    }

    // This is the world position, also while the crew is a child of the boat.
    Vector3 at() const { return crew->transform().position(); }

    // Declared first so that it is destroyed last, after the references below have let go of their
    // objects.
    kelmo::test::EngineHarness h;
    Ref<SceneObject> boat;
    Ref<SceneObject> crew;
    Ref<NavAgent> agent;
};

TEST_F(Deck, AnAgentArrivesInTheTimeItsSpeedAllowsAndNeverFaster) {
    // The agent is placed during a step, so one has to run before the height is checked and a
    // destination is given.
    h.Step();
    EXPECT_NEAR(at().y, 0.1f, 0.1f);  // placed on the deck
    // The second case starts where the first ended, near x = 3, so it walks back about 6.08 units
    // and stops 0.5 short.
    struct Case {
        float stoppingDistance;
        Vector3 target;
    } cases[] = {{0.0f, {3, 0.1f, 0}}, {0.5f, {-3, 0.1f, 1}}};
    for (const Case& c : cases) {
        agent->stoppingDistance = c.stoppingDistance;
        const Vector3 from = at();
        ASSERT_TRUE(agent->GoTo(c.target));
        EXPECT_FALSE(agent->pathPending());
        // Heights are flattened to zero because the mesh may lie up to 0.1 off the deck's top,
        // which would blur the tighter limits on the ground.
        const float distance = Vector3::Distance({from.x, 0, from.z}, {c.target.x, 0, c.target.z});
        EXPECT_NEAR(agent->remainingDistance(), distance, 0.05f);
        // Accelerating to full speed and braking take speed / acceleration each, covering speed²/acc.
        const float travel = distance - c.stoppingDistance;
        // Speeding up and braking run at half speed on average, which costs one extra speed /
        // acceleration over walking at full speed. For the first case that is 6 / 2 + 2 / 4 = 3.5
        // seconds. The formula needs a travel of at least speed² / acceleration, here 1 unit.
        const float expected = travel / agent->speed + agent->speed / agent->acceleration;
        float elapsed = 0;
        Vector3 last = at();
        // The limit of 20 seconds ends the loop if the agent does not arrive, and the elapsed time
        // then fails the check below.
        while (agent->hasPath() && elapsed < 20) {
            h.Step();
            const float dt = Time::deltaTime();
            elapsed += dt;
            // Measures the distance really covered in the frame, so a jump onto the target at the
            // end would be caught even if the reported velocity looked right.
            EXPECT_LE(Vector3::Distance(at(), last), agent->speed * dt + 1e-4f);
            EXPECT_LE(agent->velocity().magnitude(), agent->speed + 1e-3f);
            last = at();
        }
        EXPECT_NEAR(elapsed, expected, 0.25f);
        // The two bounds together make the agent stop at the stopping distance, neither closer nor
        // farther away.
        EXPECT_LE(Vector3::Distance({at().x, 0, at().z}, {c.target.x, 0, c.target.z}),
                  c.stoppingDistance + 0.05f);
        EXPECT_GE(Vector3::Distance({at().x, 0, at().z}, {c.target.x, 0, c.target.z}),
                  c.stoppingDistance - 0.05f);
        EXPECT_EQ(agent->remainingDistance(), 0.0f);
        EXPECT_EQ(agent->velocity().magnitude(), 0.0f);
    }
}

TEST_F(Deck, ADestinationBesideTheMeshIsReachedAsNearAsTheMeshAllows) {
    h.Step();
    // The target lies 3 units past the deck's edge at z = 2, yet it is accepted. The mesh ends a
    // little inside that edge, so the walk ends near z = 1.8 and the path is dropped there.
    ASSERT_TRUE(agent->GoTo({0, 0.1f, 5}));  // a stand point beside the deck
    h.Step(400);
    EXPECT_NEAR(at().z, 1.8f, 0.15f);
    EXPECT_FALSE(agent->hasPath());
    // A point that is not finite gives no path.
    EXPECT_FALSE(agent->GoTo({std::nanf(""), 0, 0}));
    EXPECT_FALSE(agent->hasPath());
}

TEST_F(Deck, ATurningSurfaceCarriesItsAgent) {
    h.Step();
    ASSERT_TRUE(agent->GoTo({3, 0.1f, 0}));
    h.Step(30);
    // The quarter turn comes in one frame, in the middle of the walk.
    boat->transform().SetEulerAngles({0, 90, 0});
    h.Step(400);
    // The destination turned with the boat and now lies on the z axis, 3 units from the centre.
    // The world point first asked for is no longer over the deck, whose half width along x is now
    // 2.
    const Vector3 end = boat->transform().TransformPoint({3, 0.1f, 0});
    EXPECT_NEAR(at().x, end.x, 0.1f);
    EXPECT_NEAR(at().z, end.z, 0.1f);
}

TEST_F(Deck, AnAgentWalksAtFullSpeedOnARockingBoatWhetherOrNotItIsTheBoatsChild) {
    // As a child, the crew is already moved by its parent, so the agent must not add the boat's
    // motion a second time. Apart from the boat, it has to add that motion itself.
    for (bool child : {false, true}) {
        SCOPED_TRACE(child ? "child of the boat" : "apart from the boat");
        boat->transform().SetEulerAngles({0, 0, 0});
        crew->transform().SetParent(child ? &boat->transform() : nullptr);
        // The second pass begins where the first one ended, so the boat is levelled first and the
        // agent put back at the start. With the boat level, the world coordinates here are also
        // the boat's own.
        ASSERT_TRUE(agent->PlaceAt({-3, 0.1f, 0}));
        h.Step();
        ASSERT_TRUE(agent->GoTo({3, 0.1f, 0}));
        // The boat turns and rolls a little every frame while the agent walks 6 units.
        float elapsed = 0;
        int frame = 0;
        while (agent->hasPath() && elapsed < 20) {
            ++frame;
            // Half a degree a frame moves a point 3 units from the centre by about 0.026, and the
            // roll swings between -3 and 3 degrees. Speed must therefore be measured against the
            // deck: in world space the boat's motion would change the arrival time.
            boat->transform().SetEulerAngles({0, frame * 0.5f, std::sin(frame * 0.1f) * 3});
            h.Step();
            elapsed += Time::deltaTime();
        }
        EXPECT_NEAR(elapsed, 6 / agent->speed + agent->speed / agent->acceleration, 0.25f);
        const Vector3 end = boat->transform().TransformPoint({3, 0.1f, 0});
        EXPECT_NEAR(at().x, end.x, 0.1f);
        EXPECT_NEAR(at().z, end.z, 0.1f);
    }
}

TEST_F(Deck, DisablingDropsThePathAndHandMovesArePlacedAgain) {
    h.Step();
    ASSERT_TRUE(agent->GoTo({3, 0.1f, 0}));
    h.Step(10);
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->hasPath());
    const Vector3 stopped = at();
    h.Step(10);
    EXPECT_EQ(at(), stopped);
    // Enabling the agent again places it but does not bring the old path back.
    agent->SetEnabled(true);
    h.Step();
    EXPECT_FALSE(agent->hasPath());

    // Moved by hand: placed where it was put, still heading for its destination.
    ASSERT_TRUE(agent->GoTo({3, 0.1f, 0}));
    crew->transform().SetPosition({0, 0.6f, 1.5f});
    // A single step is too short to walk far, so z still shows the spot chosen by hand while the
    // height has already been brought down to the deck.
    h.Step();
    EXPECT_NEAR(at().z, 1.5f, 0.1f);
    EXPECT_NEAR(at().y, 0.1f, 0.1f);
    EXPECT_TRUE(agent->hasPath());
    h.Step(400);
    EXPECT_NEAR(at().x, 3, 0.05f);
    EXPECT_NEAR(at().z, 0, 0.05f);

    // Once it has arrived, or its path was cleared, a hand move sends it nowhere.
    for (bool clear : {false, true}) {
        SCOPED_TRACE(clear ? "path cleared" : "arrived");
        if (clear) {
            ASSERT_TRUE(agent->GoTo({3, 0.1f, 0}));
            h.Step(5);
            agent->ClearPath();
        }
        crew->transform().SetPosition({-2, 0.6f, -1});
        // Enough frames for a walk back towards x = 3 to show, if an old destination were still in
        // use.
        h.Step(100);
        EXPECT_NEAR(at().x, -2, 0.05f);
        EXPECT_NEAR(at().z, -1, 0.05f);
        EXPECT_FALSE(agent->hasPath());
    }
}

TEST(NavAgentPlacement, AnAgentOffTheMeshIsPlacedOnceAMeshIsInReach) {
    kelmo::test::EngineHarness h;
    auto crew = SceneObject::Create("Crew");
    crew->transform().SetPosition({0, 0.5f, 0});
    auto agent = crew->AddComponent<NavAgent>();
    EXPECT_FALSE(agent->GoTo({1, 0, 0}));
    h.Step();
    EXPECT_FALSE(agent->isOnMesh());
    auto deck = SceneObject::Create("Deck");
    deck->AddComponent<BoxShape>([](BoxShape& b) { b.SetSize({4, 0.2f, 4}); });
    deck->AddComponent<NavSurface>();
    h.Step();
    EXPECT_TRUE(agent->isOnMesh());
    EXPECT_NEAR(crew->transform().position().y, 0.1f, 0.1f);
}

}  // namespace
