// The shipped boat: its deck, walls and zones where the game and the tutorial's arrows expect
// them, and the gathering loop played on it: a dive from the starboard edge and a boarding at the
// stern that lands on the deck.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/interact/TriggerInteractables.h"
#include "game/world/Boat.h"
#include "game/world/GameManager.h"
#include "game/world/LevelData.h"
#include "game/world/Player.h"
#include "platform/math/Quaternion.h"
#include "tests/game/GameSceneSupport.h"
#include "tests/game/content/ContentTestSupport.h"
#include "tests/support/EngineHarness.h"

using namespace platform;
using kelmo::test::BoxOf;
using kelmo::test::WorldBox;
using EBehaviour = GameDefines::EBehaviour;

namespace {

constexpr int kFramesPerSecond = 60;
constexpr float kDeckTop = 2.0f;

class BoatContent : public ::testing::Test {
protected:
    void SetUp() override {
        kelmo::test::StartGameScene(h);
        ASSERT_TRUE(GameManager::_pLevelData());
        boat = GameManager::_pLevelData()->_boatTemplate;
        ASSERT_TRUE(boat);
    }

    /// The world boxes of the boat template's solid boxes on `layer` (the template stands still).
    std::vector<WorldBox> Solids(int layer) const {
        std::vector<WorldBox> out;
        for (const Ref<BoxShape>& box : boat->sceneObject().FindComponentsInChildren<BoxShape>(true))
            if (!box->isTrigger() && box->sceneObject().layer() == layer)
                out.push_back(BoxOf(*box));
        return out;
    }
    /// The trigger box of the template's one zone of type T.
    template <class T>
    WorldBox ZoneOf() const {
        const auto zones = boat->sceneObject().FindComponentsInChildren<T>(true);
        EXPECT_EQ(zones.size(), 1u);
        const Ref<BoxShape> box = zones.at(0)->sceneObject().template FindComponent<BoxShape>();
        EXPECT_TRUE(box && box->isTrigger());
        return BoxOf(*box);
    }

    kelmo::test::EngineHarness h;
    Ref<Boat> boat;
};

TEST_F(BoatContent, DeckWallsAndZonesSitWhereThePlayerAndTheTutorialExpectThem) {
    const std::vector<WorldBox> deck = Solids(6);
    ASSERT_FALSE(deck.empty());
    WorldBox all = deck[0];
    for (const WorldBox& b : deck) {
        all.min = Vector3::Min(all.min, b.min);
        all.max = Vector3::Max(all.max, b.max);
    }
    EXPECT_GE(all.min.x, -6.5f);
    EXPECT_LE(all.max.x, 6.5f);
    EXPECT_GE(all.min.z, -10.0f);
    EXPECT_LE(all.max.z, 13.0f);
    EXPECT_FLOAT_EQ(all.max.y, kDeckTop);
    EXPECT_LT(all.min.y, 0.0f) << "the hull reaches below the waterline";
    EXPECT_GE(Solids(7).size(), 4u) << "an edge wall on every side";

    const Vector3 spawn = boat->_pPlayerSpawnPoint()->position();
    EXPECT_FLOAT_EQ(spawn.y, kDeckTop);

    // A walking player's capsule spans the deck top up to two units above it.
    auto walkerAt = [](float x, float z) {
        return WorldBox{{x - 0.4f, kDeckTop, z - 0.4f}, {x + 0.4f, kDeckTop + 2, z + 0.4f}};
    };
    const WorldBox boarding = ZoneOf<BoardBoatInteractable>();
    EXPECT_LT(boarding.max.y, kDeckTop) << "no walking player stands in it";
    EXPECT_GT(boarding.max.y, 0.0f) << "a swimmer at the waterline does";
    for (const WorldBox& b : deck)
        EXPECT_FALSE(boarding.Overlaps(b)) << "clear of the deck";
    EXPECT_NEAR(boarding.Centre().x, 0.0f, 0.1f);
    EXPECT_NEAR(boarding.Centre().z, -9.5f, 1.0f) << "at the stern, under the tutorial's boarding arrow";

    const Ref<InteractableBase> bowZone = boat->_obstructionInteractable;
    ASSERT_TRUE(bowZone && RefCast<EncounterInteractable>(bowZone));
    const Ref<BoxShape> bowBox = bowZone->sceneObject().FindComponent<BoxShape>();
    ASSERT_TRUE(bowBox && bowBox->isTrigger());
    const WorldBox bow = BoxOf(*bowBox);
    EXPECT_TRUE(bow.Overlaps(walkerAt(0, 12.5f))) << "under the tutorial's encounter arrow";

    const WorldBox cabin = ZoneOf<CabinInteractable>();
    EXPECT_TRUE(cabin.Overlaps(walkerAt(cabin.Centre().x, cabin.Centre().z)))
        << "a walking player reaches it";
    // The places the devices and the tutorial's arrows use are kept free of the cabin and the bow.
    struct Spot {
        const char* what;
        float x, z;
    };
    const Spot spots[] = {
        {"dive edge", 6, -1}, {"first rod's purchase zone", -5.5f, -5.5f}, {"first rod", -6, -7.15f}};
    for (const Spot& s : spots) {
        EXPECT_FALSE(cabin.Overlaps(walkerAt(s.x, s.z))) << s.what;
        EXPECT_FALSE(bow.Overlaps(walkerAt(s.x, s.z))) << s.what;
        EXPECT_GE(s.x, all.min.x) << s.what << " is on the deck";
    }
    EXPECT_FALSE(cabin.Overlaps(bow));
}

TEST_F(BoatContent, ADiveFromTheStarboardEdgeAndABoardingAtTheSternEndOnTheDeck) {
    const Ref<CharacterBase> character = GameManager::_pPlayer();
    const Ref<Player> player = RefCast<Player>(character);
    ASSERT_TRUE(player);
    std::set<EBehaviour> seen;
    auto runUntil = [&](EBehaviour wanted, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * kFramesPerSecond); ++frame) {
            h.Step();
            seen.insert(player->_pBehaviour());
            if (player->_pBehaviour() == wanted)
                return true;
        }
        return false;
    };
    kelmo::test::TestStick stick;

    // Walking to the starboard edge near (6, 2, -1) and pushing on over it.
    h.Step();
    player->transform().SetPosition({5, kDeckTop, -1});
    player->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    stick.Push({1, 0});
    ASSERT_TRUE(runUntil(EBehaviour::SWIM, 3)) << "the dial fills and the player dives";
    EXPECT_TRUE(seen.count(EBehaviour::DIVE));
    stick.Release();
    h.Step(kFramesPerSecond);
    EXPECT_GT(player->_pPosition().x, 6.5f) << "in the sea beside the boat";
    EXPECT_NEAR(player->_pPosition().y, GameDefines::WATER_LEVEL, 0.01f);

    // Swimming round to the stern and pushing against the hull inside the boarding zone.
    player->transform().SetPosition({0, 0, -12});
    player->transform().SetRotation(Quaternion::identity());
    stick.Push({0, 1});
    ASSERT_TRUE(runUntil(EBehaviour::BOARD, 3)) << "the hull is within reach of the boarding check";
    stick.Release();
    ASSERT_TRUE(runUntil(EBehaviour::WALK_BOAT, 4));
    const Vector3 on = player->_pPosition();
    EXPECT_NEAR(on.y, kDeckTop, 0.5f) << "both boarding rays landed on the deck";
    EXPECT_GT(on.z, -10.0f);
    EXPECT_LT(on.z, -7.0f);
    h.Step(kFramesPerSecond);
    EXPECT_NEAR(player->_pPosition().y, kDeckTop, 0.5f) << "and the player stays on it";
    EXPECT_EQ(h.log().Count(LogType::Error), 0u) << h.log().Dump();
}

}  // namespace
