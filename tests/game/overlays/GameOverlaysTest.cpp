// The cabin's capacity shop, the crew-assign overlay, the encounter overlay and its panels.

#include <gtest/gtest.h>

#include <string>

#include "game/economy/CurrencyController.h"
#include "game/overlays/EncounterPanels.h"
#include "game/overlays/ScreenOverlayAssign.h"
#include "game/overlays/ScreenOverlayCabin.h"
#include "game/overlays/ScreenOverlayEncounter.h"
#include "platform/math/Color.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/UiButton.h"
#include "tests/game/world/GameWorldTestTypes.h"

using namespace platform;

namespace {

// The overlays with their show step reachable, as the screen flow calls it.
class TestCabin : public ScreenOverlayCabin {
    KELMO_OBJECT(TestCabin, ScreenOverlayCabin, "Tests.TestCabin")
public:
    using ScreenOverlayCabin::OnShowScreen;
};
class TestAssign : public ScreenOverlayAssign {
    KELMO_OBJECT(TestAssign, ScreenOverlayAssign, "Tests.TestAssign")
public:
    using ScreenOverlayAssign::OnShowScreen;
};
class TestEncounterOverlay : public ScreenOverlayEncounter {
    KELMO_OBJECT(TestEncounterOverlay, ScreenOverlayEncounter, "Tests.TestEncounterOverlay")
public:
    using ScreenOverlayEncounter::OnShowScreen;
};

// Start() must run first in each test: the level, the currency and the manager exist only after
// it.
class GameOverlaysTest : public kelmo::test::GameWorldTest {
protected:
    /// The test level (hull rows 10/0, 15/100, 20/250; carry rows 5/0, 8/50, 12/150; two crew at
    /// most), the coins at 0 and a manager.
    void Start(int maxCrew = 2) {
        level = MakeLevel();
        // Set before the level is placed and the manager made, so neither is set up with another
        // limit. A limit of 0 makes the crew full with nobody hired.
        level->_maxCrew = maxCrew;
        PlaceLevel(level);
        RunJob<CurrencyController>("Currency");
        // Deducting the current balance gives 0 whatever amount the currency job started with.
        CurrencyController::DeductCoins(CurrencyController::_pCoins());
        manager = MakeManager();
    }
    static Ref<RichTextLabel> Label(const std::string& name) {
        return SceneObject::Create(name)->AddComponent<RichTextLabel>();
    }
    Ref<TestCabin> MakeCabin() {
        return SceneObject::Create("Cabin")->AddComponent<TestCabin>([](TestCabin& c) {
            // Each button has an object of its own, so the cabin can hide one offer and leave the
            // other in place.
            c._btnHullCapacity = SceneObject::Create("Hull Button")->AddComponent<UiButton>();
            c._btnCarryCapacity = SceneObject::Create("Carry Button")->AddComponent<UiButton>();
            c._hullCostText = Label("Hull Cost");
            c._carryCostText = Label("Carry Cost");
            c._hullCapacityText = Label("Hull Capacity");
            c._carryCapacityText = Label("Carry Capacity");
        });
    }

    Ref<LevelData> level;
    Ref<GameManager> manager;
};

TEST_F(GameOverlaysTest, TheCabinOffersEachHullRowInTurnUntilTheLastAndThenNothing) {
    Start();
    auto cabin = MakeCabin();
    cabin->OnShowScreen();
    // The price comes from the next row and the gain is the difference between the rows: from 10/0
    // to 15/100 is "+5" for 100, and from 5/0 to 8/50 is "+3" for 50.
    EXPECT_EQ(cabin->_hullCostText->text(), "100");
    EXPECT_EQ(cabin->_hullCapacityText->text(), "10 <color=green>+5</color>");
    EXPECT_EQ(cabin->_carryCostText->text(), "50");
    EXPECT_EQ(cabin->_carryCapacityText->text(), "5 <color=green>+3</color>");

    // Affordability is read each frame: one coin short, then exactly the price.
    struct Balance {
        double coins;
        bool interactable;
        Color colour;
    } balances[] = {{99, false, Color::red()}, {100, true, Color::white()}};
    for (const Balance& b : balances) {
        // Emptied first, so the balance is exactly the case's amount and not added to the previous
        // one. The step is needed because the button and its colour change only with a frame.
        CurrencyController::DeductCoins(CurrencyController::_pCoins());
        CurrencyController::AddCoins(b.coins);
        h.Step();
        EXPECT_EQ(cabin->_btnHullCapacity->interactable(), b.interactable) << b.coins;
        EXPECT_EQ(cabin->_hullCostText->color(), b.colour) << b.coins;
    }

    // Buying takes the coins and refreshes the texts in the same call.
    cabin->OnBtnPurchaseHullCapacity();
    // The loop ended with exactly 100 coins, the price of the second row, so nothing is left.
    EXPECT_DOUBLE_EQ(CurrencyController::_pCoins(), 0);
    EXPECT_EQ(manager->_pHullCapacityLevel(), 1);
    EXPECT_EQ(cabin->_hullCostText->text(), "250");
    EXPECT_EQ(cabin->_hullCapacityText->text(), "15 <color=green>+5</color>");

    CurrencyController::AddCoins(1000);
    cabin->OnBtnPurchaseHullCapacity();
    // 1000 less the 250 of the third row.
    EXPECT_DOUBLE_EQ(CurrencyController::_pCoins(), 750);
    EXPECT_EQ(manager->_pHullCapacityLevel(), 2);
    EXPECT_EQ(cabin->_hullCapacityText->text(), "20 ") << "the capacity and a blank at the last row";
    EXPECT_TRUE(cabin->_btnHullCapacity->sceneObject().activeSelf()) << "hidden only by the next frame";

    // A click before that frame changes nothing.
    cabin->OnBtnPurchaseHullCapacity();
    // Level 2 is the last of the three rows, so the purchase is refused for want of a row and not
    // for want of coins: 750 would cover either earlier price.
    EXPECT_DOUBLE_EQ(CurrencyController::_pCoins(), 750);
    EXPECT_EQ(manager->_pHullCapacityLevel(), 2);
    h.Step();
    EXPECT_FALSE(cabin->_btnHullCapacity->sceneObject().activeSelf());
    // No carry row was bought, so that offer stays.
    EXPECT_TRUE(cabin->_btnCarryCapacity->sceneObject().activeSelf());
}

TEST_F(GameOverlaysTest, TheAssignOverlayNamesANetAndKeepsItsTextForATypeItCannotName) {
    Start();
    auto overlay = SceneObject::Create("Assign")->AddComponent<TestAssign>(
        [](TestAssign& a) { a._interactableNameText = Label("Name"); });
    // A marker text, so the first case proves the overlay wrote the name itself.
    overlay->_interactableNameText->SetText("before");
    auto device = SceneObject::Create("Device")->AddComponent<InteractableBase>();
    const Ref<CharacterBase> player = GameManager::_pPlayer();
    ASSERT_TRUE(player);
    // The overlay is never handed the device; the player's current interactable is its way to it.
    player->SetInteractable(device);

    // The order matters, because the cases share one overlay: a type it cannot name is expected to
    // show the name left by the case before it. CABIN keeps "NET" and PURCHASE keeps "CLAW".
    struct Case {
        GameDefines::EInteractableType type;
        const char* shown;
    } cases[] = {{GameDefines::EInteractableType::NET, "NET"},
                 {GameDefines::EInteractableType::CABIN, "NET"},
                 {GameDefines::EInteractableType::ROD, "ROD"},
                 {GameDefines::EInteractableType::CLAW, "CLAW"},
                 {GameDefines::EInteractableType::PURCHASE, "CLAW"}};
    for (const Case& c : cases) {
        // The same device changes type, and the overlay picks that up only when it is shown again.
        device->_pInteractableType(c.type);
        overlay->OnShowScreen();
        EXPECT_EQ(overlay->_interactableNameText->text(), c.shown);
    }
}

// The parameter is whether the crew is full.
class SunkenBoatPanelTest : public GameOverlaysTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SunkenBoatPanelTest, TheButtonsFollowCrewFullness) {
    const bool full = GetParam();
    Start(full ? 0 : 2);
    // Checks the premise itself: 0 of 0 crew counts as full, 0 of 2 does not.
    ASSERT_EQ(manager->IsCrewCapacityReached(), full);
    auto panelObject = SceneObject::Create("Sunken Boat Panel");
    // Kept inactive while the component is added and its buttons are wired, so switching the panel
    // on below is what makes it choose between them.
    panelObject->SetActive(false);
    auto save = SceneObject::Create("Save", Ref<Transform>(&panelObject->transform()));
    auto ignore = SceneObject::Create("Ignore", Ref<Transform>(&panelObject->transform()));
    panelObject->AddComponent<UISunkenBoat>([&](UISunkenBoat& p) {
        p._saveBtn = save;
        p._ignoreBtn = ignore;
    });
    panelObject->SetActive(true);
    // Each button's own flag is read, which does not depend on the parent. Exactly one of the two
    // is on in either case.
    EXPECT_EQ(save->activeSelf(), !full);
    EXPECT_EQ(ignore->activeSelf(), full);
}

// The name generator gives the runs readable endings in place of an index; such names may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Crew, SunkenBoatPanelTest, ::testing::Values(false, true),
                         [](const auto& p) { return std::string(p.param ? "Full" : "WithRoom"); });

TEST_F(GameOverlaysTest, TheEncounterOverlayShowsThePanelOfTheCurrentEncounterAndLeavesThemWithoutOne) {
    Start();
    auto merchantPanel = SceneObject::Create("Merchant Panel")->AddComponent<UIMerchant>();
    auto wreckPanel = SceneObject::Create("Wreck Panel")->AddComponent<UISunkenBoat>();
    auto islandPanel = SceneObject::Create("Island Panel")->AddComponent<UIGarbageIsland>();
    auto overlay =
        SceneObject::Create("Encounter")->AddComponent<TestEncounterOverlay>([&](TestEncounterOverlay& o) {
            o._merchant = merchantPanel;
            o._sunkenBoat = wreckPanel;
            o._garbageIsland = islandPanel;
        });
    // Two panels on and one off: only an overlay that leaves them alone keeps this mix, while one
    // that showed or hid them all without an encounter would fail.
    islandPanel->sceneObject().SetActive(false);

    overlay->OnShowScreen();
    EXPECT_TRUE(merchantPanel->sceneObject().activeSelf());
    EXPECT_TRUE(wreckPanel->sceneObject().activeSelf());
    EXPECT_FALSE(islandPanel->sceneObject().activeSelf());

    // The template has to be on the level before the manager is told to bring the merchant.
    level->_merchant = MakeTemplate<Merchant>("Merchant");
    manager->ForceMerchantForFtue();
    // Without a current encounter the panels would simply stay as they are, so the checks below
    // would mean nothing.
    ASSERT_TRUE(manager->_pCurrentEncounter());
    overlay->OnShowScreen();
    EXPECT_TRUE(merchantPanel->sceneObject().activeSelf());
    // The wreck panel was on until now, so this is the overlay's doing.
    EXPECT_FALSE(wreckPanel->sceneObject().activeSelf());
    EXPECT_FALSE(islandPanel->sceneObject().activeSelf());
}

}  // namespace
