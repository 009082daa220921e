// The trigger zones' thresholds, each case in a scene of its own: the player stands on the deck
// inside a zone, faces along +z (the stick's direction turns it) and the zone lies at a chosen
// angle from that facing.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/encounters/Encounter.h"
#include "game/interact/TriggerInteractables.h"
#include "game/world/GameManager.h"
#include "platform/core/Time.h"
#include "tests/game/interact/InteractTestRig.h"

using namespace platform;
using EBehaviour = GameDefines::EBehaviour;

namespace {

/// The sideways offset at 1 unit ahead whose flat direction has exactly `dot` along +z.
float SideFor(float dot) {
    // tan of the angle, nudged until the normalised direction gives the exact dot.
    float x = std::sqrt(1.0f / (dot * dot) - 1.0f);
    // For a dot of 0.5 the start value is sqrt(4 - 1), about 1.732, and for 0.8 it is 0.75.
    // Rounding can miss the exact dot, so x moves one float at a time: up when the direction is
    // too close to +z, down when it is too far off. After 64 tries the nearest result is returned
    // as it is, which is why tests on a limit assert the exact value again.
    for (int i = 0; i < 64 && Vector3(x, 0, 1).normalized().z != dot; ++i)
        x = std::nextafter(x, Vector3(x, 0, 1).normalized().z > dot ? 100.0f : 0.0f);
    return x;
}

class TriggerZonesTest : public kelmo::test::InteractTest {
protected:
    static constexpr Vector3 kStand{0, DECK_TOP, 0};

    // With a walk speed of 0 the stick still turns the player and counts as input, but the
    // position holds, so the angle to a zone stays as chosen.
    void StartStanding() {
        Start();
        player->_walkSpeed = 0;
        PlaceOnDeck(kStand);
    }
    /// Pushes the stick straight ahead (+z) with length `length`.
    void PushAhead(float length) { Push({0, length}); }
};

// ---- Jump ----

struct JumpCase {
    const char* name;
    float stick;
    float side;  // the zone's centre: kStand + (side, 0, 1)
    bool jumps;
    // Whether the zone ignores the player right after the attempt. Read only in cases that do not
    // jump.
    bool cooldown;
};

class JumpZoneTest : public TriggerZonesTest, public testing::WithParamInterface<JumpCase> {};

// Puts the zone at the case's angle, pushes the stick and checks for a jump. If none came, it
// offers the zone a clear chance at once, which tells a refusal that starts the cooldown from one
// that does not.
TEST_P(JumpZoneTest, JumpsOnlyWithStickAndFacing) {
    const JumpCase& c = GetParam();
    StartStanding();
    auto right = SceneObject::Create("Right");
    right->transform().SetPosition({3, DECK_TOP, 2});
    auto left = SceneObject::Create("Left");
    left->transform().SetPosition({-3, DECK_TOP, 2});
    // The box reaches 10 units to each side of its centre. The largest offset, tan 70 degrees or
    // about 2.75, still leaves the player well inside, so the angle and the stick decide and not
    // the overlap.
    auto zone = MakeZone<JumpInteractable>("Jump", kStand + Vector3(c.side, 0, 1), {20, 4, 20},
                                           [&](JumpInteractable& j) {
                                               j._pointRight = Ref<Transform>(&right->transform());
                                               j._pointLeft = Ref<Transform>(&left->transform());
                                           });
    PushAhead(c.stick);
    // Compared exactly, because the cases lie on or just under the limit of 0.1 and a rounded
    // stick length could land on the wrong side of it.
    ASSERT_EQ(Joystick::GetDirection().magnitude(), c.stick);
    h.Step(1);
    const Vector3 toZone = Vector3(c.side, 0, 1).normalized();
    ASSERT_EQ(player->transform().forward(), Vector3(0, 0, 1));
    // Only the case on the facing limit needs its dot to be exact. The others are far enough from
    // 0.5 for rounding not to matter.
    if (c.side == SideFor(0.5f)) {
        ASSERT_EQ(toZone.z, 0.5f);
    }
    h.Step(3);
    EXPECT_EQ(player->_pBehaviour() == EBehaviour::JUMP, c.jumps);
    // A cooldown shows as the zone ignoring a player who faces it squarely right after.
    if (!c.jumps) {
        player->transform().SetPosition(kStand);
        // The new offset gives a facing of 0.8 with a full stick, which is enough for a jump. If
        // none starts within the single step, the zone must be in its cooldown.
        zone->transform().SetPosition(kStand + Vector3(SideFor(0.8f), 0, 1));
        PushAhead(1.0f);
        h.Step(1);
        const bool jumpedAtOnce = player->_pBehaviour() == EBehaviour::JUMP;
        EXPECT_EQ(jumpedAtOnce, !c.cooldown);
    }
}

// Both limits are inclusive: a stick of 0.1 and a facing of 0.5 still jump. At seventy degrees the
// facing is about 0.34 and is refused without a cooldown. Straight ahead the facing is 1, but the
// sideways dot is 0, so there is no jump although the cooldown has begun.
INSTANTIATE_TEST_SUITE_P(Cases, JumpZoneTest,
                         testing::Values(JumpCase{"StickExactlyATenth", 0.1f, SideFor(0.8f), true, true},
                                         JumpCase{"StickBelowATenth", 0.09f, SideFor(0.8f), false, false},
                                         JumpCase{"FacingExactlyHalf", 1.0f, SideFor(0.5f), true, true},
                                         JumpCase{"SeventyDegrees", 1.0f,
                                                  std::tan(70.0f * 3.14159265f / 180.0f), false, false},
                                         JumpCase{"InLineSideDotZero", 1.0f, 0.0f, false, true}),
                         [](const testing::TestParamInfo<JumpCase>& p) { return std::string(p.param.name); });

TEST_F(TriggerZonesTest, JumpsFromOneZoneAreAtLeastAQuarterSecondApart) {
    StartStanding();
    auto right = SceneObject::Create("Right");
    right->transform().SetPosition(kStand);  // lands where it stands: still inside
    // The zone's centre lies to the right of the facing at a dot of about 0.71, above the limit of
    // 0.5. Only the right point is set, as that is the side in use.
    MakeZone<JumpInteractable>("Jump", kStand + Vector3(1, 0, 1), {20, 4, 20}, [&](JumpInteractable& j) {
        j._pointRight = Ref<Transform>(&right->transform());
    });
    std::vector<float> starts;
    // Notes the game time of each switch to the jump. The list is captured by reference, so it has
    // to outlive the calls made during the steps below.
    player->_OnBehaviourChanged.Subscribe(Delegate<void(EBehaviour)>::Keyed(1, [&starts](EBehaviour b) {
        if (b == EBehaviour::JUMP)
            starts.push_back(Time::time());
    }));
    PushAhead(1.0f);
    Seconds(2.0f);
    // With fewer than two jumps the loop below would compare nothing and the test would pass
    // without showing anything.
    ASSERT_GE(starts.size(), 2u);
    for (std::size_t i = 1; i < starts.size(); ++i)
        EXPECT_GE(starts[i] - starts[i - 1], 0.25f - 1e-4f);
}

// ---- Purchase ----

struct PurchaseCase {
    const char* name;
    // Sets the angle: the player faces +z, so the sign of z tells whether the upgrade is ahead or
    // behind.
    Vector3 upgradeOffset;  // from the player
    float stick;
    bool pays;
};

class PurchaseZoneTest : public TriggerZonesTest, public testing::WithParamInterface<PurchaseCase> {};

TEST_P(PurchaseZoneTest, PaysWhenFacingWithinAQuarterTurnAndPushing) {
    const PurchaseCase& c = GetParam();
    StartStanding();
    auto upgradeObject = SceneObject::Create("Upgrade");
    upgradeObject->transform().SetPosition(kStand + c.upgradeOffset);
    auto upgrade = upgradeObject->AddComponent<kelmo::test::TestUpgrade>();
    // The zone is a child of the upgrade but is centred on the player. The facing that matters is
    // therefore the one towards the upgrade, since a direction to the zone's own centre would say
    // nothing.
    auto zoneObject = SceneObject::Create("Zone", Ref<Transform>(&upgradeObject->transform()));
    zoneObject->transform().SetPosition(kStand);
    zoneObject->AddComponent<BoxShape>([](BoxShape& b) {
        b.SetSize({6, 4, 6});
        b.SetIsTrigger(true);
    });
    zoneObject->AddComponent<PurchaseInteractable>();
    if (c.stick > 0)
        PushAhead(c.stick);
    h.Step(6);
    // Payment can step more than once in six frames, so the test asks only whether it happened.
    EXPECT_EQ(upgrade->payments > 0, c.pays);
    // Holds in the cases that do not pay as well: the zone takes the player on overlap, and facing
    // and stick decide only about the payment.
    EXPECT_EQ(player->_pCurrentInteractable(), zoneObject->FindComponent<InteractableBase>());
}

// An upgrade exactly to the side has a dot of 0 and still pays. Moving it back by 0.05 at a
// distance of 5 gives about -0.01, which is enough to refuse.
INSTANTIATE_TEST_SUITE_P(Cases, PurchaseZoneTest,
                         testing::Values(PurchaseCase{"Perpendicular", {5, 0, 0}, 1.0f, true},
                                         PurchaseCase{"SlightlyAway", {5, 0, -0.05f}, 1.0f, false},
                                         PurchaseCase{"Ahead", {1, 0, 5}, 1.0f, true},
                                         PurchaseCase{"StickReleased", {1, 0, 5}, 0.0f, false}),
                         [](const testing::TestParamInfo<PurchaseCase>& p) {
                             return std::string(p.param.name);
                         });

// ---- Return to the boat ----

struct ReturnCase {
    const char* name;
    float facing;  // dot of the player's facing with the flat direction to the boat
    float stick;
    // WALK_ENCOUNTER is the behaviour the test starts from, so expecting it means that the zone
    // did nothing.
    EBehaviour expected;
};

class ReturnZoneTest : public TriggerZonesTest, public testing::WithParamInterface<ReturnCase> {};

TEST_P(ReturnZoneTest, FillsTheReturnDialOnlyFacingTheBoat) {
    const ReturnCase& c = GetParam();
    StartStanding();
    // The player stands so that the boat (at the origin) lies at the chosen angle ahead.
    const Vector3 at = Vector3(-SideFor(c.facing), DECK_TOP, -1) * 4.0f;
    player->SwitchBehaviour(EBehaviour::WALK_ENCOUNTER);
    // For a facing of 0.8 the offset is 0.75, which puts the player at x -3 and z -4. The
    // direction to the origin is then (3, 4) / 5, with 0.8 along +z. The height in the scaled
    // vector is not used.
    PlaceOnDeck({at.x, DECK_TOP, at.z});
    MakeZone<ReturnToBoatInteractable>("Return", {at.x, DECK_TOP, at.z}, {4, 4, 4});
    PushAhead(c.stick);
    h.Step(3);
    // The case stands exactly on its facing.
    const Vector3 p = player->transform().position();
    // The position is read back after the steps and must give the exact dot, because a tiny shift
    // would move the case at 0.25 off its limit.
    ASSERT_EQ(Vector3::Dot(Vector3(-p.x, 0, -p.z).normalized(), player->transform().forward()), c.facing);
    EXPECT_EQ(player->_pBehaviour(), c.expected);
}

// Both limits are exclusive here: a facing of exactly 0.25 or a stick of exactly 0.1 does not
// start the return. The jump zone differs, as it accepts a stick of 0.1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReturnZoneTest,
    testing::Values(ReturnCase{"FacingExactlyAQuarter", 0.25f, 1.0f, EBehaviour::WALK_ENCOUNTER},
                    ReturnCase{"FacingTheBoat", 0.8f, 1.0f, EBehaviour::RETURN_TO_BOAT},
                    ReturnCase{"StickExactlyATenth", 0.8f, 0.1f, EBehaviour::WALK_ENCOUNTER}),
    [](const testing::TestParamInfo<ReturnCase>& p) { return std::string(p.param.name); });

// ---- Cabin and encounter ----

TEST_F(TriggerZonesTest, TheCabinStaysShutForThreeSecondsAfterBoardingAndDuringTheTutorial) {
    StartStanding();
    auto cabin = MakeZone<CabinInteractable>("Cabin", kStand, {4, 4, 4});
    // Boarding begins at a whole second of game time.
    while (Time::time() < 10.0f)
        h.Step();
    const float boardedAt = Time::time();
    cabin->OnPlayerBoardBoat();
    // The player has been standing in the zone since it was made. Clearing the interaction makes
    // the loop below show whether a stay can give it back.
    player->SetInteractable({});
    // Stops 0.03 s early, about two frames, so that rounding in the summed time cannot put a check
    // past the three seconds. The 0.1 s that follows then crosses the mark.
    while (Time::time() < boardedAt + 3.0f - 0.03f) {
        h.Step();
        EXPECT_FALSE(player->_pCurrentInteractable()) << Time::time();
    }
    Seconds(0.1f);
    EXPECT_EQ(player->_pCurrentInteractable(), cabin);

    player->SetInteractable({});
    // The boarding delay is over by now, so only the tutorial stage can keep the cabin shut. Half
    // a second is well beyond the 0.1 s within which the cabin took the player before.
    FtueController::_stage = FtueController::EStage::SELL_FISH;
    Seconds(0.5f);
    EXPECT_FALSE(player->_pCurrentInteractable());
}

TEST_F(TriggerZonesTest, TheEncounterOverlayOpensOnlyOnceReachedAndClosesWhenItsZoneIsOff) {
    // The level gets its encounter before Start, so the manager finds it there when it begins.
    level = MakeLevel();
    level->_encounters = {{MakeTemplate<kelmo::test::TestEncounter>("Island"), 1.0f}};
    Start([](GameManager& m) {
        // The encounter starts 30 units ahead and ends at the origin. The way between them gives
        // the test a stretch in which the encounter exists but has not been reached.
        m._encounterSpawnPoint = {0, 0, 30};
        m._encounterEndPoint = {0, 0, 0};
    });
    player->_walkSpeed = 0;
    PlaceOnDeck(kStand);
    auto zone = MakeZone<EncounterInteractable>("Encounter Zone", kStand, {4, 4, 4});
    // A half-full dial makes the reset visible, since a dial that was empty from the start would
    // read 0 anyway.
    player->_pDialTarget(1.0f);
    player->_pDialProgress(0.5f);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(player->_pDialProgress(), 0.0f);  // no dial fills in the zone
    ASSERT_TRUE(manager->_pCurrentEncounter());
    int frames = 0;
    while (!manager->_pHasReachedEncounter() && frames < 20 * kFramesPerSecond) {
        // Checked before the step, while the encounter is known not to be reached. After the step
        // it may have arrived, and the zone would be right to take the player.
        EXPECT_FALSE(player->_pCurrentInteractable());
        h.Step();
        ++frames;
    }
    ASSERT_TRUE(manager->_pHasReachedEncounter());
    h.Step(3);
    EXPECT_EQ(player->_pCurrentInteractable(), zone);

    zone->sceneObject().SetActive(false);
    // No step runs between switching off and this check, so the zone has to free the player during
    // the switch itself and cannot wait for a trigger exit.
    EXPECT_FALSE(player->_pCurrentInteractable());
}

}  // namespace
