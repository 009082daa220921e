// Boat upgrades over restarts: one run pays part of a price and quits, the next resumes the
// remainder and finishes it, and a third loads the paid upgrade as unlocked without its unlock.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/economy/CurrencyController.h"
#include "game/economy/InventoryController.h"
#include "game/world/BoatUpgrade.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/reflect/RecordJson.h"
#include "platform/render/ParticleEffect.h"
#include "tests/game/GameSceneSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TempFolder.h"

using namespace platform;
using EResourceType = GameDefines::EResourceType;

namespace {

// What is left after the first run: WOOD 3 - 2 = 1, and PLASTIC still 2 because none was held.
constexpr const char* kPartlyPaid = R"({"_resources":[{"_type":0,"_amount":1},{"_type":1,"_amount":2}]})";
// A paid entry stays in the record at 0 and is not removed, so the finished price still lists both
// types.
constexpr const char* kAllPaid = R"({"_resources":[{"_type":0,"_amount":0},{"_type":1,"_amount":0}]})";

// Brings the holding to exactly `amount` by adding the difference, whatever an earlier run left
// behind. A type with no entry counts as 0; holding 2 with a target of 1 adds -1.
void Hold(EResourceType type, int amount) {
    int held = 0;
    for (const auto& entry : InventoryController::_pInventory()->_resources)
        held = entry._type == type ? entry._amount : held;
    InventoryController::AddInventory(type, amount - held);
}

// One run of the shipped game with an upgrade "X" priced WOOD 3, PLASTIC 2 and 2 coins, over the
// folder in $KELMO_TEST_RUN_DIR, in a child process of the restart test.
TEST(UpgradeRun, DISABLED_Phase) {
    const auto run = kelmo::test::CurrentTestPhase();
    ASSERT_TRUE(run);
    const std::string& phase = run->phase;
    EngineConfig config = kelmo::test::EngineHarness::DefaultConfig();
    config.dataDir = run->dir;
    kelmo::test::EngineHarness h(config);
    kelmo::test::StartGameScene(h);
    // A fatal assertion inside a helper returns only from that helper, so the failure has to be
    // checked here before the scene is used.
    if (HasFatalFailure())
        return;
    ASSERT_NE(InventoryController::_pInventory(), nullptr);

    auto root = SceneObject::Create("Upgrade X");
    // The object stays inactive while it is built, so the upgrade initialises only at
    // SetActive(true) below, with its fields set and the unlock counter subscribed. An unlock
    // raised while loading would therefore be counted.
    root->SetActive(false);
    auto unlocked = SceneObject::Create("Unlocked", Ref<Transform>(&root->transform()));
    auto effect =
        SceneObject::Create("Effect", Ref<Transform>(&root->transform()))->AddComponent<ParticleEffect>();
    auto upgrade = root->AddComponent<BoatUpgrade>([&](BoatUpgrade& b) {
        // The id forms the store keys the parent test reads: sk_bu_X for the resources and
        // sk_bu_Xc for the coins.
        b._id = "X";
        b._unlocked = unlocked;
        b._unlockPfx = effect;
        b._coinRequirements = 2;
        b._resourceRequirements._resources = {{EResourceType::WOOD, 3}, {EResourceType::PLASTIC, 2}};
    });
    int unlocks = 0;
    upgrade->_OnUnlocked.Subscribe(Delegate<void()>::Keyed(1, [&unlocks] { ++unlocks; }));
    root->SetActive(true);
    // Payment steps closer than a tenth of a second pay nothing, so each call is followed by 7
    // frames, about 0.117 s at 60 frames a second.
    auto pay = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            upgrade->StartPurchasing();
            h.Step(7);
        }
        h.Step(60);  // any icon in the air lands
    };

    if (phase == "first") {
        EXPECT_FALSE(upgrade->IsUnlocked());
        Hold(EResourceType::WOOD, 2);
        // Adding the difference sets the balance to exactly 1.
        CurrencyController::AddCoins(1 - CurrencyController::_pCoins());
        // The first step takes a wood and the only coin, the second takes the other wood, and the
        // third finds nothing it can take. One wood, two plastic and one coin remain.
        pay(3);
        EXPECT_EQ(ToJson(*upgrade->GetRemainingResources()), kPartlyPaid);
    } else if (phase == "second") {
        // Checked before any payment, so this remainder was loaded from the first run.
        EXPECT_EQ(ToJson(*upgrade->GetRemainingResources()), kPartlyPaid);
        EXPECT_FALSE(unlocked->activeSelf());
        Hold(EResourceType::WOOD, 1);
        Hold(EResourceType::PLASTIC, 2);
        CurrencyController::AddCoins(1 - CurrencyController::_pCoins());
        // Takes the last wood, the last coin and one of the two plastic. The next step takes the
        // other plastic and unlocks.
        pay(1);
        EXPECT_FALSE(unlocked->activeSelf()) << "a plastic is still to pay";
        pay(1);
        EXPECT_TRUE(unlocked->activeSelf());
        EXPECT_EQ(unlocks, 1);
        EXPECT_EQ(effect->playCount(), 1);
    } else {
        EXPECT_TRUE(upgrade->IsUnlocked());
        EXPECT_TRUE(unlocked->activeSelf());
        // A few frames give a late unlock, effect or punch the chance to show itself before the
        // checks that none happened.
        h.Step(5);
        EXPECT_EQ(unlocks, 0);
        EXPECT_EQ(effect->playCount(), 0);
        EXPECT_EQ(upgrade->transform().localScale(), Vector3::one());
    }
    EXPECT_EQ(h.log().Count(LogType::Error), 0u) << h.log().Dump();
    h.engine().Quit();
}

int RunPhase(const std::string& dir, const std::string& phase) {
    return kelmo::test::RunTestPhase("UpgradeRun.DISABLED_Phase", dir, phase);
}

// Each child run is judged by its exit code and then by what it left in the store. The runs depend
// on their order, as each starts from the remainder saved by the one before.
TEST(UpgradeRestart, APartPaymentIsResumedInTheNextRunAndAPaidUpgradeLoadsUnlocked) {
    kelmo::test::TempFolder dir("kelmo-upgrade-");
    struct Run {
        const char* phase;
        const char* resources;  // in the store afterwards
        const char* coins;
    };
    for (const Run& run :
         {Run{"first", kPartlyPaid, "1"}, Run{"second", kAllPaid, "0"}, Run{"third", kAllPaid, "0"}}) {
        SCOPED_TRACE(run.phase);
        ASSERT_EQ(RunPhase(dir.path(), run.phase), 0);
        // Opened afresh for each run and destroyed at the end of the iteration, before the next
        // child process uses the folder.
        SqlitePrefsStore store(dir.path());
        EXPECT_EQ(store.GetString("sk_bu_X", "<none>"), run.resources);
        EXPECT_EQ(store.GetString("sk_bu_Xc", "<none>"), run.coins);
    }
}

}  // namespace
