// The game manager's start-up, saving, world scroll, speed and timed debris.

#include "game/world/GameManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/Analytics.h"
#include "runtime/savedata/SaveDataFacade.h"
#include "tests/game/world/GameWorldTestTypes.h"

using namespace platform;
using kelmo::test::TestCrew;
using kelmo::test::TestPlayer;
using EBehaviour = GameDefines::EBehaviour;
using Facade = VeskaEngine::SaveData::SaveDataFacade;

namespace {

// Save keys, the placed level and event subscriptions have to come before MakeManager in a test,
// because the manager initialises before that call returns.
class GameManagerTest : public kelmo::test::GameWorldTest {
protected:
    /// Active pieces of both pools (handed out), wherever they are.
    std::vector<Ref<SceneObject>> PiecesOut() const {
        std::vector<Ref<SceneObject>> out;
        for (const auto& pool : {registry->_woodPool, registry->_plasticPool}) {
            // Finds pieces through their pool object, so this relies on a handed-out piece staying
            // a child of its pool; one moved under another parent would be missed.
            for (std::size_t i = 0; i < pool->sceneObject().childCount(); ++i) {
                SceneObject& piece = pool->sceneObject().GetChild(i);
                if (piece.activeSelf())
                    out.emplace_back(&piece);
            }
        }
        return out;
    }

    /// Debris points: the root at (0, 0, 100), an active child at x 10 and an inactive one at x 50.
    Ref<Transform> MakeDebrisPoints() {
        auto root = SceneObject::Create("Debris Points");
        root->transform().SetPosition({0, 0, 100});
        auto rootTransform = Ref<Transform>(&root->transform());
        SceneObject::Create("Point", rootTransform)->transform().SetLocalPosition({10, 0, 0});
        auto off = SceneObject::Create("Off", rootTransform);
        // Shares the world z of 100 with the other two points, so a piece that ignored the
        // inactive state would show up at x 50.
        off->transform().SetLocalPosition({50, 0, 0});
        off->SetActive(false);
        return rootTransform;
    }

    // Built with the fixture, before the test body runs, so the pools exist by the time a manager
    // starts placing debris.
    Ref<ObjectPool> registry = MakeRegistry();
};

TEST_F(GameManagerTest, AFreshStoreStartsAtLevelZeroWithRowZeroCapacitiesNoCrewAndFortyPiecesOfDebris) {
    auto level = MakeLevel();
    PlaceLevel(level);
    int capacityEvents = 0;
    // Empty until the handler runs, which tells "never called" apart from "called and saw false".
    std::optional<bool> initialisedInHandler;
    // Both events fire during MakeManager, so a subscription made after it would miss them.
    GameManager::_OnHullCapacityChanged().Subscribe(Delegate<void()>::Keyed(1, [&] { ++capacityEvents; }));
    GameManager::_OnInitialised().Subscribe(
        Delegate<void()>::Keyed(2, [&] { initialisedInHandler = GameManager::_pIsInitialised(); }));
    auto points = MakeDebrisPoints();
    auto manager = MakeManager([&](GameManager& m) { m._debrisSpawnPointRoot = points; });

    EXPECT_TRUE(GameManager::_pIsInitialised());
    ASSERT_TRUE(initialisedInHandler.has_value());
    EXPECT_FALSE(*initialisedInHandler) << "the initialised event's handlers see the manager uninitialised";
    EXPECT_EQ(capacityEvents, 1);
    EXPECT_EQ(platform::Analytics::startCount(), 1);
    EXPECT_EQ(manager->_pCurrentLevel(), 0);
    // Level zero reads the first row of each table in MakeLevel: {10, 0} for the hull and {5, 0}
    // for carrying.
    EXPECT_EQ(manager->_pHullCapacity(), 10);
    EXPECT_EQ(manager->_pCarryCapacity(), 5);
    EXPECT_EQ(manager->GetCarryCapacity(), 5);
    EXPECT_EQ(manager->_pNumCrew(), 0);
    EXPECT_FALSE(manager->IsCrewAvailable());
    EXPECT_EQ(manager->_pGlobalSpeed(), 2.0f);
    EXPECT_EQ(GameManager::_pLevelData(), level);

    // The boat, with its zone off, and the player on its body at the spawn point.
    ASSERT_TRUE(manager->_pBoat());
    EXPECT_TRUE(manager->_pBoat()->sceneObject().scene());
    EXPECT_FALSE(manager->_pBoat()->_obstructionInteractable->sceneObject().activeSelf());
    auto player = GameManager::_pPlayer();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->transform().parent(), manager->_pBoat()->_pBoatMainTrans().Get());
    EXPECT_EQ(player->_pPosition(), manager->_pBoat()->_pPlayerSpawnPoint()->position());
    EXPECT_EQ(GameManager::GetPlayerBehaviour(), EBehaviour::WALK_BOAT);
    EXPECT_EQ(TestPlayer::woke, 1);
    // Both flags start as true in TestPlayer, so false proves that its wake ran and found the
    // manager neither initialised nor holding a player yet.
    EXPECT_FALSE(TestPlayer::managerInitialisedAtWake);
    EXPECT_FALSE(TestPlayer::managerPlayerSetAtWake);

    // Two clusters of twenty within 20 units of (±20, 0, 40).
    EXPECT_EQ(manager->_pDebrisPlaced(), 40);
    auto pieces = PiecesOut();
    ASSERT_EQ(pieces.size(), 40u);
    for (const auto& piece : pieces) {
        const Vector3 at = piece->transform().position();
        // The sign of x picks the cluster. With centres at -20 and 20 and a radius of 20 the two
        // circles only touch at x 0, so a piece can't be measured against the wrong centre.
        const Vector3 centre(at.x < 0 ? -20.0f : 20.0f, 0.0f, 40.0f);
        EXPECT_LE((at - centre).magnitude(), 20.0f + 1e-4f) << at.x << " " << at.z;
    }

    // The first timed piece on the first frame, at an active debris point.
    h.Step();
    EXPECT_EQ(manager->_pDebrisPlaced(), 41);
    int atPoints = 0;
    for (const auto& piece : PiecesOut()) {
        const Vector3 at = piece->transform().position();
        // The clusters reach z 60 at most (40 + 20), so a piece at z 100 must be the timed one.
        if (at.z == 100.0f) {
            ++atPoints;
            // The root at x 0 counts as a spawn point itself, next to its active child at x 10.
            EXPECT_TRUE(at.x == 0.0f || at.x == 10.0f) << at.x;
        }
    }
    EXPECT_EQ(atPoints, 1);
    EXPECT_EQ(h.log().Count(LogType::Error), 0u) << h.log().Dump();
}

TEST_F(GameManagerTest, WithoutALevelNothingIsCreatedAndNoDebrisEverSpawns) {
    PlaceLevel(MakeLevel());
    Facade::SetInt(GameManager::SK_LEVEL_INDEX, 1);  // past the one level
    // A saved crew of two must not lead to any crew here, since there is no level to supply a
    // template or a boat.
    Facade::SetInt(GameManager::SK_NUM_CREW, 2);
    int capacityEvents = 0;
    GameManager::_OnHullCapacityChanged().Subscribe(Delegate<void()>::Keyed(1, [&] { ++capacityEvents; }));
    auto manager = MakeManager([&](GameManager& m) { m._debrisSpawnPointRoot = MakeDebrisPoints(); });
    // Two seconds at 60 frames a second, long enough for two of the level's one-second debris
    // intervals.
    h.Step(120);

    EXPECT_TRUE(GameManager::_pIsInitialised());
    EXPECT_FALSE(GameManager::_pLevelData());
    EXPECT_FALSE(manager->_pBoat());
    EXPECT_FALSE(GameManager::_pPlayer());
    EXPECT_EQ(GameManager::GetPlayerBehaviour(), EBehaviour::NONE);
    EXPECT_EQ(manager->_pNumCrew(), 0);
    EXPECT_EQ(manager->_pDebrisPlaced(), 0);
    EXPECT_TRUE(PiecesOut().empty());
    EXPECT_EQ(capacityEvents, 0);
    // Without level data the getters answer zero, false or an empty reference instead of failing,
    // so callers may ask before a level exists.
    EXPECT_EQ(manager->_pHullCapacity(), 0);
    EXPECT_EQ(manager->_pGlobalSpeed(), 0.0f);
    EXPECT_EQ(manager->GetHullCapacityUpgradeCost(), 0.0);
    EXPECT_EQ(manager->GetNextCarryCapacity(), 0);
    EXPECT_FALSE(manager->IsHullCapacityMaxLevel());
    EXPECT_FALSE(manager->IsCrewCapacityReached());
    EXPECT_FALSE(manager->GetRandomFish());
}

// Saved counts and levels as an edited save may hold them.
struct SavedCase {
    const char* name;
    // An empty value leaves its key out of the store, so the case covers the default rather than a
    // saved zero.
    std::optional<int> hullLevel, carryLevel, crew;
    int hullCapacity, carryCapacity, crewCreated;
    bool warning;
};
// GoogleTest finds this overload by argument type and prints the case name in failures instead of
// the struct's raw bytes.
void PrintTo(const SavedCase& c, std::ostream* os) {
    *os << c.name;
}

class GameManagerSavedTest : public GameManagerTest, public ::testing::WithParamInterface<SavedCase> {};

TEST_P(GameManagerSavedTest, SavedLevelsAndCrewCountAreRestored) {
    const SavedCase& c = GetParam();
    if (c.hullLevel)
        Facade::SetInt(GameManager::SK_HULL_CAPACITY_INDEX, *c.hullLevel);
    if (c.carryLevel)
        Facade::SetInt(GameManager::SK_CARRY_CAPACITY_INDEX, *c.carryLevel);
    if (c.crew)
        Facade::SetInt(GameManager::SK_NUM_CREW, *c.crew);
    PlaceLevel(MakeLevel());
    auto manager = MakeManager();

    EXPECT_EQ(manager->_pHullCapacity(), c.hullCapacity);
    EXPECT_EQ(manager->_pCarryCapacity(), c.carryCapacity);
    EXPECT_EQ(manager->_pNumCrew(), c.crewCreated);
    for (const auto& member : manager->_pCrew()) {
        ASSERT_TRUE(member);
        // Restored crew hang under the boat's body, so they move with it, and all start on the one
        // crew spawn point.
        EXPECT_EQ(member->transform().parent(), manager->_pBoat()->_pBoatMainTrans().Get());
        EXPECT_EQ(member->_pPosition(), manager->_pBoat()->_pCrewSpawnPoint()->position());
    }
    // Compared with the expected flag, so an unwanted warning fails as well: -4 becomes no crew
    // silently, while 5000000 is cut to 64 with a warning.
    EXPECT_EQ(h.log().Contains(LogType::Warning, "saved crew count"), c.warning) << h.log().Dump();
    // The next rows never overflow past the top of the table.
    EXPECT_GE(manager->GetNextHullCapacity(), manager->_pHullCapacity());
    // With INT_MAX saved, adding one to the level would overflow an int; the answer must still be
    // at least the last row's 12.
    EXPECT_GE(manager->GetNextCarryCapacity(), manager->_pCarryCapacity());
    // A purchase at the top of the table must not lower the capacity: the case with saved hull
    // level 7 starts at 20 and has to stay there or above.
    manager->OnPurchaseHullCapacity();
    EXPECT_GE(manager->_pHullCapacity(), c.hullCapacity);
}

// Capacities follow MakeLevel's rows: hull level 1 gives 15 and carry level 2 gives 12, while
// levels past the end read the last rows, 20 and 12. Three crew come back although the level's
// _maxCrew is 2, so that limit doesn't trim a save; the bound of 64 does.
INSTANTIATE_TEST_SUITE_P(Cases, GameManagerSavedTest,
                         ::testing::Values(SavedCase{"Fresh", {}, {}, {}, 10, 5, 0, false},
                                           SavedCase{"CrewAboveTheLevelLimit", {}, {}, 3, 10, 5, 3, false},
                                           SavedCase{"CrewAtTheBound", {}, {}, 64, 10, 5, 64, false},
                                           SavedCase{"CrewAboveTheBound", {}, {}, 5000000, 10, 5, 64, true},
                                           SavedCase{"NegativeCrew", {}, {}, -4, 10, 5, 0, false},
                                           SavedCase{"PurchasedLevels", 1, 2, {}, 15, 12, 0, false},
                                           SavedCase{"NegativeLevelsReadAsZero", -3, -1, {}, 10, 5, 0, false},
                                           SavedCase{"LevelsPastTheTable", 7, INT_MAX, {}, 20, 12, 0, false}),
                         [](const ::testing::TestParamInfo<SavedCase>& caseInfo) {
                             // Becomes part of the test's name, so each case name has to be unique
                             // and made of letters, digits or underscores.
                             return std::string(caseInfo.param.name);
                         });

TEST_F(GameManagerTest, NegativeSavedLevelsAreWrittenBackAsZero) {
    Facade::SetInt(GameManager::SK_HULL_CAPACITY_INDEX, -3);
    Facade::SetInt(GameManager::SK_CARRY_CAPACITY_INDEX, -9);
    PlaceLevel(MakeLevel());
    auto manager = MakeManager();
    // Level -3 now counts as 0, so the next row is {15, 100}: capacity 15 for a cost of 100.
    EXPECT_EQ(manager->GetNextHullCapacity(), 15);
    EXPECT_EQ(manager->GetHullCapacityUpgradeCost(), 100.0);
    Facade::Save();
    // The fallback of 99 would show a missing key, which a fallback of 0 would hide.
    EXPECT_EQ(Facade::GetInt(GameManager::SK_HULL_CAPACITY_INDEX, 99), 0);
    EXPECT_EQ(Facade::GetInt(GameManager::SK_CARRY_CAPACITY_INDEX, 99), 0);
}

TEST_F(GameManagerTest, SaveWritesTheFourKeysAndADestroyedManagerWritesNothing) {
    Facade::SetInt(GameManager::SK_NUM_CREW, 2);
    Facade::SetInt(GameManager::SK_CARRY_CAPACITY_INDEX, 1);
    PlaceLevel(MakeLevel());
    auto manager = MakeManager();
    // Raises the hull level from 0 to 1, so the save below must write the current value and not
    // the one loaded at start.
    manager->OnPurchaseHullCapacity();
    Facade::Save();
    EXPECT_EQ(Facade::GetInt(GameManager::SK_LEVEL_INDEX, -1), 0);
    EXPECT_EQ(Facade::GetInt(GameManager::SK_HULL_CAPACITY_INDEX, -1), 1);
    EXPECT_EQ(Facade::GetInt(GameManager::SK_CARRY_CAPACITY_INDEX, -1), 1);
    EXPECT_EQ(Facade::GetInt(GameManager::SK_NUM_CREW, -1), 2);

    // Clears what the first save wrote, so a key found after the second save could only come from
    // a handler still subscribed.
    for (const auto key : {GameManager::SK_LEVEL_INDEX, GameManager::SK_HULL_CAPACITY_INDEX,
                           GameManager::SK_CARRY_CAPACITY_INDEX, GameManager::SK_NUM_CREW})
        Facade::DeleteKey(key);
    Destroy(Ref<Object>(&manager->sceneObject()));
    // The reference is checked after a frame has passed, which lets the destruction finish.
    h.Step();
    ASSERT_FALSE(manager);
    EXPECT_EQ(Facade::_pOnSave().handlerCount(), 0u) << "the save handler left with the manager";
    Facade::Save();
    EXPECT_FALSE(Facade::HasKey(GameManager::SK_LEVEL_INDEX));
    EXPECT_FALSE(Facade::HasKey(GameManager::SK_NUM_CREW));
    EXPECT_FALSE(GameManager::_pPlayer());
}

TEST_F(GameManagerTest, WaterSectionsScrollAndWrapToTheResetLine) {
    auto level = MakeLevel();
    // At 60 frames a second, 120 units a second move each section 2 units towards negative z per
    // step.
    level->_globalSpeed = 120.0f;  // 2 units a frame
    PlaceLevel(level);
    struct Case {
        float startZ, endZ;
    };
    // The wrap limit lies between the second and third case: -133 moves to -135 and wraps, while
    // -132.5 moves to -134.5 and stays.
    const Case cases[] = {
        {-134.0f, 270.0f}, {-133.0f, 270.0f}, {-132.5f, -134.5f}, {0.0f, -2.0f}, {270.0f, 268.0f}};
    std::vector<Ref<Transform>> sections;
    for (const Case& c : cases) {
        auto section = SceneObject::Create("Water");
        section->transform().SetPosition({5, -1, c.startZ});
        sections.emplace_back(&section->transform());
    }
    MakeManager([&](GameManager& m) { m._waterSections = sections; });
    h.Step();
    for (std::size_t i = 0; i < sections.size(); ++i) {
        SCOPED_TRACE(cases[i].startZ);
        EXPECT_NEAR(sections[i]->position().z, cases[i].endZ, 1e-3f);
        EXPECT_EQ(sections[i]->position().x, 5.0f);
        EXPECT_EQ(sections[i]->position().y, -1.0f);
    }
    // The first two sections start one unit apart yet both land on 270, so the distance past the
    // limit is dropped, not carried over.
    EXPECT_EQ(sections[0]->position().z, 270.0f) << "exactly the reset line";
}

TEST_F(GameManagerTest, TimedDebrisWaitsWhileThePlayerIsOffTheBoatButItsIntervalsRunOn) {
    PlaceLevel(MakeLevel());
    auto manager = MakeManager([&](GameManager& m) { m._debrisSpawnPointRoot = MakeDebrisPoints(); });
    h.Step();
    ASSERT_EQ(manager->_pDebrisPlaced(), 41);
    auto player = GameManager::_pPlayer();
    player->SwitchBehaviour(EBehaviour::SWIM);
    // Intervals last one second, so after the piece on frame 1 they end near frames 61, 121 and
    // 181. The first two pass during these steps and place nothing.
    h.Step(150);  // two and a half intervals
    EXPECT_EQ(manager->_pDebrisPlaced(), 41);
    player->SwitchBehaviour(EBehaviour::WALK_BOAT);
    // The interval drawn while swimming still runs: no piece at once.
    h.Step();
    EXPECT_EQ(manager->_pDebrisPlaced(), 41);
    // Reaches frame 212. The interval ending near 181 finds the player back on the boat and places
    // one piece; the following one would end near 241.
    h.Step(60);
    EXPECT_EQ(manager->_pDebrisPlaced(), 42);
}

TEST_F(GameManagerTest, ASpeedTweenDuringAnotherIsDroppedWithItsCompletion) {
    PlaceLevel(MakeLevel());
    auto manager = MakeManager();
    int first = 0, second = 0;
    manager->TweenGlobalSpeed(0.0f, 1.0f, Delegate<void()>::Keyed(1, [&] { ++first; }));
    h.Step(30);
    // Half of the one-second tween from 2 to 0 has run, so the speed must lie strictly between
    // them whatever the easing.
    const float halfway = manager->_pGlobalSpeed();
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 2.0f);
    // Had this request been accepted, it would have finished within 15 frames, so the 60 below
    // would show its speed of 9 or its callback.
    manager->TweenGlobalSpeed(9.0f, 0.25f, Delegate<void()>::Keyed(2, [&] { ++second; }));
    h.Step(60);
    EXPECT_EQ(manager->_pGlobalSpeed(), 0.0f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    // Once it completed, the next request runs; restoring goes back to the level's speed.
    manager->RestoreGlobalMaxSpeed(0.5f);
    // Half a second is 30 frames; the extra one leaves room for the tween to land exactly on 2.
    h.Step(31);
    EXPECT_EQ(manager->_pGlobalSpeed(), 2.0f);
}

}  // namespace
