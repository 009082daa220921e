// The tutorial's stage over a restart: a first run of the shipped game, with its own tutorial and
// rod upgrade, gathers and banks one piece, which saves the rod stage a second after the banking;
// a second run (a second process) over the same data folder resumes at the rod.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/tutorial/FtueController.h"
#include "game/world/DebrisStack.h"
#include "game/world/GameManager.h"
#include "game/world/Resource.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/scene/Scene.h"
#include "tests/game/GameSceneSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TempFolder.h"

using namespace platform;
using EStage = FtueController::EStage;
using EBehaviour = GameDefines::EBehaviour;

namespace {

constexpr int kFramesPerSecond = 60;

// Google Test skips names starting with DISABLED_ in an ordinary run, so this body does its work
// only when the restart test below launches it by name in a child process. The phase name and data
// folder arrive through CurrentTestPhase; without them the test fails at once.
TEST(FtueRun, DISABLED_Phase) {
    const auto run = kelmo::test::CurrentTestPhase();
    ASSERT_TRUE(run);
    const std::string& phase = run->phase;
    EngineConfig config = kelmo::test::EngineHarness::DefaultConfig();
    // Both phases get the same folder, so whatever the first process saved is what the second one
    // loads.
    config.dataDir = run->dir;
    kelmo::test::EngineHarness h(config);
    kelmo::test::StartGameScene(h);
    const auto tutorials = Scenes::FindAll<FtueController>(true);
    ASSERT_EQ(tutorials.size(), 1u);
    ASSERT_TRUE(tutorials[0]->_arrow);
    const Ref<SceneObject> arrow(&tutorials[0]->_arrow->sceneObject());
    h.Step();

    if (phase == "first") {
        ASSERT_EQ(FtueController::_pStage(), EStage::GATHER_RESOURCES);
        const Ref<CharacterBase> player = GameManager::_pPlayer();
        const Ref<DebrisStack> stack = DebrisStack::_pInstance();
        ASSERT_TRUE(stack);
        player->SwitchBehaviour(EBehaviour::DIVE);
        h.Step();
        player->SwitchBehaviour(EBehaviour::SWIM);
        auto piece = GameManager::_pLevelData()->GetResourceFromPool(GameDefines::EResourceType::WOOD,
                                                                     Vector3(0, 0, 10));
        ASSERT_TRUE(piece);
        stack->AddDebrisToStack(piece->FindComponent<Resource>());
        h.Step();
        player->SwitchBehaviour(EBehaviour::BOARD);
        // Half a second empties the stack but leaves the stage alone, which shows that the stage
        // waits for the delay and not for the stack to empty. The 62 frames that follow take it
        // past the full second.
        h.Step(kFramesPerSecond / 2);  // the banking
        EXPECT_EQ(DebrisStack::NumItemsInStack(), 0);
        EXPECT_EQ(FtueController::_pStage(), EStage::GATHER_RESOURCES);
        h.Step(kFramesPerSecond + 2);
        EXPECT_EQ(FtueController::_pStage(), EStage::UNLOCK_ROD) << "a second after the banking";
        // The default of -1 keeps a missing key from passing as a saved stage.
        EXPECT_EQ(Prefs::GetInt("fc_s", -1), 1);
    } else {
        // Nothing is gathered in this phase, so a stage past GATHER_RESOURCES can only come from
        // the saved data.
        EXPECT_EQ(FtueController::_pStage(), EStage::UNLOCK_ROD);
        EXPECT_TRUE(arrow->activeSelf());
        EXPECT_EQ(arrow->transform().localPosition(), Vector3(-5.5f, 4.3f, -5.5f));
    }
    EXPECT_EQ(h.log().Count(LogType::Error), 0u) << h.log().Dump();
    h.engine().Quit();
}

TEST(FtueRestart, TheStageSavedByTheFirstRunIsWhereTheSecondResumes) {
    kelmo::test::TempFolder dir("kelmo-ftue-");
    // An assertion, since the second run proves nothing if the first one failed.
    ASSERT_EQ(kelmo::test::RunTestPhase("FtueRun.DISABLED_Phase", dir.path(), "first"), 0);
    {
        // The store lives in its own block so that it is destroyed before the second process opens
        // the same folder. Reading it from this process shows that the stage reached the disk.
        SqlitePrefsStore store(dir.path());
        EXPECT_EQ(store.GetInt("fc_s", -1), 1);
    }
    ASSERT_EQ(kelmo::test::RunTestPhase("FtueRun.DISABLED_Phase", dir.path(), "second"), 0);
}

}  // namespace
