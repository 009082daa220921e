// The autoplay bot on the shipped content in one engine: it plays only through touches on the game
// screen's stick, and its gathering round dives, swims into debris and banks it, with the stack
// checked against the carry capacity on every frame.

#include <gtest/gtest.h>

#include <string>

#include "app/BotHands.h"
#include "app/BotSteps.h"
#include "app/Narration.h"
#include "app/SessionScript.h"
#include "game/economy/InventoryController.h"
#include "game/world/DebrisStack.h"
#include "game/world/GameManager.h"
#include "game/world/Player.h"
#include "platform/device/Screen.h"
#include "platform/scene/Scene.h"
#include "runtime/lifecycle/LoadHooks.h"
#include "tests/support/EngineHarness.h"

using namespace platform;
using EBehaviour = GameDefines::EBehaviour;

namespace {

TEST(AutoplayBot, TouchesTheGameScreensStickToDiveGatherBoardAndBank) {
    kelmo::test::EngineHarness h;
    Screen::SetResolution(1080, 1920);
    VeskaEngine::RegisterLoadHooks(h.engine());
    h.engine().Boot();
    kelmo::app::SessionNarrator narrator;
    narrator.Attach();
    kelmo::app::BotHands hands(h.engine().inputDriver());
    kelmo::app::BotSteps steps;
    kelmo::app::SessionScript script(hands);
    script.AddSteps(steps);
    Scenes::LoadScene("Boot");

    int mostCarried = 0;
    int capacity = 0;
    bool swamWithTheWorldStopped = false;
    std::vector<EBehaviour> behaviours;
    using kelmo::app::SessionScript;
    // Three things end the loop: the frame limit, a script that stops running, or the gathering
    // steps being done. Only the last passes the assertion below.
    for (int frame = 0; frame < 9000 && steps.running() && steps.stepsDone() < SessionScript::kGatheringSteps;
         ++frame) {
        // The order within a frame matters: the bot touches first, the engine then steps with that
        // input, and the narrator polls the result.
        steps.Tick();
        h.Step();
        narrator.Poll();
        const EBehaviour b = GameManager::GetPlayerBehaviour();
        // Records changes only: many frames of WALK_BOAT give one entry, yet WALK_BOAT after BOARD
        // is added again, because only the last entry is compared.
        if (behaviours.empty() || behaviours.back() != b)
            behaviours.push_back(b);
        if (b == EBehaviour::SWIM && GameManager::Existing()->_pGlobalSpeed() == 0.0f)
            swamWithTheWorldStopped = true;
        if (const Ref<GameManager> manager = GameManager::Existing()) {
            capacity = manager->_pCarryCapacity();
            // Keeping the peak lets one comparison after the loop cover the stack size of every
            // sampled frame.
            mostCarried = std::max(mostCarried, static_cast<int>(DebrisStack::_pDebrisObjs().size()));
        }
    }
    // Stops the test here, since the checks below make sense only for a completed round.
    ASSERT_EQ(steps.stepsDone(), SessionScript::kGatheringSteps) << steps.Summary() << "\n" << h.log().Dump();

    EXPECT_EQ(behaviours,
              (std::vector<EBehaviour>{EBehaviour::NONE, EBehaviour::WALK_BOAT, EBehaviour::DIVE,
                                       EBehaviour::SWIM, EBehaviour::BOARD, EBehaviour::WALK_BOAT}));
    // Must be fatal, because the next line dereferences the value.
    ASSERT_TRUE(narrator.lastDiveDialSeconds());
    EXPECT_NEAR(*narrator.lastDiveDialSeconds(), 1.0, 0.1);
    EXPECT_TRUE(swamWithTheWorldStopped);
    EXPECT_GT(mostCarried, 0);
    EXPECT_LE(mostCarried, capacity);
    // Sums over all resource types, so 3 of one and 2 of another count as 5. It can equal the peak
    // only if the inventory started empty and nothing was lost on the way.
    int banked = 0;
    for (const auto& entry : InventoryController::_pInventory()->_resources)
        banked += entry._amount;
    EXPECT_EQ(banked, mostCarried) << "every carried piece reaches the inventory";
    EXPECT_EQ(h.log().Count(LogType::Error), 0u) << h.log().Dump();
    EXPECT_EQ(h.log().Count(LogType::Exception), 0u) << h.log().Dump();
}

TEST(AutoplayBot, AStepThatOutrunsItsBudgetStopsTheScript) {
    kelmo::test::EngineHarness h;
    kelmo::app::BotSteps steps;
    int acted = 0;
    steps.Add({.goal = "at once", .act = {}, .done = [] { return true; }, .frameBudget = 1, .begin = {}});
    steps.Add({.goal = "never",
               .act = [&] { ++acted; },
               .done = [] { return false; },
               .frameBudget = 3,
               .begin = {}});
    // Would complete at once if reached, so a script that ran on past the failed step would report
    // 2 steps done instead of 1.
    steps.Add({.goal = "not reached", .act = {}, .done = [] { return true; }, .frameBudget = 1, .begin = {}});
    // Ten ticks exceed all three budgets together (1 + 3 + 1), so a count of 3 also shows that the
    // stopped step is no longer acted on.
    for (int frame = 0; frame < 10; ++frame)
        steps.Tick();
    EXPECT_EQ(steps.state(), kelmo::app::BotSteps::State::OutOfBudget);
    EXPECT_EQ(acted, 3);
    EXPECT_EQ(steps.stepsDone(), 1u);
    // The summary numbers steps from 1, so the step that failed is 2 while the count of completed
    // steps stays 1.
    EXPECT_EQ(steps.Summary(), "stopped at step 2 of 3 ('never'): out of its 3 frames");
}

}  // namespace
