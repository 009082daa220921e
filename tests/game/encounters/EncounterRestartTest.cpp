// Encounters over a restart: one run of the shipped game sells a full hull to a merchant, buys a
// hull level in the cabin and saves a survivor from a wreck, then quits through the save event;
// the store holds the coins, the hull level and the crew count, and a second run (a second
// process) over the same data folder starts with them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/economy/CurrencyController.h"
#include "game/economy/InventoryController.h"
#include "game/encounters/Merchant.h"
#include "game/encounters/SunkenBoat.h"
#include "game/overlays/ScreenOverlayCabin.h"
#include "game/world/CrewCharacter.h"
#include "game/world/GameManager.h"
#include "platform/content/AssetDatabase.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/scene/Scene.h"
#include "runtime/lifecycle/LoadHooks.h"
#include "runtime/startup/InitialisationFacade.h"
#include "tests/game/GameSceneSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TempFolder.h"

using namespace platform;
using kelmo::test::StartGameScene;
using EFishType = GameDefines::EFishType;

namespace {

constexpr int kFramesPerSecond = 60;

class RunCabin : public ScreenOverlayCabin {
    KELMO_OBJECT(RunCabin, ScreenOverlayCabin, "Tests.RunCabin")
public:
    using ScreenOverlayCabin::OnShowScreen;
};

/// A template in no scene, owned by the asset database.
Ref<SceneObject> MakeTemplate(const std::string& name) {
    auto detached = SceneObject::CreateDetached(name);
    Ref<SceneObject> ref(detached.get());
    AssetDatabase::Current().AdoptRuntimeAsset(std::move(detached));
    return ref;
}

TEST(EncounterRun, DISABLED_Phase) {
    const auto run = kelmo::test::CurrentTestPhase();
    ASSERT_TRUE(run);
    const std::string& phase = run->phase;
    EngineConfig config = kelmo::test::EngineHarness::DefaultConfig();
    config.dataDir = run->dir;
    kelmo::test::EngineHarness h(config);
    StartGameScene(h);
    auto manager = GameManager::Existing();
    const Ref<LevelData> level = GameManager::_pLevelData();
    ASSERT_TRUE(level);

    if (phase == "first") {
        ASSERT_EQ(CurrencyController::_pCoins(), 10);
        ASSERT_EQ(manager->_pNumCrew(), 0);
        // Nine tuna at 10 sold to a merchant.
        InventoryController::AddFish(EFishType::TUNA, 9);
        level->_merchant = MakeTemplate("Merchant")->AddComponent<Merchant>();
        manager->ForceMerchantForFtue();
        ASSERT_TRUE(RefCast<Merchant>(manager->_pCurrentEncounter()));
        manager->SellFish();
        h.Step(5 * kFramesPerSecond);
        EXPECT_EQ(InventoryController::GetNumFish(), 0);
        EXPECT_EQ(CurrencyController::_pCoins(), 100);
        EXPECT_FALSE(manager->_pCurrentEncounter()) << "the sale ended the encounter";

        // One hull level bought in the cabin.
        auto cabin = SceneObject::Create("Cabin")->AddComponent<RunCabin>();
        cabin->OnShowScreen();
        cabin->OnBtnPurchaseHullCapacity();
        EXPECT_EQ(CurrencyController::_pCoins(), 75);

        // A survivor saved from a wreck.
        auto wreckTemplate = MakeTemplate("Wreck");
        SceneObject::Create("Survivor", Ref<Transform>(&wreckTemplate->transform()))
            ->AddComponent<CrewCharacter>();
        level->_merchant = wreckTemplate->AddComponent<SunkenBoat>();
        manager->ForceMerchantForFtue();
        ASSERT_TRUE(RefCast<SunkenBoat>(manager->_pCurrentEncounter()));
        manager->SaveSurvivor();
        h.Step(kFramesPerSecond);
    } else {
        EXPECT_EQ(CurrencyController::_pCoins(), 75);
    }
    EXPECT_EQ(manager->_pHullCapacity(), 8);
    EXPECT_EQ(manager->_pNumCrew(), 1);
    h.Step();
    EXPECT_EQ(h.log().Count(LogType::Error), 0u) << h.log().Dump();
    h.engine().Quit();
}

int RunPhase(const std::string& dir, const std::string& phase) {
    return kelmo::test::RunTestPhase("EncounterRun.DISABLED_Phase", dir, phase);
}

TEST(EncounterRestart, CoinsFromASaleAHullLevelAndASavedSurvivorCarryOverToTheNextRun) {
    kelmo::test::TempFolder dir("kelmo-encounters-");
    ASSERT_EQ(RunPhase(dir.path(), "first"), 0);
    {
        SqlitePrefsStore store(dir.path());
        EXPECT_EQ(store.GetString("cc_c", "<none>"), "75");
        EXPECT_NE(store.GetString("cc_ch", "<none>"), "<none>");
        EXPECT_EQ(store.GetInt(GameManager::SK_HULL_CAPACITY_INDEX, -1), 1);
        EXPECT_EQ(store.GetInt(GameManager::SK_NUM_CREW, -1), 1);
    }
    ASSERT_EQ(RunPhase(dir.path(), "second"), 0);
}

}  // namespace
