// The tutorial's stage over a restart: a first run of the shipped game (with a tutorial and a
// rod upgrade of its own placed on top) gathers and banks one piece, which saves the rod stage;
// a second run (a second process) over the same data folder resumes at the rod.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/tutorial/FtueController.h"
#include "game/world/BoatUpgrade.h"
#include "game/world/DebrisStack.h"
#include "game/world/GameManager.h"
#include "game/world/Resource.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "tests/game/GameSceneSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TempFolder.h"

using namespace platform;
using EStage = FtueController::EStage;
using EBehaviour = GameDefines::EBehaviour;

namespace {

constexpr int kFramesPerSecond = 60;

TEST(FtueRun, DISABLED_Phase) {
    const auto run = kelmo::test::CurrentTestPhase();
    ASSERT_TRUE(run);
    const std::string& phase = run->phase;
    EngineConfig config = kelmo::test::EngineHarness::DefaultConfig();
    config.dataDir = run->dir;
    kelmo::test::EngineHarness h(config);
    kelmo::test::StartGameScene(h);
    SceneObject::Create("Rod")->AddComponent<BoatUpgrade>([](BoatUpgrade& u) {
        u._id = "BT_1_ROD_1";
        u._resourceRequirements._resources = {{GameDefines::EResourceType::WOOD, 20}};
    });
    auto arrowParent = SceneObject::Create("Ftue");
    auto arrow = SceneObject::Create("Arrow", Ref<Transform>(&arrowParent->transform()));
    SceneObject::Create("Tutorial")->AddComponent<FtueController>([&](FtueController& f) {
        f._arrow = Ref<Transform>(&arrow->transform());
    });
    h.Step();

    if (phase == "first") {
        ASSERT_EQ(FtueController::_pStage(), EStage::GATHER_RESOURCES);
        const Ref<CharacterBase> player = GameManager::_pPlayer();
        Ref<DebrisStack> stack = DebrisStack::_pInstance();
        if (!stack)
            stack = SceneObject::Create("Debris Stack", Ref<Transform>(&player->transform()))
                        ->AddComponent<DebrisStack>();
        player->SwitchBehaviour(EBehaviour::DIVE);
        h.Step();
        player->SwitchBehaviour(EBehaviour::SWIM);
        auto piece = GameManager::_pLevelData()->GetResourceFromPool(GameDefines::EResourceType::WOOD,
                                                                     Vector3(0, 0, 10));
        ASSERT_TRUE(piece);
        stack->AddDebrisToStack(piece->FindComponent<Resource>());
        h.Step();
        player->SwitchBehaviour(EBehaviour::BOARD);
        h.Step(3 * kFramesPerSecond);
        EXPECT_EQ(FtueController::_pStage(), EStage::UNLOCK_ROD);
    } else {
        EXPECT_EQ(FtueController::_pStage(), EStage::UNLOCK_ROD);
        EXPECT_TRUE(arrow->activeSelf());
        EXPECT_EQ(arrow->transform().localPosition(), Vector3(-5.5f, 4.3f, -5.5f));
    }
    EXPECT_EQ(h.log().Count(LogType::Error), 0u) << h.log().Dump();
    h.engine().Quit();
}

TEST(FtueRestart, TheStageSavedByTheFirstRunIsWhereTheSecondResumes) {
    kelmo::test::TempFolder dir("kelmo-ftue-");
    ASSERT_EQ(kelmo::test::RunTestPhase("FtueRun.DISABLED_Phase", dir.path(), "first"), 0);
    {
        SqlitePrefsStore store(dir.path());
        EXPECT_EQ(store.GetInt("fc_s", -1), 1);
    }
    ASSERT_EQ(kelmo::test::RunTestPhase("FtueRun.DISABLED_Phase", dir.path(), "second"), 0);
}

}  // namespace
