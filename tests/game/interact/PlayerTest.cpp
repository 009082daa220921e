// The player's behaviours in a small play scene: the dive, swim and board loop, the dive dial's
// checks, the boarding dial, purchasing and the jumps.

#include <gtest/gtest.h>

#include "game/encounters/Encounter.h"
#include "game/interact/TriggerInteractables.h"
#include "game/world/GameManager.h"
#include "game/world/Player.h"
#include "platform/physics/CharacterMover.h"
#include "tests/game/interact/InteractTestRig.h"
#include "tests/support/MathExpect.h"

using namespace platform;
using EBehaviour = GameDefines::EBehaviour;
using EStage = FtueController::EStage;

namespace {

class PlayerTest : public kelmo::test::InteractTest {
protected:
    // Null while the player belongs to neither the boat nor an encounter, as in the dive and the
    // swim.
    Transform* Parent() const { return player->transform().parent(); }
    Transform* BoatBody() const { return manager->_pBoat()->_pBoatMainTrans().Get(); }
    /// A boarding zone behind the stern, over the water.
    Ref<BoardBoatInteractable> MakeBoardingZone() {
        // Covers z from -18 to -6. The deck ends at z -5, so the zone begins one unit behind the
        // stern and a player on the deck is not in it.
        return MakeZone<BoardBoatInteractable>("Boarding Zone", {0, 0, -12}, {10, 4, 12});
    }
};

// Runs one full loop with the stick as the only control: walk, dive, swim, board and walk again.
// Each phase checks the parent, the stick's visibility and the height, since a switch of behaviour
// has to change them together.
TEST_F(PlayerTest, DivesFromTheSternSwimsBackAndBoards) {
    Start();
    MakeBoardingZone();
    ASSERT_EQ(player->_pBehaviour(), EBehaviour::WALK_BOAT);
    EXPECT_EQ(Parent(), BoatBody());
    EXPECT_NEAR(player->transform().position().y, DECK_TOP, 1e-4f);
    EXPECT_FLOAT_EQ(manager->_pGlobalSpeed(), 2.0f);

    // Towards open water at the stern: the wall stops the walk, the dial fills, the player dives.
    Push({0, -1});
    // One frame count runs through all four loops. Their limits of 4, 6, 12 and 16 seconds are
    // measured from the first push, so a slow phase uses up time from the next one.
    int frames = 0;
    while (player->_pBehaviour() == EBehaviour::WALK_BOAT && frames < 4 * kFramesPerSecond) {
        h.Step();
        ++frames;
    }
    // The loop above can also end at its time limit, so this must be an assertion: the later
    // phases make no sense without the dive.
    ASSERT_EQ(player->_pBehaviour(), EBehaviour::DIVE);
    EXPECT_EQ(Parent(), nullptr);
    EXPECT_FALSE(StickShown());
    // The dial that triggered the dive must be empty again, because the boarding dial uses the
    // same progress value.
    EXPECT_FLOAT_EQ(player->_pDialProgress(), 0.0f);

    while (player->_pBehaviour() == EBehaviour::DIVE && frames < 6 * kFramesPerSecond) {
        h.Step();
        ++frames;
    }
    ASSERT_EQ(player->_pBehaviour(), EBehaviour::SWIM);
    EXPECT_TRUE(StickShown());
    EXPECT_EQ(Parent(), nullptr);
    // Back towards the hull inside the boarding zone.
    Push({0, 1});
    Seconds(1.05f);  // the rise to the surface
    // The global speed is 2 with the player aboard and 0 during the swim.
    EXPECT_FLOAT_EQ(manager->_pGlobalSpeed(), 0.0f);
    EXPECT_NEAR(player->transform().position().y, GameDefines::WATER_LEVEL, 1e-4f);
    // Read while the player is still swimming: being in the zone allows boarding, and the held
    // push then has to complete it in the loop below.
    EXPECT_TRUE(player->_pCanBoardBoat());

    while (player->_pBehaviour() == EBehaviour::SWIM && frames < 12 * kFramesPerSecond) {
        h.Step();
        ++frames;
    }
    ASSERT_EQ(player->_pBehaviour(), EBehaviour::BOARD);
    EXPECT_FALSE(StickShown());
    while (player->_pBehaviour() == EBehaviour::BOARD && frames < 16 * kFramesPerSecond) {
        h.Step();
        ++frames;
    }
    ASSERT_EQ(player->_pBehaviour(), EBehaviour::WALK_BOAT);
    EXPECT_TRUE(StickShown());
    EXPECT_EQ(Parent(), BoatBody());
    EXPECT_NEAR(player->transform().position().y, DECK_TOP, 1e-3f);
    EXPECT_GT(player->transform().position().z, -5.0f);  // on the deck
    Release();
    // The return from 0 to the full speed of 2 is not expected at once, so the check waits a
    // little over a second after boarding.
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(manager->_pGlobalSpeed(), 2.0f);
    Seconds(0.2f);
    EXPECT_FALSE(player->_pCanBoardBoat());  // left the boarding zone
}

TEST_F(PlayerTest, TheDiveDialFillsOnlyWhilePushingTowardsOpenWater) {
    Start();
    player->_walkSpeed = 0;
    // One unit from the bow edge at z 5. With the walk speed at 0 the push turns the player but
    // does not move it, so the distance to the water stays the same.
    PlaceOnDeck({0, DECK_TOP, 4});
    Push({0, 1});
    Seconds(0.9f);
    // The dial fills by 1 per second: 0.9 s is 54 frames at 60 per second, which gives 0.9.
    EXPECT_NEAR(player->_pDialProgress(), 0.9f, 1e-3f);
    Release();
    h.Step();
    // A release empties the dial and does not merely pause it. Had the 0.9 been kept, the next
    // push would pass 1 within 0.1 s and the check after 0.95 s would already find a dive.
    EXPECT_FLOAT_EQ(player->_pDialProgress(), 0.0f);
    Push({0, 1});
    Seconds(0.95f);
    EXPECT_EQ(player->_pBehaviour(), EBehaviour::WALK_BOAT);
    // Brings the second push to 63 frames, or 1.05 s, just past the full dial.
    Seconds(0.1f);
    EXPECT_EQ(player->_pBehaviour(), EBehaviour::DIVE);
}

// Cases where pushing towards the water from the bow's edge for 2 s must not dive.
struct NoDiveCase {
    const char* name;
    bool lowDeckAhead;  // a deck 3 units below the ray's start at the point 6 ahead
    EStage stage;
    bool workedDevice;  // standing at a device being worked, whose dial reads 0.5
    // The progress after the push: 0 where the dive dial must not start, and 0.5 where a device
    // owns the dial and its value must be left alone.
    float expectedDial;
};

class PlayerNoDiveTest : public PlayerTest, public testing::WithParamInterface<NoDiveCase> {};

TEST_P(PlayerNoDiveTest, PushingTowardsTheWaterForTwoSecondsDoesNotDive) {
    const NoDiveCase& c = GetParam();
    // The stage is static, so it can be set before the scene exists and is in place when Start
    // runs.
    FtueController::_stage = c.stage;
    // The box's top lies at 1.5 - 2.1 + 0.1 = -0.5, two units below the deck. Its centre at z 10
    // is 6 ahead of the player at z 4.
    if (c.lowDeckAhead)
        MakeBox("Low Deck", {0, DECK_TOP - 2.1f, 4 + 6}, {2, 0.2f, 2}, kBoatLayer);
    Start();
    player->_walkSpeed = 0;
    PlaceOnDeck({0, DECK_TOP, 4});
    if (c.workedDevice) {
        // Placed well away from the player, so its trigger does not touch the body. The
        // interaction is set by hand on the next line, and no entry or exit disturbs it.
        auto device = MakeZone<kelmo::test::TestDevice>("Rod", {8, 0, 8}, {1, 1, 1});
        player->SetInteractable(device);
        player->_pDialTarget(1.0f);
        player->_pDialProgress(0.5f);
    }
    Push({0, 1});
    // Twice the one second that a full dive dial takes, so a dial that was filling would have led
    // to a dive by now.
    Seconds(2.0f);
    EXPECT_EQ(player->_pBehaviour(), EBehaviour::WALK_BOAT);
    EXPECT_FLOAT_EQ(player->_pDialProgress(), c.expectedDial);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerNoDiveTest,
    testing::Values(NoDiveCase{"LowDeckAhead", true, EStage::COMPLETE, false, 0.0f},
                    NoDiveCase{"TutorialPastGathering", false, EStage::UNLOCK_ROD, false, 0.0f},
                    NoDiveCase{"NextToAWorkedRod", false, EStage::COMPLETE, true, 0.5f}),
    [](const testing::TestParamInfo<NoDiveCase>& p) { return std::string(p.param.name); });

TEST_F(PlayerTest, TheBoardingDialHoldsWithoutInputInTheBoardingZone) {
    Start();
    MakeBoardingZone();
    // Enters the swim directly, without a dive. The position at z -8 is inside the zone, which
    // ends at z -6, and the identity rotation faces +z towards the hull.
    player->SwitchBehaviour(EBehaviour::SWIM);
    player->transform().SetPosition({0, 0, -8});
    player->transform().SetRotation(Quaternion::identity());
    h.Step(3);
    ASSERT_TRUE(player->_pCanBoardBoat());
    player->_pDialTarget(1.0f);
    // A value between empty and full tells the outcomes apart: a reset would read 0, filling would
    // read more than 0.4, and only a held dial stays the same.
    player->_pDialProgress(0.4f);
    Seconds(0.5f);  // no input, facing the hull
    EXPECT_FLOAT_EQ(player->_pDialProgress(), 0.4f);
    EXPECT_EQ(player->_pBehaviour(), EBehaviour::SWIM);
}

TEST_F(PlayerTest, PurchasingKeepsTheWalkAndReadsNoMoveSpeed) {
    Start();
    PlaceOnDeck({0, DECK_TOP, 0});
    player->SwitchBehaviour(EBehaviour::PURCHASING);
    Push({1, 0});
    Seconds(0.25f);
    // More than 0.5 units in 0.25 s means an average above 2 units per second, so the player
    // really walks while the animator is told 0.
    EXPECT_GT(player->transform().position().x, 0.5f);  // the walk step still runs
    EXPECT_FLOAT_EQ(player->_pAnimator()->GetFloat("MoveSpeed"), 0.0f);
    // The stick is still held, so the animator's speed has to come back from the change of
    // behaviour alone.
    player->SwitchBehaviour(EBehaviour::WALK_BOAT);
    Seconds(0.1f);
    EXPECT_GT(player->_pAnimator()->GetFloat("MoveSpeed"), 1.0f);
}

TEST_F(PlayerTest, TheJumpsLandOnTheirPoints) {
    Start();
    PlaceOnDeck({0, DECK_TOP, 0});
    // A child of the boat's body, though its position is set in world space. The landing check can
    // therefore compare with the same numbers.
    auto point = SceneObject::Create("Point", Ref<Transform>(BoatBody()));
    point->transform().SetPosition({2, DECK_TOP, 3});

    player->SwitchBehaviour(EBehaviour::JUMP, {Ref<Transform>(&point->transform())});
    EXPECT_FALSE(StickShown());
    EXPECT_TRUE(player->_pAnimator()->GetBool("IsJumping"));
    Seconds(0.6f);
    EXPECT_EQ(player->_pBehaviour(), EBehaviour::WALK_BOAT);
    EXPECT_VECTOR3_NEAR(player->transform().position(), Vector3(2, DECK_TOP, 3), 1e-3f);
    EXPECT_TRUE(StickShown());

    // Over to an encounter and back to the boat's spawn point.
    auto encounterObject = SceneObject::Create("Encounter");
    encounterObject->transform().SetPosition({0, 0, 12});
    auto landing = SceneObject::Create("Landing", Ref<Transform>(&encounterObject->transform()));
    landing->transform().SetLocalPosition({0, 1, 0});
    auto encounter = encounterObject->AddComponent<Encounter>(
        [&](Encounter& e) { e._jumpLandPoint = Ref<Transform>(&landing->transform()); });
    player->SwitchBehaviour(EBehaviour::JUMP_TO_ENCOUNTER, {encounter});
    // Checked before a step has run: the player changes parent when the jump begins, not when it
    // lands.
    EXPECT_EQ(Parent(), &encounterObject->transform());
    Seconds(0.6f);
    EXPECT_EQ(player->_pBehaviour(), EBehaviour::WALK_ENCOUNTER);
    // The encounter at (0, 0, 12) plus the landing's local (0, 1, 0) gives this point.
    EXPECT_VECTOR3_NEAR(player->transform().position(), Vector3(0, 1, 12), 1e-3f);

    // Takes no target, unlike the other two jumps. The landing place is the boat's own spawn
    // point, checked here with a wider tolerance of 0.6.
    player->SwitchBehaviour(EBehaviour::JUMP_TO_BOAT);
    EXPECT_EQ(Parent(), BoatBody());
    Seconds(0.85f);
    EXPECT_EQ(player->_pBehaviour(), EBehaviour::WALK_BOAT);
    EXPECT_VECTOR3_NEAR(player->transform().position(), manager->_pBoat()->_pPlayerSpawnPoint()->position(),
                        0.6f);

    // An encounter without a landing point: the switch does nothing more.
    auto bare = SceneObject::Create("Bare")->AddComponent<Encounter>();
    const Vector3 before = player->transform().position();
    player->SwitchBehaviour(EBehaviour::JUMP_TO_ENCOUNTER, {bare});
    Seconds(0.6f);
    // Without a landing point the behaviour value still changes, but no jump runs: the player
    // stays where it was and no landing switches it back to a walk.
    EXPECT_EQ(player->_pBehaviour(), EBehaviour::JUMP_TO_ENCOUNTER);
    EXPECT_VECTOR3_NEAR(player->transform().position(), before, 1e-4f);
}

}  // namespace
