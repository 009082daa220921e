// Boat upgrades paid in instalments: what each payment step takes, when the panel counts down and
// the upgrade unlocks, what is saved and loaded, dependencies and the tutorial's re-price.

#include "game/world/BoatUpgrade.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/reflect/RecordJson.h"
#include "runtime/savedata/SaveDataFacade.h"
#include "tests/game/upgrades/UpgradeTestRig.h"

using namespace platform;
using EResourceType = GameDefines::EResourceType;
using Facade = VeskaEngine::SaveData::SaveDataFacade;
using kelmo::test::Price;
using Panel = std::vector<std::string>;

namespace {

constexpr EResourceType WOOD = EResourceType::WOOD;
constexpr EResourceType PLASTIC = EResourceType::PLASTIC;

class BoatUpgradeTest : public kelmo::test::UpgradeTest {
protected:
    // As JSON, one string comparison covers the types, the amounts and the order of the entries.
    static std::string Remaining(const Upgrade& u) { return ToJson(*u.upgrade->GetRemainingResources()); }
    /// Frames until the unlock, at most `frames`; -1 when it did not come.
    int FramesUntilUnlocked(const Upgrade& u, int frames) {
        for (int i = 0; i < frames; ++i) {
            // Tested before stepping, so an upgrade that already shows as unlocked gives 0.
            if (u.IsShowingUnlocked())
                return i;
            h.Step();
        }
        // The last step is followed by one more look, so an unlock on the final frame returns
        // `frames` and not -1.
        return u.IsShowingUnlocked() ? frames : -1;
    }
};

// Follows one upgrade from its full price to the unlock and one step beyond. Holdings drop inside
// StartPurchasing, while the panel and the unlocked part change only when the icons land, so each
// row is checked on both sides of LandIcons.
TEST_F(BoatUpgradeTest, EachStepPaysOneOfEveryOwnedTypeThenOneCoinAndUnlocksAsTheLastIconLands) {
    StartWithHoldings(5, 0, 10);
    Upgrade& u = MakeUpgrade("X", {{WOOD, 3}, {PLASTIC, 2}}, 2);
    // Two resource entries fill the first two of three slots, the third stays hidden, and the coin
    // slot comes last.
    EXPECT_EQ(u.PanelText(), (Panel{"3", "2", "-", "2"}));
    EXPECT_FALSE(u.IsShowingUnlocked());
    struct Step {
        const char* name;
        int givePlastic;
        int wood, plastic;
        double coins;
        Panel panel;  // once the step's icons have landed
        bool unlocked;
    };
    // With 5 wood and 10 coins, two steps take one of each and settle the coins at 8. The third
    // takes the last wood due, leaving 2 in hand. The fourth has only plastic to collect and none
    // is held, so nothing moves until 2 plastic are given.
    const Step steps[] = {
        {"wood and a coin", 0, 4, 0, 9, {"2", "2", "-", "1"}, false},
        {"wood and the last coin", 0, 3, 0, 8, {"1", "2", "-", "-"}, false},
        {"the last wood only", 0, 2, 0, 8, {"-", "2", "-", "-"}, false},
        {"nothing without plastic", 0, 2, 0, 8, {"-", "2", "-", "-"}, false},
        {"plastic once owned", 2, 2, 1, 8, {"-", "1", "-", "-"}, false},
        {"the last plastic unlocks on landing", 0, 2, 0, 8, {"-", "-", "-", "-"}, true},
        {"nothing once unlocked", 0, 2, 0, 8, {"-", "-", "-", "-"}, true},
    };
    bool wasUnlocked = false;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        InventoryController::AddInventory(PLASTIC, s.givePlastic);
        u.upgrade->StartPurchasing();
        EXPECT_EQ(Amount(WOOD), s.wood) << "paid at once";
        EXPECT_EQ(Amount(PLASTIC), s.plastic);
        EXPECT_EQ(CurrencyController::_pCoins(), s.coins);
        // Compared with the state after the previous step, since this step's payment must not show
        // yet.
        EXPECT_EQ(u.IsShowingUnlocked(), wasUnlocked) << "nothing changes before the icons land";
        // These 60 frames also carry the next step past the tenth of a second needed between
        // payments.
        LandIcons();
        EXPECT_EQ(u.PanelText(), s.panel);
        EXPECT_EQ(u.IsShowingUnlocked(), s.unlocked);
        wasUnlocked = s.unlocked;
    }
    // The seventh step paid nothing and must not raise the event again.
    EXPECT_EQ(u.unlockEvents, 1);
}

TEST_F(BoatUpgradeTest, TheLastIconsUnlockOnceWithPunchEffectAndEventAndEachLandingHitsThePanel) {
    StartWithHoldings(1, 0, 1);
    Upgrade& u = MakeUpgrade("X", {{WOOD, 1}}, 1);
    u.upgrade->StartPurchasing();
    // IsUnlocked follows the amounts paid, so it is already true while the locked part is still on
    // show.
    EXPECT_TRUE(u.upgrade->IsUnlocked()) << "the whole price is paid";
    // One icon for the wood and one for the coin.
    EXPECT_EQ(Flying(), 2);
    // A flight of 1 / 1.5 s is about 40 frames, well inside the 60 allowed. An unlock that never
    // comes gives -1 and fails this check too.
    EXPECT_GT(FramesUntilUnlocked(u, 60), 30) << "the icons take about 0.67 s";
    // Both icons carry a remainder of 0 and land in the same frame: each tries the unlock.
    EXPECT_EQ(Flying(), 0);
    EXPECT_EQ(u.unlockEvents, 1);
    EXPECT_EQ(u.effect->playCount(), 1);
    EXPECT_EQ(registry->_impactPfxPool->_pActiveCount(), 2) << "an impact at the panel for each icon";
    // A few frames into the punch the scale has left 1; 40 frames later it must be back there
    // exactly.
    h.Step(3);
    EXPECT_NE(u.upgrade->transform().localScale(), Vector3::one()) << "punching";
    h.Step(40);
    EXPECT_EQ(u.upgrade->transform().localScale(), Vector3::one());
    EXPECT_EQ(u.effect->playCount(), 1);
}

TEST_F(BoatUpgradeTest, WithoutAGameScreenEachPaymentLandsAtOnce) {
    StartWithHoldings(2, 0, 1);
    // Removing the screen leaves the icons nowhere to fly. The step lets the destruction take
    // effect before the upgrade is made.
    Destroy(Ref<Object>(&screen->sceneObject()));
    h.Step();
    Upgrade& u = MakeUpgrade("X", {{WOOD, 2}}, 1);
    u.upgrade->StartPurchasing();
    // No frame passes between the payment and this check, so the panel was updated inside
    // StartPurchasing itself.
    EXPECT_EQ(u.PanelText(), (Panel{"1", "-", "-", "-"}));
    EXPECT_FALSE(u.IsShowingUnlocked());
    // Only the spacing between payments needs these frames, as there is no flight to wait for.
    h.Step(7);
    u.upgrade->StartPurchasing();
    EXPECT_TRUE(u.IsShowingUnlocked());
    EXPECT_EQ(u.unlockEvents, 1);
}

TEST_F(BoatUpgradeTest, StepsWithinATenthOfASecondOfThePreviousPayNothing) {
    StartWithHoldings(5, 0, 0);
    Upgrade& u = MakeUpgrade("X", {{WOOD, 5}}, 0);
    struct Case {
        int frames;  // since the previous call
        int wood;
    };
    // The wait is measured from the last payment, not from the last call. After the first payment
    // the calls come at 0, 3, 5 and 7 frames; the first three are too early and the one at 7 pays,
    // although it is only 2 frames after the call before it. The last case waits a full 7 again.
    for (const Case c : {Case{0, 4}, Case{0, 4}, Case{3, 4}, Case{2, 4}, Case{2, 3}, Case{7, 2}}) {
        h.Step(c.frames);
        u.upgrade->StartPurchasing();
        EXPECT_EQ(Amount(WOOD), c.wood) << "after " << c.frames << " frames";
    }
}

TEST_F(BoatUpgradeTest, ACoinIsPaidWholeFromAnyPositiveBalanceAndNeverFromNone) {
    struct Case {
        double balance;
        double after;
    };
    StartWithHoldings(0, 0, 0);
    int n = 0;
    // A balance of 0.5 still buys a whole coin and ends at -0.5, while 0 and -1 pay nothing.
    for (const Case c : {Case{0, 0}, Case{-1, -1}, Case{0.5, -0.5}, Case{3, 2}}) {
        SCOPED_TRACE(c.balance);
        // One wood per case, which the step takes, so the count is back at 0 before the next case.
        InventoryController::AddInventory(WOOD, 1);
        CurrencyController::AddCoins(c.balance - CurrencyController::_pCoins());
        // A new id and upgrade for each case, so no earlier remainder or payment time carries
        // over. The price of 2 wood keeps it from being fully paid.
        Upgrade& u = MakeUpgrade("U" + std::to_string(n++), {{WOOD, 2}}, 2);
        u.upgrade->StartPurchasing();
        EXPECT_EQ(Amount(WOOD), 0) << "resources are paid whatever the balance";
        EXPECT_EQ(CurrencyController::_pCoins(), c.after);
    }
}

TEST_F(BoatUpgradeTest, ADependentUpgradeIsHiddenUntilItsDependencyUnlocks) {
    StartWithHoldings(1, 0, 0);
    // An upgrade with no resources and no coins to pay counts as unlocked from its set-up.
    Upgrade& paid = MakeUpgrade("Paid", {}, 0);
    Upgrade& afterPaid = MakeUpgrade("AfterPaid", {}, 5, paid.upgrade);
    EXPECT_TRUE(afterPaid.upgrade->sceneObject().activeSelf()) << "its dependency is unlocked";

    Upgrade& first = MakeUpgrade("First", {{WOOD, 1}}, 0);
    Upgrade& second = MakeUpgrade("Second", {}, 5, first.upgrade);
    EXPECT_FALSE(second.upgrade->sceneObject().activeSelf());
    EXPECT_TRUE(second.upgrade->_pIsInitialised()) << "hidden, but set up and saving";

    // This pays the whole price, yet the dependent stays hidden until the landing, so it follows
    // the visible unlock and not IsUnlocked.
    first.upgrade->StartPurchasing();
    EXPECT_FALSE(second.upgrade->sceneObject().activeSelf()) << "shown once the icon lands";
    LandIcons();
    EXPECT_TRUE(first.IsShowingUnlocked());
    EXPECT_TRUE(second.upgrade->sceneObject().activeSelf());
}

TEST_F(BoatUpgradeTest, ADependentWakingBeforeItsDependencyWaitsForItsSetUp) {
    StartWithHoldings(1, 0, 0);
    // The dependency's object stays inactive, so it has not initialised when the dependent wakes.
    auto root = SceneObject::Create("Dependency");
    root->SetActive(false);
    auto unlocked = SceneObject::Create("Unlocked", Ref<Transform>(&root->transform()));
    // Only the id, the unlocked part and the price are set; this upgrade has no panel, locked
    // part, resource point or effect.
    auto dependency = root->AddComponent<BoatUpgrade>([&](BoatUpgrade& b) {
        b._id = "Dependency";
        b._unlocked = unlocked;
        b._resourceRequirements._resources = {{WOOD, 1}};
    });
    Upgrade& dependent = MakeUpgrade("Dependent", {}, 5, dependency);
    EXPECT_TRUE(dependent.upgrade->sceneObject().activeSelf()) << "nothing decided yet";
    // Activation initialises the dependency. Only now is it known to be locked, and the dependent
    // hides in response.
    root->SetActive(true);
    EXPECT_FALSE(dependent.upgrade->sceneObject().activeSelf());
    dependency->StartPurchasing();
    LandIcons();
    EXPECT_TRUE(unlocked->activeSelf());
    EXPECT_TRUE(dependent.upgrade->sceneObject().activeSelf());
}

// Each case writes its saved text first and then builds an upgrade with the same price, 3 wood, 2
// plastic and 2 coins. Resources and coins load separately: text that does not read keeps the
// designer's resources but still takes the saved coin amount.
TEST_F(BoatUpgradeTest, TheSavedRemainderReplacesTheDesignerPriceUnlessItDoesNotRead) {
    StartWithHoldings(0, 0, 0);
    struct Case {
        const char* name;
        std::optional<std::string> resources;
        std::optional<std::string> coins;
        Panel panel;  // locked cases
        bool unlocked;
        bool warns;
    };
    // A saved record replaces the whole list, so a lone plastic entry moves into the first slot.
    // 1.5 coins show as 1. Empty text is treated as nothing saved and gives no warning, unlike
    // malformed text. A coin remainder below 0 counts as paid.
    const Case cases[] = {
        {"nothing saved", std::nullopt, std::nullopt, {"3", "2", "-", "2"}, false, false},
        {"a saved remainder",
         R"({"_resources":[{"_type":1,"_amount":1}]})",
         "1.5",
         {"1", "-", "-", "1"},
         false,
         false},
        {"empty text keeps the price", "", "1", {"3", "2", "-", "1"}, false, false},
        {"malformed text keeps the price", "{\"_resources\":[", "1", {"3", "2", "-", "1"}, false, true},
        {"text that is no record keeps the price", "[1,2]", "1", {"3", "2", "-", "1"}, false, true},
        {"NaN coins count as missing", std::nullopt, "NaN", {"3", "2", "-", "2"}, false, false},
        {"infinite coins count as missing", std::nullopt, "-Infinity", {"3", "2", "-", "2"}, false, false},
        {"coins that are no number", std::nullopt, "lots", {"3", "2", "-", "2"}, false, false},
        {"all paid",
         R"({"_resources":[{"_type":0,"_amount":0},{"_type":1,"_amount":0}]})",
         "0",
         {},
         true,
         false},
        {"paid past the price", R"({"_resources":[]})", "-0.5", {}, true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string id = "U" + std::to_string(n++);
        // Both keys must be written before MakeUpgrade, which activates the upgrade and so makes
        // it load them.
        if (c.resources)
            Facade::SetString("sk_bu_" + id, *c.resources);
        if (c.coins)
            Facade::SetString("sk_bu_" + id + "c", *c.coins);
        // The log collects over all cases, so only the difference belongs to this one.
        const std::size_t warnings = h.log().Count(LogType::Warning);
        Upgrade& u = MakeUpgrade(id, {{WOOD, 3}, {PLASTIC, 2}}, 2);
        EXPECT_EQ(h.log().Count(LogType::Warning) - warnings, c.warns ? 1u : 0u) << h.log().Dump();
        EXPECT_EQ(u.initialisedEvents, 1);
        EXPECT_EQ(u.IsShowingUnlocked(), c.unlocked);
        // Unlocked cases leave `panel` empty in the table because their panel is not checked.
        if (!c.unlocked) {
            EXPECT_EQ(u.PanelText(), c.panel);
        }
        // Time for a late unlock, effect or punch to appear before checking that there was none.
        h.Step(5);
        EXPECT_EQ(u.unlockEvents, 0) << "loading paid is no unlock";
        EXPECT_EQ(u.effect->playCount(), 0);
        EXPECT_EQ(u.upgrade->transform().localScale(), Vector3::one()) << "no punch";
    }
    // The fourth case has the id U3, the one with the record cut short.
    EXPECT_TRUE(h.log().Contains(LogType::Warning, "[BoatUpgrade] The saved price of 'U3' does not read"));
}

TEST_F(BoatUpgradeTest, EveryUpgradeWritesBothKeysOnEverySaveUntilItIsDestroyed) {
    StartWithHoldings(0, 0, 0);
    Upgrade& locked = MakeUpgrade("X", {{WOOD, 3}}, 2.5);
    Upgrade& unlocked = MakeUpgrade("Y", {}, 0);
    // Raises the save event directly. Nothing has been paid, so an untouched price is written too,
    // and an upgrade with no resources still writes an empty list.
    Facade::_pOnSave().Raise();
    EXPECT_EQ(Facade::GetString("sk_bu_X", "<none>"), R"({"_resources":[{"_type":0,"_amount":3}]})");
    EXPECT_EQ(Facade::GetString("sk_bu_Xc", "<none>"), "2.5");
    EXPECT_EQ(Facade::GetString("sk_bu_Y", "<none>"), R"({"_resources":[]})");
    EXPECT_EQ(Facade::GetString("sk_bu_Yc", "<none>"), "0");

    Destroy(Ref<Object>(&unlocked.upgrade->sceneObject()));
    h.Step();
    // Both keys are removed so that only an upgrade still listening can bring its own back.
    Facade::DeleteKey("sk_bu_Y");
    Facade::DeleteKey("sk_bu_X");
    Facade::_pOnSave().Raise();
    EXPECT_FALSE(Facade::HasKey("sk_bu_Y"));
    // The return of this key shows that the second save did run, so the absence of the other one
    // comes from its upgrade being destroyed.
    EXPECT_TRUE(Facade::HasKey("sk_bu_X"));
    (void)locked;
}

TEST_F(BoatUpgradeTest, TheTutorialRepricesOnlyALockedUpgradeAndUnlocksOneLeftWithNothingToPay) {
    struct Case {
        const char* name;
        Price price;
        double coins;
        int wood;  // held; the inventory also holds a plastic entry at 0
        std::string remaining;
        Panel panel;  // locked cases
        bool unlocked;
        int unlockEvents;
    };
    // The new price is a copy of the inventory's entries, so the plastic entry held at 0 is part
    // of it.
    const std::string heldFour = R"({"_resources":[{"_type":0,"_amount":4},{"_type":1,"_amount":0}]})";
    const std::string heldNone = R"({"_resources":[{"_type":0,"_amount":0},{"_type":1,"_amount":0}]})";
    // The re-price swaps the resources and leaves the coins. A price of 5 plastic becomes the 4
    // wood held. With no wood and no coins due nothing is left, so that upgrade unlocks inside the
    // call, with its event and effect. One already unlocked keeps its empty list although 4 wood
    // are held.
    const Case cases[] = {
        {"priced at the holdings", {{PLASTIC, 5}}, 3, 4, heldFour, {"4", "-", "-", "3"}, false, 0},
        {"coins still to pay", {{WOOD, 5}}, 3, 0, heldNone, {"-", "-", "-", "3"}, false, 0},
        {"nothing left to pay unlocks at once", {{WOOD, 5}}, 0, 0, heldNone, {}, true, 1},
        {"an unlocked upgrade keeps its price", {}, 0, 4, R"({"_resources":[]})", {}, true, 0},
    };
    // Adding 0 of each type creates both inventory entries, which the expected records rely on.
    StartWithHoldings(0, 0, 0);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The inventory is shared by the cases, so the wood is moved from the last case's amount
        // to this one's.
        InventoryController::AddInventory(WOOD, c.wood - Amount(WOOD));
        Upgrade& u = MakeUpgrade("U" + std::to_string(n++), c.price, c.coins);
        u.upgrade->ChangeResourcesForFtue();
        EXPECT_EQ(Remaining(u), c.remaining);
        EXPECT_EQ(u.IsShowingUnlocked(), c.unlocked);
        EXPECT_EQ(u.unlockEvents, c.unlockEvents);
        EXPECT_EQ(u.effect->playCount(), c.unlockEvents);
        if (!c.unlocked) {
            EXPECT_EQ(u.PanelText(), c.panel);
        }
    }
}

}  // namespace
