// The game manager's encounter cycle, crew, capacities and camera.

#include <gtest/gtest.h>

#include <string>

#include "game/economy/InventoryController.h"
#include "game/encounters/SunkenBoat.h"
#include "game/tutorial/FtueController.h"
#include "game/world/GameManager.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEffect.h"
#include "tests/game/world/GameWorldTestTypes.h"

using namespace platform;
using kelmo::test::TestCrew;
using kelmo::test::TestEncounter;
using kelmo::test::TestMerchant;
using EBehaviour = GameDefines::EBehaviour;
using EStage = FtueController::EStage;

namespace {

// Steps per second of game time. The tests stop a few frames before or after a whole second to
// stay clear of the exact frame of a change.
constexpr int kFramesPerSecond = 60;

class GameManagerEncounterTest : public kelmo::test::GameWorldTest {
protected:
    /// A level whose random encounter is a test encounter and whose merchant a test merchant;
    /// encounters appear at z 30 and stop the world at z 20.
    Ref<GameManager> StartWithEncounters(EStage stage, std::vector<LevelData::MerchantData> odds = {}) {
        // The stage, the level tables and the two points are all set before the manager wakes,
        // because its first attempt follows in the very next step. With no odds given, the
        // merchant chance is 0.
        FtueController::_stage = stage;
        level = MakeLevel();
        level->_encounters = {{MakeTemplate<TestEncounter>("Island"), 1.0f}};
        level->_merchant = MakeTemplate<TestMerchant>("Merchant");
        level->_merchantData = std::move(odds);
        PlaceLevel(level);
        return MakeManager([](GameManager& m) {
            m._encounterSpawnPoint = {0, 0, 30};
            m._encounterEndPoint = {0, 0, 0};
        });
    }
    static bool ZoneOn(const Ref<GameManager>& m) {
        // The zone on the boat is an object that is switched on and off as a whole, so its active
        // flag tells whether the player can use it.
        return m->_pBoat()->_obstructionInteractable->sceneObject().activeSelf();
    }

    // Kept so that a test can change the tables while the manager is running.
    Ref<LevelData> level;
};

TEST_F(GameManagerEncounterTest, ARandomEncounterWaitsItsDelayApproachesStopsTheWorldAndEndsOnIgnore) {
    auto manager = StartWithEncounters(EStage::COMPLETE);
    h.Step();  // the first attempt comes at once
    auto encounter = manager->_pCurrentEncounter();
    ASSERT_TRUE(encounter);
    EXPECT_TRUE(RefCast<TestEncounter>(encounter));
    EXPECT_EQ(encounter->transform().position(), Vector3(0, 0, 30));
    EXPECT_FALSE(manager->_pHasReachedEncounter());

    // Delay (3, 3): it stands until 3 s after it was made.
    h.Step(3 * kFramesPerSecond - 5);
    EXPECT_EQ(encounter->transform().position(), Vector3(0, 0, 30));
    h.Step(10);
    EXPECT_LT(encounter->transform().position().z, 30.0f);
    // The value is the share of the way from the stopping point to the spawn point: z 25 gives (25
    // - 20) / (30 - 20) = 0.5. At z 10 the formula would give -1, which is clamped to 0.
    EXPECT_EQ(manager->GetNormalisedEncounterZPos(30.0f), 1.0f);
    EXPECT_EQ(manager->GetNormalisedEncounterZPos(25.0f), 0.5f);
    EXPECT_EQ(manager->GetNormalisedEncounterZPos(10.0f), 0.0f);

    // Ten units at speed 2, then a second of slowing down while it still moves.
    h.Step(5 * kFramesPerSecond);
    EXPECT_LE(encounter->transform().position().z, 20.0f);
    // Passing z 20 starts the slowdown but is not yet the arrival. The encounter counts as
    // reached, and the zone opens, when the world has come to rest.
    EXPECT_FALSE(manager->_pHasReachedEncounter());
    EXPECT_FALSE(ZoneOn(manager));
    h.Step(kFramesPerSecond + 1);
    EXPECT_TRUE(manager->_pHasReachedEncounter());
    EXPECT_TRUE(ZoneOn(manager));
    EXPECT_EQ(manager->_pGlobalSpeed(), 0.0f);

    // Reached: timed debris pauses, boarding does not restore the speed.
    const int placed = manager->_pDebrisPlaced();
    // A restore over one second would be finished within the two seconds stepped here, so a speed
    // of 0 shows that the call was refused and is not just slow.
    manager->RestoreGlobalMaxSpeed(1.0f);
    h.Step(2 * kFramesPerSecond);
    EXPECT_EQ(manager->_pDebrisPlaced(), placed);
    EXPECT_EQ(manager->_pGlobalSpeed(), 0.0f);

    // The player is made to use the zone so that the test can see the end of the encounter take it
    // away. Otherwise the player would hold on to a zone that is switched off.
    GameManager::_pPlayer()->SetInteractable(manager->_pBoat()->_obstructionInteractable);
    manager->OnIgnoreEncounter();
    EXPECT_EQ(TestEncounter::ended, 1);
    EXPECT_FALSE(manager->_pCurrentEncounter());
    EXPECT_FALSE(manager->_pHasReachedEncounter());
    EXPECT_FALSE(ZoneOn(manager));
    EXPECT_FALSE(GameManager::_pPlayer()->_pCurrentInteractable());
    h.Step(kFramesPerSecond + 1);
    EXPECT_EQ(manager->_pGlobalSpeed(), 2.0f);
    // The next attempt comes 5 s after the end.
    h.Step(4 * kFramesPerSecond - 5);
    EXPECT_FALSE(manager->_pCurrentEncounter());
    h.Step(10);
    EXPECT_TRUE(manager->_pCurrentEncounter());
}

// Which template an attempt takes, by tutorial stage and odds.
struct SpawnCase {
    const char* name;
    EStage stage;
    float chance;  // of the one odds row, which any fullness reaches
    bool spawns, merchant;
};
// Lets the test framework print the case by its name instead of its raw bytes.
void PrintTo(const SpawnCase& c, std::ostream* os) {
    *os << c.name;
}

class GameManagerSpawnTest : public GameManagerEncounterTest,
                             public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(GameManagerSpawnTest, TheAttemptTakesTheMerchantOrARandomEncounter) {
    const SpawnCase& c = GetParam();
    auto manager = StartWithEncounters(c.stage, {{0.0f, c.chance, 0.0f}});
    h.Step();
    auto encounter = manager->_pCurrentEncounter();
    if (!c.spawns) {
        // Twenty seconds leave time for several attempts at five-second intervals, so an empty
        // result is not just an attempt that has yet to come.
        h.Step(20 * kFramesPerSecond);
        EXPECT_FALSE(manager->_pCurrentEncounter());
        return;
    }
    ASSERT_TRUE(encounter);
    EXPECT_EQ(static_cast<bool>(RefCast<TestMerchant>(encounter)), c.merchant);
    // The merchant approaches at once; a random encounter waits its delay.
    EXPECT_EQ(encounter->transform().position().z < 30.0f, c.merchant);
}

// The first two stages spawn nothing although the chance is 1, and selling brings the merchant
// although it is 0, so the stage comes before the odds. Once the tutorial is complete the chance
// decides, and the values 0 and 1 make the random draw certain.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameManagerSpawnTest,
    ::testing::Values(SpawnCase{"GatheringNothing", EStage::GATHER_RESOURCES, 1.0f, false, false},
                      SpawnCase{"FishingNothing", EStage::FISH, 1.0f, false, false},
                      SpawnCase{"SellingAlwaysTheMerchant", EStage::SELL_FISH, 0.0f, true, true},
                      SpawnCase{"CompleteByTheOdds", EStage::COMPLETE, 1.0f, true, true},
                      SpawnCase{"CompleteAgainstTheOdds", EStage::COMPLETE, 0.0f, true, false}),
    [](const ::testing::TestParamInfo<SpawnCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(GameManagerEncounterTest, WhileSellingAnIgnoredMerchantComesBackOnTheNextAttempt) {
    auto manager = StartWithEncounters(EStage::SELL_FISH);
    h.Step();
    ASSERT_TRUE(RefCast<TestMerchant>(manager->_pCurrentEncounter()));
    manager->OnIgnoreEncounter();
    // Two frames more than the five seconds between attempts. The end count of 1 belongs to the
    // ignored merchant, so the one found here is a new one.
    h.Step(5 * kFramesPerSecond + 2);
    EXPECT_TRUE(RefCast<TestMerchant>(manager->_pCurrentEncounter()));
    EXPECT_EQ(TestMerchant::ended, 1);
}

TEST_F(GameManagerEncounterTest, TheMerchantChanceIsThatOfTheLastRowReachedInArrayOrder) {
    RunJob<InventoryController>("Inventory");
    // The fishing stage spawns nothing by itself, so no encounter interferes while the tables are
    // being exchanged.
    auto manager = StartWithEncounters(EStage::FISH);
    struct Case {
        const char* name;
        std::vector<LevelData::MerchantData> rows;
        int fish;
        bool zeroCapacity;
        float chance;
    };
    // At 6 of 10 fish the fullness is 0.6. It reaches the row at 0.5, misses the one at 0.8 and
    // reaches the one at 0.2. The last of these in array order gives 0.1, although the row at 0.5
    // is the closer match. Sorting the table would change the result.
    const std::vector<LevelData::MerchantData> example = {{0.5f, 0.3f, 0}, {0.8f, 0.9f, 0}, {0.2f, 0.1f, 0}};
    const Case cases[] = {
        {"the example at 60 %", example, 6, false, 0.1f},
        {"below every row", {{0.7f, 0.5f, 0}}, 6, false, 0.0f},
        {"no rows", {}, 6, false, 0.0f},
        {"full", example, 10, false, 0.1f},
        {"no fish, capacity 0: every row counts", example, 0, true, 0.1f},
        {"fish, capacity 0: every row counts", {{0.8f, 0.9f, 0}}, 3, true, 0.9f},
    };
    int held = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        level->_merchantData = c.rows;
        // With a single row the purchase below is already at the top of the table. It then raises
        // no level but reads the row again, which brings the new capacity into force.
        level->_hullCapacity = {{c.zeroCapacity ? 0 : 10, 0}};
        manager->OnPurchaseHullCapacity();  // sets the capacity again from the table
        // AddFish changes the stock by an amount, so the difference to the fish already held is
        // passed. Going from 10 fish to none passes -10.
        InventoryController::AddFish(GameDefines::EFishType::TUNA, c.fish - held);
        held = c.fish;
        EXPECT_FLOAT_EQ(manager->GetMerchantChance(), c.chance);
    }
}

TEST_F(GameManagerEncounterTest, SellingEndsTheEncounterWhenTheSaleCompletes) {
    auto manager = StartWithEncounters(EStage::SELL_FISH);
    // The merchant needs about five seconds for the ten units and one more for the slowdown, so it
    // has been reached by now.
    h.Step(7 * kFramesPerSecond);
    auto merchant = RefCast<TestMerchant>(manager->_pCurrentEncounter());
    ASSERT_TRUE(merchant);
    ASSERT_TRUE(manager->_pHasReachedEncounter());
    manager->SellFish();
    EXPECT_FALSE(ZoneOn(manager));
    // The test merchant keeps the callback instead of running a sale, which lets the test look at
    // the state in between and finish the sale itself. The zone is already closed by then, so the
    // player cannot start a second sale.
    ASSERT_TRUE(merchant->saleDone);
    EXPECT_TRUE(manager->_pCurrentEncounter()) << "the encounter lasts until the sale completes";
    merchant->saleDone();
    EXPECT_EQ(TestMerchant::ended, 1);
    EXPECT_FALSE(manager->_pCurrentEncounter());
}

TEST_F(GameManagerEncounterTest, SavingTheSurvivorAddsItToTheCrewAndJumpingSendsThePlayer) {
    // In the fishing stage the manager makes no encounters of its own, so each one in this test
    // comes from a forced call.
    FtueController::_stage = EStage::FISH;
    PlaceLevel(MakeLevel());
    auto manager = MakeManager();
    // The tutorial's merchant arrives only while no encounter exists.
    level = GameManager::_pLevelData();
    // The template is looked up when the merchant is forced, so it can still be exchanged after
    // the manager has started. The test uses this again below to bring in a wreck.
    level->_merchant = MakeTemplate<TestMerchant>("Merchant");
    manager->ForceMerchantForFtue();
    auto forced = manager->_pCurrentEncounter();
    ASSERT_TRUE(RefCast<TestMerchant>(forced));
    // A second call must leave the current encounter alone. Replacing it would drop an encounter
    // the player may already be dealing with.
    manager->ForceMerchantForFtue();
    EXPECT_EQ(manager->_pCurrentEncounter(), forced);
    manager->JumpToEncounter();
    EXPECT_EQ(GameManager::GetPlayerBehaviour(), EBehaviour::JUMP_TO_ENCOUNTER);
    manager->SaveSurvivor();  // not a sunken boat: nothing
    EXPECT_EQ(manager->_pCurrentEncounter(), forced);
    // Finishing the gathering ends the encounter whatever its kind, here a merchant, and makes
    // room for the next forced one.
    manager->OnFinishGatheringResourcesFromEncounter();
    EXPECT_FALSE(manager->_pCurrentEncounter());
    h.Step();

    auto wreckTemplate = MakeTemplate<SunkenBoat>("Wreck");
    level->_merchant = wreckTemplate;
    manager->ForceMerchantForFtue();
    auto wreck = RefCast<SunkenBoat>(manager->_pCurrentEncounter());
    ASSERT_TRUE(wreck);
    auto survivor =
        SceneObject::Create("Survivor", Ref<Transform>(&wreck->transform()))->AddComponent<TestCrew>();
    // The survivor is attached to the spawned wreck and not to its template, so this one instance
    // has somebody to save.
    wreck->_survivor = survivor;
    EXPECT_FALSE(manager->IsCrewCapacityReached());
    manager->SaveSurvivor();
    // Asserted before the first crew entry is read, since an empty crew has none. Saving the
    // survivor also ends the encounter, as checked last.
    ASSERT_EQ(manager->_pNumCrew(), 1);
    EXPECT_EQ(manager->_pCrew()[0], Ref<CharacterBase>(survivor));
    EXPECT_EQ(survivor->_pBehaviour(), EBehaviour::RETURN_TO_BOAT);
    EXPECT_FALSE(manager->_pCurrentEncounter());
}

TEST_F(GameManagerEncounterTest, AssignCrewTakesTheFirstIdleMemberAndPlaysTheDevicesEffectOncePerDevice) {
    // The crew count is stored before the manager is made, because the manager creates the saved
    // crew when it starts. Two members also fill the crew capacity.
    VeskaEngine::SaveData::SaveDataFacade::SetInt(GameManager::SK_NUM_CREW, 2);
    PlaceLevel(MakeLevel());
    auto manager = MakeManager();
    ASSERT_EQ(manager->_pNumCrew(), 2);
    EXPECT_TRUE(manager->IsCrewCapacityReached());
    auto device = SceneObject::Create("Rod")->AddComponent<InteractableBase>();
    auto effect = SceneObject::Create("Rod Effect")->AddComponent<ParticleEffect>();
    device->_pfx = effect;

    manager->AssignCrew();  // the player uses nothing: nothing happens
    EXPECT_EQ(effect->playCount(), 0);
    // AssignCrew takes no device. It works with whatever the player is using at that moment, so
    // this call chooses the target.
    GameManager::_pPlayer()->SetInteractable(device);
    const auto first = RefCast<TestCrew>(manager->_pCrew()[0]);
    const auto second = RefCast<TestCrew>(manager->_pCrew()[1]);
    // A device that has its worker takes no second one: that member would never be released.
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        manager->AssignCrew();
        // The counts stay at 1 through all three rounds: the first assigns the worker and plays
        // the effect, and the later two change nothing. The second member stays free, so crew is
        // still available.
        EXPECT_EQ(effect->playCount(), 1);
        EXPECT_EQ(first->startedWork, 1);
        EXPECT_EQ(second->startedWork, 0);
        EXPECT_EQ(first->_pCurrentInteractable(), Ref<InteractableBase>(device));
        EXPECT_FALSE(second->_pCurrentInteractable());
        EXPECT_TRUE(manager->IsCrewAvailable());
        EXPECT_TRUE(manager->IsCrewAssigned(device));
    }
    // Another device gets the free member.
    auto net = SceneObject::Create("Net")->AddComponent<InteractableBase>();
    GameManager::_pPlayer()->SetInteractable(net);
    manager->AssignCrew();
    EXPECT_EQ(second->startedWork, 1);
    EXPECT_EQ(second->_pCurrentInteractable(), net);
    EXPECT_FALSE(manager->IsCrewAvailable());
    // Both members are busy by now, and an empty reference still matches neither of them.
    EXPECT_FALSE(manager->IsCrewAssigned(Ref<InteractableBase>()));
}

TEST_F(GameManagerEncounterTest, PurchasesRaiseTheHullCapacityAndItsEventUpToTheTopRow) {
    RunJob<InventoryController>("Inventory");
    PlaceLevel(MakeLevel());
    auto manager = MakeManager();
    int events = 0;
    GameManager::_OnHullCapacityChanged().Subscribe(Delegate<void()>::Keyed(1, [&] { ++events; }));
    // The next capacity and its cost describe the row that a purchase would reach. The hull starts
    // one row below 15, and two purchases lead to 20, the top, where the next capacity is simply
    // the current one.
    EXPECT_EQ(manager->GetNextHullCapacity(), 15);
    EXPECT_EQ(manager->GetHullCapacityUpgradeCost(), 100.0);
    manager->OnPurchaseHullCapacity();
    EXPECT_EQ(events, 1);
    EXPECT_EQ(manager->_pHullCapacity(), 15);
    EXPECT_FALSE(manager->IsHullCapacityMaxLevel());
    manager->OnPurchaseHullCapacity();
    EXPECT_EQ(manager->_pHullCapacity(), 20);
    EXPECT_TRUE(manager->IsHullCapacityMaxLevel());
    EXPECT_EQ(manager->GetNextHullCapacity(), 20);

    manager->OnPurchaseCarryCapacity();
    // The event count still stands at the two hull purchases, so listeners such as the hull sign
    // are not called for a carry upgrade.
    EXPECT_EQ(events, 2) << "the carry capacity raises no event";
    EXPECT_EQ(manager->_pCarryCapacity(), 8);
    EXPECT_EQ(manager->GetCarryCapacityUpgradeCost(), 150.0);
    EXPECT_FALSE(manager->IsCarryCapacityMaxLevel());

    // With 19 of 20 fish the hull is not full, yet the peek already answers true. The two answers
    // differ exactly in this last free place, and one more fish fills it.
    InventoryController::AddFish(GameDefines::EFishType::TUNA, 19);
    EXPECT_FALSE(manager->IsHullFull());
    EXPECT_TRUE(manager->PeekHullCapacityReached());
    InventoryController::AddFish(GameDefines::EFishType::TUNA, 1);
    EXPECT_TRUE(manager->IsHullFull());
}

TEST_F(GameManagerEncounterTest, CamerasTakePriorityAndAShakeRunsOnUnscaledTimeOnce) {
    auto main = SceneObject::Create("Main Camera");
    main->SetTag("Main");
    main->AddComponent<Camera>();
    main->AddComponent<CameraDirector>();
    auto follow = SceneObject::Create("Follow")->AddComponent<VirtualCamera>();
    auto noise =
        follow->sceneObject().AddComponent<CameraNoise>([](CameraNoise& n) { n.SetAmplitudeGain(0.0f); });
    auto device = SceneObject::Create("Device Camera")->AddComponent<VirtualCamera>();

    // An unusual priority shows that the early call leaves the camera untouched. Any value written
    // by SetCamera would replace the 5.
    follow->SetPriority(5);
    GameManager::SetCamera(follow);  // no manager yet: ignored
    EXPECT_EQ(follow->priority(), 5);
    PlaceLevel(MakeLevel());
    MakeManager([&](GameManager& m) { m._followCamera = follow; });
    GameManager::ResetCamera();
    EXPECT_EQ(follow->priority(), 1);
    // Taking over sets the new camera to 1 and the previous one to 0, so a single camera leads at
    // a time. An empty camera is ignored and the device camera keeps the lead until the reset.
    GameManager::SetCamera(device);
    EXPECT_EQ(follow->priority(), 0);
    EXPECT_EQ(device->priority(), 1);
    GameManager::SetCamera({});
    EXPECT_EQ(device->priority(), 1);
    GameManager::ResetCamera();
    EXPECT_EQ(device->priority(), 0);
    EXPECT_EQ(follow->priority(), 1);
    h.Step();

    // With the time scale at 0 a timer on scaled time would stand still, and the shake would last
    // as long as the pause.
    Time::SetTimeScale(0.0f);
    GameManager::ShakeCamera(2.0f, 0.5f, 3.0f);
    EXPECT_EQ(noise->amplitudeGain(), 2.0f);
    EXPECT_EQ(noise->frequencyGain(), 3.0f);
    GameManager::ShakeCamera(7.0f, 5.0f, 9.0f);
    EXPECT_EQ(noise->amplitudeGain(), 2.0f) << "a shake during a shake is ignored";
    // After 25 frames, about 0.42 s, the shake of 0.5 s is still on, and after 35 it has ended.
    // Had the second call been accepted, its five seconds would still be running.
    h.Step(25);
    EXPECT_EQ(noise->amplitudeGain(), 2.0f);
    h.Step(10);
    EXPECT_EQ(noise->amplitudeGain(), 0.0f);
    // Ending a shake clears the amplitude alone. The frequency keeps its last value, which has no
    // effect while the amplitude is 0.
    EXPECT_EQ(noise->frequencyGain(), 3.0f);
    GameManager::ShakeCamera(1.0f, 0.1f, 1.0f);
    EXPECT_EQ(noise->amplitudeGain(), 1.0f) << "a new shake once the last has ended";
}

}  // namespace
