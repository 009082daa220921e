// The economy over a restart: one run of the boot scene changes the inventory and the balances
// and quits through the save event; the store then holds the six keys with their digests, and a
// second run over the same data folder (a second process) loads the same state.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/economy/CurrencyController.h"
#include "game/economy/InventoryController.h"
#include "game/economy/ObjectPool.h"
#include "platform/crypto/Digest.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/reflect/RecordJson.h"
#include "platform/scene/Scene.h"
#include "runtime/lifecycle/LoadHooks.h"
#include "runtime/startup/InitialisationFacade.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TempFolder.h"

using namespace platform;
using EFishType = GameDefines::EFishType;
using EResourceType = GameDefines::EResourceType;

namespace {

constexpr const char* kInventoryText = R"({"_resources":[{"_type":0,"_amount":3},{"_type":1,"_amount":1}],)"
                                       R"("_fish":[{"_type":1,"_amount":2},{"_type":0,"_amount":0}]})";

// One run of the program's boot scene over the folder in $KELMO_TEST_RUN_DIR, in a child process
// of the restart test; $KELMO_TEST_RUN_PHASE says which.
TEST(EconomyRun, DISABLED_Phase) {
    const auto run = kelmo::test::CurrentTestPhase();
    ASSERT_TRUE(run);
    const std::string& phase = run->phase;
    EngineConfig config = kelmo::test::EngineHarness::DefaultConfig();
    config.dataDir = run->dir;
    kelmo::test::EngineHarness h(config);
    VeskaEngine::RegisterLoadHooks(h.engine());
    h.engine().Boot();
    Scenes::LoadScene("Boot");
    auto startUpFinished = [] {
        using Facade = VeskaMonoSingleton<InitialisationFacade>;
        return Facade::_pExists() && Facade::_pInstance()->_pHasFinished();
    };
    h.Step(2);  // the scene loads at the end of the first frame, its jobs start in the next
    for (int frame = 0; frame < 120 && !startUpFinished(); ++frame)
        h.Step();
    ASSERT_TRUE(startUpFinished());
    ASSERT_TRUE(ObjectPool::_pInstance());
    ASSERT_NE(InventoryController::_pInventory(), nullptr);

    if (phase == "first") {
        EXPECT_EQ(ToJson(*InventoryController::_pInventory()), R"({"_resources":[],"_fish":[]})");
        EXPECT_EQ(CurrencyController::_pCoins(), 10);
        EXPECT_EQ(CurrencyController::_pGems(), 0);
        InventoryController::AddInventory(EResourceType::WOOD, 3);
        InventoryController::AddInventory(EResourceType::PLASTIC, 1);
        InventoryController::AddFish(EFishType::TUNA, 2);
        InventoryController::AddFish(EFishType::CLOWNFISH, 1);
        InventoryController::RemoveFish(EFishType::CLOWNFISH, 1);
        CurrencyController::AddCoins(12.5);
        CurrencyController::AddGems(1e15);
    } else {
        EXPECT_EQ(ToJson(*InventoryController::_pInventory()), kInventoryText);
        EXPECT_EQ(InventoryController::GetNumFish(), 2);
        EXPECT_EQ(CurrencyController::_pCoins(), 22.5);
        EXPECT_EQ(CurrencyController::_pGems(), 1e15);
    }
    h.Step();
    EXPECT_EQ(h.log().Count(LogType::Error), 0u) << h.log().Dump();
    h.engine().Quit();
}

int RunPhase(const std::string& dir, const std::string& phase) {
    return kelmo::test::RunTestPhase("EconomyRun.DISABLED_Phase", dir, phase);
}

TEST(EconomyRestart, WhatOneRunSavesTheNextRunLoads) {
    kelmo::test::TempFolder dir("kelmo-economy-");
    ASSERT_EQ(RunPhase(dir.path(), "first"), 0);
    {
        SqlitePrefsStore store(dir.path());
        struct Key {
            const char* value;
            const char* digest;
            const char* text;
        };
        for (const Key& k : {Key{"ic_", "ic_h", kInventoryText}, Key{"cc_c", "cc_ch", "22.5"},
                             Key{"cc_g", "cc_gh", "1E+15"}}) {
            SCOPED_TRACE(k.value);
            const std::string stored = store.GetString(k.value, "<none>");
            EXPECT_EQ(stored, k.text);
            EXPECT_EQ(store.GetString(k.digest, "<none>"), Digest::Sha256Hex(stored));
        }
    }
    ASSERT_EQ(RunPhase(dir.path(), "second"), 0);
    SqlitePrefsStore store(dir.path());
    EXPECT_EQ(store.GetString("ic_", "<none>"), kInventoryText);
    EXPECT_EQ(store.GetString("cc_c", "<none>"), "22.5");
    EXPECT_FALSE(store.movedAsidePath());
}

}  // namespace
