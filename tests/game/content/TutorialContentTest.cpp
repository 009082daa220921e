// The tutorial on the shipped content, resumed from a saved stage: where its arrow stands, what
// it holds back or prices, and the merchant it calls in at the selling stage.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/economy/CurrencyController.h"
#include "game/economy/InventoryController.h"
#include "game/encounters/Merchant.h"
#include "game/interact/RodInteractable.h"
#include "game/tutorial/FtueController.h"
#include "game/world/BoatUpgrade.h"
#include "game/world/GameManager.h"
#include "platform/crypto/Digest.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/scene/Scene.h"
#include "tests/game/GameSceneSupport.h"
#include "tests/game/content/ContentTestSupport.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TempFolder.h"

using namespace platform;
using EStage = FtueController::EStage;
using EResourceType = GameDefines::EResourceType;

namespace {

// Seconds turns game time into harness steps with this rate, so one step has to stand for a
// sixtieth of a second.
constexpr int kFramesPerSecond = 60;

/// What a store holds before the game starts.
struct Saved {
    // The number of an EStage, stored under "fc_s": 1 loads as UNLOCK_ROD, 2 as FISH, 3 is the
    // selling stage and 4 the finished tutorial.
    int stage;
    std::optional<std::string> inventory;  // the inventory's JSON, stored with its digest
    // Stores the first rod with an empty resource list and a 0 in its second key, so nothing is
    // left to pay.
    bool rodPaid = false;
};

class TutorialContent : public ::testing::Test {
protected:
    // Writes the save, boots the game over it and finds the objects the tests look at. It returns
    // void because the ASSERT macros of gtest need that.
    void Start(const Saved& saved) {
        {
            // The inner block closes this store before the engine opens the same folder.
            SqlitePrefsStore store(dir.path());
            store.SetInt("fc_s", saved.stage);
            if (saved.inventory) {
                store.SetString("ic_", *saved.inventory);
                // The digest must be taken from the very text stored above; an inventory whose
                // digest differs loads as empty.
                store.SetString("ic_h", Digest::Sha256Hex(*saved.inventory));
            }
            if (saved.rodPaid) {
                store.SetString("sk_bu_BT_1_ROD_1", R"({"_resources":[]})");
                store.SetString("sk_bu_BT_1_ROD_1c", "0");
            }
            store.Save();
        }
        EngineConfig config = kelmo::test::EngineHarness::DefaultConfig();
        config.dataDir = dir.path();
        h.emplace(config);
        kelmo::test::StartGameScene(*h);
        const auto tutorials = Scenes::FindAll<FtueController>(true);
        ASSERT_EQ(tutorials.size(), 1u);
        tutorial = tutorials[0];
        // The id is the one inside the "sk_bu_" keys above, so this is the rod that rodPaid speaks
        // of.
        for (const Ref<BoatUpgrade>& u : Scenes::FindAll<BoatUpgrade>(true))
            if (u->_pId() == "BT_1_ROD_1")
                rod = u;
        ASSERT_TRUE(rod);
        h->Step(2);
    }
    // False for a hidden arrow, wherever it stands. The position is relative to the arrow's
    // parent, not to the world.
    bool ArrowAt(Vector3 local) const {
        return tutorial->_arrow->sceneObject().activeSelf() && tutorial->_arrow->localPosition() == local;
    }
    // The cast cuts off the fraction, so the added half rounds to the nearest frame: 0.1 s gives
    // 6.5 and runs 6 frames, 0.5 s gives 30.5 and runs 30.
    void Seconds(float seconds) { h->Step(static_cast<int>(seconds * kFramesPerSecond + 0.5f)); }

    // Declared before the harness, so it is destroyed after it: the engine is gone before its data
    // folder is.
    kelmo::test::TempFolder dir{"kelmo-tutorial-content-"};
    std::optional<kelmo::test::EngineHarness> h;
    Ref<FtueController> tutorial;
    Ref<BoatUpgrade> rod;
};

TEST_F(TutorialContent, AtTheFishingStageTheArrowPointsAtTheRodTip) {
    Start({.stage = 2, .inventory = std::nullopt});
    EXPECT_EQ(FtueController::_pStage(), EStage::FISH);
    // The rod is still unpaid here, yet the arrow stands where it does for a paid one: the stage
    // alone decides.
    EXPECT_TRUE(ArrowAt({-10.85f, 4.3f, -7.15f}));
    EXPECT_EQ(h->log().Count(LogType::Error), 0u) << h->log().Dump();
}

TEST_F(TutorialContent, CompleteShowsNoArrowNorPointerHidesNothingAndLetsEncountersCome) {
    Start({.stage = 4, .inventory = std::nullopt});
    EXPECT_FALSE(tutorial->_arrow->sceneObject().activeSelf());
    EXPECT_FALSE(tutorial->_playerPointer->sceneObject().activeSelf());
    EXPECT_TRUE(rod->sceneObject().activeSelf()) << "the locked first rod stays in view";
    Seconds(1);
    EXPECT_TRUE(GameManager::Existing()->_pCurrentEncounter()) << "the first attempt spawns one";
    EXPECT_EQ(h->log().Count(LogType::Error), 0u) << h->log().Dump();
}

TEST_F(TutorialContent, AtTheRodStageTheRodCostsWhatThePlayerHolds) {
    // Type 0 is WOOD and type 1 is PLASTIC, so the player holds 5 and 2, and the rod's remaining
    // price must list the same amounts in the same order.
    Start({.stage = 1,
           .inventory = R"({"_resources":[{"_type":0,"_amount":5},{"_type":1,"_amount":2}],"_fish":[]})"});
    EXPECT_EQ(FtueController::_pStage(), EStage::UNLOCK_ROD);
    EXPECT_TRUE(ArrowAt({-5.5f, 4.3f, -5.5f}));
    ASSERT_TRUE(rod->GetRemainingResources());
    const auto& remaining = rod->GetRemainingResources()->_resources;
    ASSERT_EQ(remaining.size(), 2u);
    EXPECT_EQ(remaining[0]._type, EResourceType::WOOD);
    EXPECT_EQ(remaining[0]._amount, 5);
    EXPECT_EQ(remaining[1]._type, EResourceType::PLASTIC);
    EXPECT_EQ(remaining[1]._amount, 2);
    EXPECT_TRUE(rod->sceneObject().activeSelf());
    EXPECT_EQ(h->log().Count(LogType::Error), 0u) << h->log().Dump();
}

TEST_F(TutorialContent, ARodPaidInAnEarlierRunMovesTheRodStageOnAtOnce) {
    Start({.stage = 1, .inventory = std::nullopt, .rodPaid = true});
    EXPECT_EQ(FtueController::_pStage(), EStage::FISH);
    // The new stage must be stored as well as held in memory; the -1 would show a missing key.
    EXPECT_EQ(Prefs::GetInt("fc_s", -1), 2);
    EXPECT_TRUE(ArrowAt({-10.85f, 4.3f, -7.15f}));
    EXPECT_EQ(h->log().Count(LogType::Error), 0u) << h->log().Dump();
}

TEST_F(TutorialContent, StandingAtTheRodHidesTheArrowAndLeavingShowsItAgain) {
    // The rod has to be paid, because the device the player works sits under the rod's unlocked
    // object.
    Start({.stage = 2, .inventory = std::nullopt, .rodPaid = true});
    const Ref<RodInteractable> device = rod->_unlocked->FindComponentInChildren<RodInteractable>(true);
    ASSERT_TRUE(device && device->_pStandPoint());
    ASSERT_TRUE(rod->_unlocked->activeInHierarchy()) << "the paid rod loads unlocked";
    const Ref<CharacterBase> player = GameManager::_pPlayer();
    EXPECT_TRUE(ArrowAt({-10.85f, 4.3f, -7.15f}));
    // The player is put straight on the stand point; the 30 frames that follow let the game notice
    // it.
    player->transform().SetPosition(device->_pStandPoint()->position());
    Seconds(0.5f);
    EXPECT_EQ(player->_pCurrentInteractable().Get(), device.Get()) << "the player works the rod";
    EXPECT_FALSE(tutorial->_arrow->sceneObject().activeSelf());
    player->transform().SetPosition({0, 2, 0});
    Seconds(0.5f);
    EXPECT_TRUE(ArrowAt({-10.85f, 4.3f, -7.15f}));
    EXPECT_EQ(h->log().Count(LogType::Error), 0u) << h->log().Dump();
}

TEST_F(TutorialContent, AResumeAtTheSellingStageCallsInTheMerchant) {
    // One TUNA and no resources, so there is something to sell.
    Start({.stage = 3, .inventory = R"({"_resources":[],"_fish":[{"_type":1,"_amount":1}]})"});
    const Ref<GameManager> manager = GameManager::Existing();
    // The merchant is already the current encounter when Start returns, before any waiting; only
    // its arrival takes time.
    ASSERT_TRUE(RefCast<Merchant>(manager->_pCurrentEncounter()));
    // Waits at most 60 game seconds and stops at the first whole second after the arrival.
    for (int second = 0; second < 60 && !manager->_pHasReachedEncounter(); ++second)
        Seconds(1);
    ASSERT_TRUE(manager->_pHasReachedEncounter()) << "the merchant sails up beside the boat";
    // Six more frames give the tutorial time to move its arrow after the arrival.
    Seconds(0.1f);
    EXPECT_TRUE(ArrowAt({0, 4.3f, 12.5f})) << "the arrow shows the way to the bow";
    EXPECT_EQ(h->log().Count(LogType::Error), 0u) << h->log().Dump();
}

TEST_F(TutorialContent, PushingTowardsThePortRailInTheFirstRodsZonePaysForIt) {
    // With the tutorial complete, the rod asks its own price rather than what the player holds.
    Start({.stage = 4,
           .inventory = R"({"_resources":[{"_type":0,"_amount":3},{"_type":1,"_amount":2}],"_fish":[]})"});
    ASSERT_FALSE(rod->IsUnlocked());
    kelmo::test::TestStick stick;
    const Ref<CharacterBase> player = GameManager::_pPlayer();
    // The same x and z as the arrow has at the rod stage.
    player->transform().SetPosition({-5.5f, 2, -5.5f});
    stick.Push({-1, 0});
    // Steps single frames, up to 300, so the push ends on the frame that unlocks the rod.
    for (int frame = 0; frame < 5 * kFramesPerSecond && !rod->IsUnlocked(); ++frame)
        h->Step();
    stick.Release();
    Seconds(2);  // the last icons land
    EXPECT_TRUE(rod->IsUnlocked());
    EXPECT_TRUE(rod->_unlocked->activeSelf());
    EXPECT_FALSE(InventoryController::HasResource(EResourceType::WOOD));
    // Start stores no balance, so the game begins with its 10 start coins and the rod's coin price
    // comes off those.
    EXPECT_EQ(CurrencyController::_pCoins(), 10 - rod->_coinRequirements);
    EXPECT_EQ(h->log().Count(LogType::Error), 0u) << h->log().Dump();
}

}  // namespace
