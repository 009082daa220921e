// The shipped content as the program loads it: the boot scene's start-up, the game scene's world,
// the level's balance data, the pools and the character and encounter templates.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "content/SceneLoader.h"
#include "game/economy/CurrencyController.h"
#include "game/economy/InventoryController.h"
#include "game/economy/ObjectPool.h"
#include "game/encounters/Merchant.h"
#include "game/encounters/SunkenBoat.h"
#include "game/interact/TriggerInteractables.h"
#include "game/world/Boat.h"
#include "game/world/CrewCharacter.h"
#include "game/world/DebrisStack.h"
#include "game/world/FishData.h"
#include "game/world/GameData.h"
#include "game/world/GameManager.h"
#include "game/world/LevelData.h"
#include "game/world/Player.h"
#include "game/world/Resource.h"
#include "game/world/ResourceSpawner.h"
#include "game/world/SwimBounds.h"
#include "platform/camera/SplinePath.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/content/Instantiate.h"
#include "platform/navigation/NavAgent.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "runtime/startup/InitialisationFacade.h"
#include "runtime/startup/VeskaDataAssetReference.h"
#include "tests/game/GameSceneSupport.h"
#include "tests/game/content/ContentTestSupport.h"
#include "tests/support/EngineHarness.h"

using namespace platform;
using kelmo::test::BoxOf;
using EEncounterType = GameDefines::EEncounterType;
using EFishType = GameDefines::EFishType;

namespace {

// The waits below are written as seconds times this, 300 steps for five seconds; they last as long
// as they say only while one harness step stands for a sixtieth of a second.
constexpr int kFramesPerSecond = 60;

// gtest builds a new fixture for each test, so each one starts the game scene afresh on its own
// harness, and whatever a test spawns or destroys does not reach the next.
class DefaultContent : public ::testing::Test {
protected:
    void SetUp() override {
        kelmo::test::StartGameScene(h);
        manager = GameManager::Existing();
        level = GameManager::_pLevelData();
        // A fatal failure in SetUp makes gtest skip the test body, which is why the tests use
        // `manager` and `level` without checking them again.
        ASSERT_TRUE(manager && level);
    }

    // Declared first and so destroyed last: the two references below are let go while the harness
    // still exists.
    kelmo::test::EngineHarness h;
    Ref<GameManager> manager;
    Ref<LevelData> level;
};

TEST_F(DefaultContent, BootAndGameLoadAndRunWithoutAnError) {
    // 300 steps, so that errors which only turn up while the scene is running count too, not just
    // those of loading.
    h.Step(5 * kFramesPerSecond);
    EXPECT_EQ(h.log().Count(LogType::Error), 0u) << h.log().Dump();
    EXPECT_EQ(h.log().Count(LogType::Exception), 0u) << h.log().Dump();
    // This search names no log type, so the message is found even when it was logged as neither an
    // error nor an exception.
    EXPECT_FALSE(h.log().Contains("Not initialized")) << h.log().Dump();
}

// The number an object's name starts with ("4 Inventory" is 4); -1 without one.
double NumberPrefix(const std::string& name) {
    std::size_t digits = 0;
    // The cast matters for names with non-ASCII bytes: std::isdigit is undefined for a negative
    // char. Dots count as part of the number, so "2.5 Pools" gives 2.5 and can sit between jobs 2
    // and 3.
    while (digits < name.size() &&
           (std::isdigit(static_cast<unsigned char>(name[digits])) || name[digits] == '.'))
        ++digits;
    // The scan takes no minus sign, so a number that was read is never below zero and -1 can stand
    // for "no number".
    return digits == 0 ? -1.0 : std::stod(name.substr(0, digits));
}

TEST_F(DefaultContent, BootStartUpRunsTheGameJobsBeforeItOpensTheGameScene) {
    const Ref<InitialisationFacade> facade = VeskaMonoSingleton<InitialisationFacade>::_pInstance();
    ASSERT_TRUE(facade);
    // A job that is not found keeps its -1 and fails the `>= 0` check below; a missing game scene
    // loader keeps `gameScene` at -1, and then the `<` check fails for the jobs.
    double pools = -1, inventory = -1, coins = -1, gameScene = -1;
    Transform& root = facade->transform();
    // Only the facade's direct children are looked at, and a job's component has to sit on the
    // child itself; one nested deeper would count as missing.
    for (std::size_t i = 0; i < root.childCount(); ++i) {
        SceneObject& job = root.GetChild(i).sceneObject();
        const double number = NumberPrefix(job.name());
        if (job.FindComponent<ObjectPool>())
            pools = number;
        if (job.FindComponent<InventoryController>())
            inventory = number;
        if (job.FindComponent<CurrencyController>())
            coins = number;
        // The level name is checked as well, because a scene loader for another scene says nothing
        // about when the game opens.
        if (const Ref<SceneLoader> loader = job.FindComponent<SceneLoader>();
            loader && loader->levelName == "Game")
            gameScene = number;
    }
    // The comparison with the loader is strict, so a job that shares the loader's number fails
    // too.
    for (double job : {pools, inventory, coins}) {
        EXPECT_GE(job, 0) << "a numbered start-up job";
        EXPECT_LT(job, gameScene) << "finished before the game scene opens";
    }
    EXPECT_TRUE(VeskaDataAssetReference::GetDataAsset<GameData>());
}

TEST_F(DefaultContent, GameSceneHoldsTheCamerasSeaDebrisPointsAndEncounterPath) {
    const Ref<Camera> main = Camera::main();
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->sceneObject().FindComponent<CameraDirector>());

    const Ref<VirtualCamera> follow = manager->_followCamera;
    ASSERT_TRUE(follow);
    EXPECT_TRUE(follow->sceneObject().FindComponent<CameraNoise>());
    // Looking down along +z, without yaw: the joystick maps "up" to +z only then.
    const Vector3 forward = follow->transform().forward();
    // No x part while z is positive means no yaw, whatever the downward pitch is.
    EXPECT_NEAR(forward.x, 0.0f, 1e-5f);
    EXPECT_LT(forward.y, 0.0f);
    EXPECT_GT(forward.z, 0.0f);
    // This rules out roll: with the camera pitched down, a roll would tilt the right vector off
    // the x axis and give it a z part.
    EXPECT_NEAR(follow->transform().right().z, 0.0f, 1e-5f);

    ASSERT_EQ(manager->_waterSections.size(), 3u);
    // They have scrolled together for the few frames since the manager started.
    const float first = manager->_waterSections[0]->position().z;
    // The first section may have moved back from 0, but by less than the global speed: with a
    // speed of 5, its z lies above -5 and at most at 0.
    EXPECT_LE(first, 0.0f);
    EXPECT_GT(first, -level->_globalSpeed);
    // Measured from the first section, so the distance scrolled so far drops out: the others must
    // lie 135 and 270 further along z.
    for (std::size_t i = 1; i < 3; ++i)
        EXPECT_NEAR(manager->_waterSections[i]->position().z - first, 135.0f * static_cast<float>(i), 0.01f);

    const Ref<Transform> debris = manager->_debrisSpawnPointRoot;
    ASSERT_TRUE(debris);
    EXPECT_EQ(debris->position(), Vector3(14, 0, 80));
    ASSERT_EQ(debris->childCount(), 3u);
    // Local offsets from the root at x 14. While the root is neither turned nor scaled, the points
    // lie at world x 0, 4 and 24; the swim bounds test checks 0 and 24 at z 80.
    const float pointX[] = {-14, -10, 10};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(debris->GetChild(i).localPosition(), Vector3(pointX[i], 0, 0));

    // Both ends share x -16, so an encounter's path runs straight along z, from 150 ahead to 10
    // behind the origin. The swim bounds test and the encounter test use a point on this line, at
    // z 8.
    EXPECT_EQ(manager->_encounterSpawnPoint, Vector3(-16, 0, 150));
    EXPECT_EQ(manager->_encounterEndPoint, Vector3(-16, 0, -10));
}

TEST_F(DefaultContent, SwimBoundsLeaveThePlayAreaFreeAndCoverTheSeaBeyond) {
    const std::vector<Ref<SwimBounds>> bounds = Scenes::FindAll<SwimBounds>();
    // Without this check an empty list would let all the "free" points below pass for want of a
    // box.
    ASSERT_FALSE(bounds.empty());
    std::vector<kelmo::test::WorldBox> boxes;
    for (const Ref<SwimBounds>& b : bounds) {
        // The bounds have to be triggers: they are meant to notice a swimmer, and a solid box
        // would block one instead.
        const Ref<BoxShape> box = b->sceneObject().FindComponent<BoxShape>();
        ASSERT_TRUE(box && box->isTrigger()) << b->sceneObject().name();
        boxes.push_back(BoxOf(*box));
    }
    // A point is too far out as soon as one box holds it, so boxes may overlap or touch. Contains
    // includes the faces, so a point exactly on an edge counts as too far.
    auto tooFar = [&](Vector3 p) {
        for (const auto& box : boxes)
            if (box.Contains(p))
                return true;
        return false;
    };
    struct Case {
        Vector3 point;
        bool tooFar;
    };
    // The free points follow where the player really goes; the last four probe ahead, behind and
    // to both sides, so a bound missing in one direction shows up.
    const Case cases[] = {
        {{0, 0, -12}, false},   // at the stern, about to board
        {{14, 0, -1}, false},   // where a dive from the starboard edge lands
        {{-20, 0, 40}, false},  // the first debris, either side
        {{20, 0, 40}, false},  {{24, 0, 80}, false}, {{0, 0, 80}, false},  // the timed debris lanes
        {{-16, 0, 8}, false},                                              // a reached encounter
        {{0, 0, 150}, true},   {{0, 0, -60}, true},  {{-80, 0, 30}, true}, {{80, 0, 30}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tooFar(c.point), c.tooFar) << c.point.x << ", " << c.point.z;
}

TEST_F(DefaultContent, LevelDataHoldsTheBalance) {
    EXPECT_EQ(CurrencyController::_pCoins(), 10) << "a fresh save starts with the designed coins";
    EXPECT_EQ(level->_globalSpeed, 5.0f);
    EXPECT_EQ(level->_debrisIntervalMinMax, Vector2(2, 4));
    EXPECT_EQ(level->_encounterMoveDelayMinMax, Vector2(2, 6));
    EXPECT_EQ(level->_maxCrew, 2);

    struct Row {
        int capacity;
        double cost;
    };
    // An ASSERT inside a lambda leaves only the lambda: a table of the wrong length ends its own
    // check, while the rest of the test goes on. It also guards the indexing below, as both
    // callers pass three rows.
    auto expectRows = [](const std::vector<LevelData::CapacityData>& table, std::vector<Row> rows) {
        ASSERT_EQ(table.size(), rows.size());
        EXPECT_GE(table[0]._capacity, 1) << "a start capacity of 0 would let nothing in";
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(table[i]._capacity, rows[i].capacity) << i;
            EXPECT_EQ(table[i]._cost, rows[i].cost) << i;
        }
    };
    // Each pair is a capacity and its cost. The first row is what a new player has, so it costs
    // nothing; the hull then goes to 8 for 25 and to 12 for 60.
    expectRows(level->_hullCapacity, {{5, 0}, {8, 25}, {12, 60}});
    expectRows(level->_carryCapacity, {{3, 0}, {5, 20}, {8, 50}});

    // Inside this test the name hides the game's own Fish component.
    struct Fish {
        EFishType type;
        double price;
        float weight;
    };
    // The last number is a weight, not a probability in itself, since 3 is above 1: clownfish
    // weigh three times as much as tuna.
    const Fish fish[] = {{EFishType::CLOWNFISH, 4, 3}, {EFishType::TUNA, 10, 1}};
    ASSERT_EQ(level->_fishData.size(), 2u) << "no whale: it has no model";
    // Compared by position, so the order of the fish in the asset is part of what is checked.
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(level->_fishData[i]);
        EXPECT_EQ(level->_fishData[i]->_type, fish[i].type);
        EXPECT_EQ(level->_fishData[i]->_sellPrice, fish[i].price);
        EXPECT_EQ(level->_fishData[i]->_catchProbability, fish[i].weight);
    }

    // Hull fullness and the chance of a merchant: 5 in 100 with an empty hull, 35 in 100 at half,
    // 90 in 100 when full. The rows have to stay in rising order of fullness to match.
    const float odds[][2] = {{0, 0.05f}, {0.5f, 0.35f}, {1, 0.9f}};
    ASSERT_EQ(level->_merchantData.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(level->_merchantData[i]._hullFullness, odds[i][0]);
        EXPECT_EQ(level->_merchantData[i]._encounterChance, odds[i][1]);
    }

    // The merchant has a field of its own and is not in the weighted list, which is why that list
    // is expected to hold two entries and not three.
    ASSERT_TRUE(level->_merchant);
    EXPECT_EQ(level->_merchant->_pType(), EEncounterType::MERCHANT);
    struct Weighted {
        EEncounterType type;
        float weight;
    };
    // Weights again: a garbage island counts twice as much as a sunken boat.
    const Weighted encounters[] = {{EEncounterType::GARBAGE_ISLAND, 2}, {EEncounterType::SUNKEN_BOAT, 1}};
    ASSERT_EQ(level->_encounters.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(level->_encounters[i]._encounter);
        EXPECT_EQ(level->_encounters[i]._encounter->_pType(), encounters[i].type);
        EXPECT_EQ(level->_encounters[i]._probability, encounters[i].weight);
    }
}

TEST_F(DefaultContent, PoolsHoldTheirInstancesAndEffectsGoBackByLifeTime) {
    const Ref<ObjectPool> registry = ObjectPool::_pInstance();
    ASSERT_TRUE(registry);
    struct Pool {
        const char* name;
        Ref<PrefabPool> pool;
        int size;
        bool effect;
    };
    // The last column marks the effects, which have to go back to their pool without anyone
    // returning them; for the other pools only the set-up and the size are checked.
    const Pool pools[] = {
        {"wood", registry->_woodPool, 60, false},           {"plastic", registry->_plasticPool, 60, false},
        {"clownfish", registry->_clownFishPool, 16, false}, {"tuna", registry->_tunaPool, 16, false},
        {"splash", registry->_splashPfxPool, 4, true},      {"impact", registry->_impactPfxPool, 8, true},
    };
    for (const Pool& p : pools) {
        SCOPED_TRACE(p.name);
        ASSERT_TRUE(p.pool);
        EXPECT_TRUE(p.pool->_pIsInitialised());
        EXPECT_EQ(p.pool->_pPoolSize(), p.size);
        if (!p.effect)
            continue;
        // Compared with the count before and not with zero, since the running scene may already
        // have an effect of this pool in use.
        const int before = p.pool->_pActiveCount();
        const Ref<SceneObject> effect = p.pool->AllocateFromPool(Vector3(0, 0, 0));
        ASSERT_TRUE(effect);
        EXPECT_EQ(p.pool->_pActiveCount(), before + 1);
        // 180 steps, so an effect with a life time of more than three seconds fails here.
        h.Step(3 * kFramesPerSecond);
        EXPECT_EQ(p.pool->_pActiveCount(), before) << "back in its pool once its life time ran out";
    }
    // This goes through the registry's own tuna call and not the pool, so it also shows that the
    // call hands out something that is a fish.
    const Ref<SceneObject> fish = registry->AllocateTunaFromPool(Vector3(0, 0, 0));
    ASSERT_TRUE(fish);
    EXPECT_TRUE(fish->FindComponent<::Fish>());
    EXPECT_EQ(h.log().Count(LogType::Error), 0u) << h.log().Dump();
}

TEST_F(DefaultContent, PlayerAndCrewTemplatesCarryTheirTuning) {
    const Ref<CharacterBase> playerTemplate = level->_playerTemplate;
    ASSERT_TRUE(playerTemplate);
    // The level data holds the template as the common base type, so the cast is what proves that
    // the asset really is a player.
    const Ref<Player> player = RefCast<Player>(playerTemplate);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->sceneObject().tag(), "Player");
    EXPECT_EQ(player->_walkSpeed, 4.0f);
    EXPECT_EQ(player->_swimSpeed, 3.0f);
    EXPECT_EQ(player->_diveTime, 1.0f);
    EXPECT_EQ(player->_boardTime, 1.0f);
    EXPECT_TRUE(player->_characterController);
    EXPECT_TRUE(player->sceneObject().FindComponentInChildren<DebrisStack>(true))
        << "the stack under the player";

    const Ref<CharacterBase> crew = level->_crewTemplate;
    ASSERT_TRUE(crew && RefCast<CrewCharacter>(crew));
    EXPECT_EQ(crew->_walkSpeed, 2.5f);
    EXPECT_TRUE(crew->sceneObject().FindComponent<NavAgent>()) << "the agent on the root";

    // A crew member placed as the manager restores one roams the boat's deck.
    const Ref<Boat> boat = manager->_pBoat();
    // The position is the crew spawn point, but the parent is the boat's main transform, so the
    // member is carried along when the deck rocks.
    const Ref<SceneObject> member =
        Instantiate(Ref<SceneObject>(&crew->sceneObject()), boat->_pCrewSpawnPoint()->position(),
                    Quaternion::identity(), boat->_pBoatMainTrans().Get());
    ASSERT_TRUE(member);
    const Vector3 start = member->transform().position();
    float farthest = 0;
    // 480 steps. The farthest distance is kept instead of the last one, because a roaming member
    // may be back near its start when the time is up.
    for (int frame = 0; frame < 8 * kFramesPerSecond; ++frame) {
        h.Step();
        const Vector3 at = member->transform().position();
        farthest = std::max(farthest, (at - start).magnitude());
        // Asserted and not expected, so that a member who leaves the deck fails once and not in
        // each of the frames that follow.
        ASSERT_NEAR(at.y, start.y, 0.6f) << "on the deck, which rocks a little";
        ASSERT_LE(std::abs(at.x), 6.5f);
    }
    // Rocking alone cannot pass this: with the height held within 0.6, a distance of more than 1
    // needs at least 0.8 across the deck.
    EXPECT_GT(farthest, 1.0f) << "it walks";
    EXPECT_EQ(h.log().Count(LogType::Error), 0u) << h.log().Dump();
}

// Every encounter as the manager places it: the ones the player goes over to (Take, Rob) have a
// landing point on a deck of the boat layer, resource spawners whose pieces lie on that deck, and
// a zone to return from; the merchant has its visual and a path out.
TEST_F(DefaultContent, EncounterTemplatesGiveThePlayerAPlaceToLandGatherAndReturnFrom) {
    // The merchant is kept apart from the weighted encounters, so it is added by hand to put all
    // the templates through the same loop.
    std::vector<Ref<Encounter>> templates{level->_merchant};
    for (const auto& row : level->_encounters)
        templates.push_back(row._encounter);
    for (const Ref<Encounter>& source : templates) {
        ASSERT_TRUE(source);
        SCOPED_TRACE(source->sceneObject().name());
        // Placed by the test itself at a spot on the encounters' path beside the boat, so nothing
        // depends on which encounter the manager would draw.
        const Ref<Encounter> encounter = Instantiate(source, Vector3(-16, 0, 8), Quaternion::identity());
        ASSERT_TRUE(encounter);
        // One second to start up and lay out the resource pieces, which are counted and measured
        // further down.
        h.Step(kFramesPerSecond);

        // Nobody lands on a merchant, so it is checked on its own, removed, and the loop goes on
        // before the landing checks that it could not meet.
        if (const Ref<Merchant> merchant = RefCast<Merchant>(encounter)) {
            EXPECT_TRUE(merchant->_visual && merchant->_visualRoot);
            ASSERT_TRUE(merchant->_outPath);
            EXPECT_GT(merchant->_outPath->length(), 20.0f);
            Destroy(Ref<Object>(&encounter->sceneObject()));
            h.Step();
            continue;
        }
        const Ref<Transform> landing = encounter->_pJumpLandPoint();
        ASSERT_TRUE(landing);
        RayHit ground;
        // The ray starts 1 above the landing point and is 3 long, so it looks down to 2 below it.
        // Only the boat layer counts, so neither the sea nor the pieces can pass for the deck.
        ASSERT_TRUE(Physics::CastRay(landing->position() + Vector3(0, 1, 0), Vector3(0, -1, 0), ground, 3,
                                     GameDefines::LAYER_BOAT));
        EXPECT_NEAR(ground.point.y, landing->position().y, 0.01f) << "the landing point is on the deck";

        const auto spawners = encounter->sceneObject().FindComponentsInChildren<ResourceSpawner>();
        ASSERT_FALSE(spawners.empty());
        for (const Ref<ResourceSpawner>& spawner : spawners) {
            EXPECT_TRUE(spawner->sceneObject().FindComponent<BoxShape>());
            // The count comes first: with no pieces at all, the height loop below would pass
            // without checking anything.
            ASSERT_EQ(static_cast<int>(spawner->_pResources().size()), spawner->_numResources);
            // The height found under the landing point serves for every piece, so the deck has to
            // be level wherever pieces lie.
            for (const Ref<Resource>& piece : spawner->_pResources())
                EXPECT_NEAR(piece->_visual->position().y, ground.point.y, 0.01f) << "lies on the deck";
        }
        const auto returns = encounter->sceneObject().FindComponentsInChildren<ReturnToBoatInteractable>();
        ASSERT_EQ(returns.size(), 1u);
        const Ref<BoxShape> zone = returns[0]->sceneObject().FindComponent<BoxShape>();
        ASSERT_TRUE(zone && zone->isTrigger());
        // The encounter stands at x -16 and the boat around x 0, so the side facing the boat is
        // the one with the larger x.
        EXPECT_GT(zone->transform().position().x, encounter->transform().position().x)
            << "on the side that faces the boat";
        // Only the wreck has more to show: a survivor who can walk, and a shark.
        if (const Ref<SunkenBoat> wreck = RefCast<SunkenBoat>(encounter)) {
            ASSERT_TRUE(wreck->_pSurvivor());
            EXPECT_TRUE(wreck->_pSurvivor()->sceneObject().FindComponent<NavAgent>());
            EXPECT_TRUE(wreck->_shark);
        }
        // The whole scene object is destroyed, not just the encounter component, so its deck
        // cannot catch the next encounter's ray at the same spot.
        Destroy(Ref<Object>(&encounter->sceneObject()));
        h.Step();  // gone before the next one lands its pieces
    }
    EXPECT_EQ(h.log().Count(LogType::Error), 0u) << h.log().Dump();
}

}  // namespace
