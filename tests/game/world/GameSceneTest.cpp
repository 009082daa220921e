// The shipped game scene over the shipped boot scene, and the manager's saved state over a
// restart: one run over a store holding a crew count buys a hull level and quits through the
// save event; the store then holds the four keys, and a second run (a second process) over the
// same data folder starts with that level and that crew.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/world/Boat.h"
#include "game/world/GameManager.h"
#include "game/world/LevelData.h"
#include "platform/camera/VirtualCamera.h"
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

namespace {

TEST(GameScene, TheManagerStartsTheLevelWithItsBoatPlayerCamerasAndScrollingSea) {
    kelmo::test::EngineHarness h;
    StartGameScene(h);
    auto manager = GameManager::Existing();
    ASSERT_TRUE(GameManager::_pLevelData());
    EXPECT_EQ(GameManager::_pLevelData()->name(), "Level1");
    EXPECT_EQ(manager->_pHullCapacity(), 5);
    EXPECT_EQ(manager->_pCarryCapacity(), 3);
    EXPECT_EQ(manager->_pNumCrew(), 0);
    EXPECT_EQ(manager->_pGlobalSpeed(), 5.0f);
    ASSERT_TRUE(manager->_pBoat());
    auto player = GameManager::_pPlayer();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->transform().parent(), manager->_pBoat()->_pBoatMainTrans().Get());
    EXPECT_FALSE(manager->_pBoat()->_obstructionInteractable->sceneObject().activeSelf());
    ASSERT_TRUE(manager->_followCamera);
    EXPECT_EQ(manager->_followCamera->followTarget(), Ref<Transform>(&player->transform()));
    ASSERT_EQ(manager->_waterSections.size(), 3u);
    const float before = manager->_waterSections[1]->position().z;
    h.Step(60);
    EXPECT_NEAR(manager->_waterSections[1]->position().z, before - 5.0f, 0.1f);
    EXPECT_EQ(h.log().Count(LogType::Error), 0u) << h.log().Dump();
    EXPECT_EQ(h.log().Count(LogType::Exception), 0u) << h.log().Dump();
}

// One run in a child process of the restart test, over $KELMO_TEST_RUN_DIR; $KELMO_TEST_RUN_PHASE
// says which.
TEST(GameManagerRun, DISABLED_Phase) {
    const auto run = kelmo::test::CurrentTestPhase();
    ASSERT_TRUE(run);
    const std::string& phase = run->phase;
    EngineConfig config = kelmo::test::EngineHarness::DefaultConfig();
    config.dataDir = run->dir;
    kelmo::test::EngineHarness h(config);
    StartGameScene(h);
    auto manager = GameManager::Existing();
    ASSERT_EQ(manager->_pNumCrew(), 2);
    for (const auto& member : manager->_pCrew()) {
        ASSERT_TRUE(member);
        EXPECT_EQ(member->transform().parent(), manager->_pBoat()->_pBoatMainTrans().Get());
    }
    if (phase == "first") {
        EXPECT_EQ(manager->_pHullCapacity(), 5);
        manager->OnPurchaseHullCapacity();
    }
    EXPECT_EQ(manager->_pHullCapacity(), 8);
    EXPECT_EQ(manager->_pHullCapacityLevel(), 1);
    h.Step();
    EXPECT_EQ(h.log().Count(LogType::Error), 0u) << h.log().Dump();
    h.engine().Quit();
}

int RunPhase(const std::string& dir, const std::string& phase) {
    return kelmo::test::RunTestPhase("GameManagerRun.DISABLED_Phase", dir, phase);
}

TEST(GameManagerRestart, TheLevelsAndCrewOneRunSavesTheNextRunRestores) {
    kelmo::test::TempFolder dir("kelmo-game-manager-");
    {
        SqlitePrefsStore store(dir.path());
        store.SetInt(GameManager::SK_NUM_CREW, 2);
        store.Save();
    }
    ASSERT_EQ(RunPhase(dir.path(), "first"), 0);
    {
        SqlitePrefsStore store(dir.path());
        EXPECT_EQ(store.GetInt(GameManager::SK_LEVEL_INDEX, -1), 0);
        EXPECT_EQ(store.GetInt(GameManager::SK_HULL_CAPACITY_INDEX, -1), 1);
        EXPECT_EQ(store.GetInt(GameManager::SK_CARRY_CAPACITY_INDEX, -1), 0);
        EXPECT_EQ(store.GetInt(GameManager::SK_NUM_CREW, -1), 2);
    }
    ASSERT_EQ(RunPhase(dir.path(), "second"), 0);
    SqlitePrefsStore store(dir.path());
    EXPECT_EQ(store.GetInt(GameManager::SK_HULL_CAPACITY_INDEX, -1), 1);
    EXPECT_EQ(store.GetInt(GameManager::SK_NUM_CREW, -1), 2);
    EXPECT_FALSE(store.movedAsidePath());
}

}  // namespace
