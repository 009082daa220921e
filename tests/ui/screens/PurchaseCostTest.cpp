/*
 * Checks how a purchase cost is turned into debug text and into the look of a buy button. Both
 * tests run over tables of costs, built by one helper or taken from the shared null cost. The
 * button test reuses the same two images and label for all its cases, so each case also shows that
 * what the previous one left behind is overwritten. Log counts are taken per case, which makes an
 * unexpected message fail as surely as a missing one.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/DataAsset.h"
#include "platform/core/Errors.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/EngineHarness.h"
#include "ui/screens/PurchaseCost.h"

using namespace platform;
using VeskaEngine::PurchaseCost;
using EType = PurchaseCost::EType;

namespace {

// Sets all four properties whatever the type is, so a case names only the value its type reads and
// leaves the rest at zero or empty.
PurchaseCost Cost(EType type, int amount = 0, std::string product = {}, std::string placement = {}) {
    PurchaseCost cost;
    cost._pType(type);
    cost._pHardSoftCurrencyAmount(amount);
    cost._pRealCurrencyPurchaseId(std::move(product));
    cost._pRewardAdPlacementId(std::move(placement));
    return cost;
}

TEST(PurchaseCost, ToStringNamesTheTypeAndItsValue) {
    struct Case {
        PurchaseCost cost;
        const char* text;
    };
    // Each type prints its prefix and the single field it uses. The amount is printed as it
    // stands, sign included, so -2 in hard currency gives "HARD:-2".
    const Case cases[] = {
        {PurchaseCost::NULL_, "NULL"},
        {Cost(EType::SOFT_CURRENCY, 5), "SOFT:5"},
        {Cost(EType::HARD_CURRENCY, -2), "HARD:-2"},
        {Cost(EType::REAL_CURRENCY, 0, "gems_small"), "REAL:gems_small"},
        {Cost(EType::REWARD_VIDEO_AD, 0, {}, "rv_shop"), "RVAD:rv_shop"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.cost.ToString(), c.text);
    // 9 lies outside the enumerators and has to throw. Reaching the line after the call is a
    // failure, and an error of another type passes this catch and fails the test too.
    try {
        (void)Cost(static_cast<EType>(9)).ToString();
        ADD_FAILURE() << "no error";
    } catch (const ArgumentOutOfRangeError& e) {
        EXPECT_NE(std::string(e.what()).find("Unhandled type: 9"), std::string::npos) << e.what();
    }
}

TEST(PurchaseCost, TheButtonHelperDressesTheButtonForEachCostType) {
    kelmo::test::EngineHarness h;
    const std::vector<Ref<UiImage>> images = {SceneObject::Create("Icon")->AddComponent<UiImage>(),
                                              SceneObject::Create("Frame")->AddComponent<UiImage>()};
    auto label = SceneObject::Create("Cost")->AddComponent<RichTextLabel>();
    const auto coin = DataAsset::Create<UiSprite>();
    const auto coinFrame = DataAsset::Create<UiSprite>();
    const auto gem = DataAsset::Create<UiSprite>();
    // Only the two game currencies have an entry. Real money, adverts and the null cost find no
    // sprites here, so both images must end up disabled for them.
    const std::map<EType, PurchaseCost::Sprites> sprites = {
        {EType::SOFT_CURRENCY, {coin, coinFrame}}, {EType::HARD_CURRENCY, {gem}},  // shorter than the images
    };
    struct Case {
        const char* name;
        PurchaseCost cost;
        // Empty means that the store has given no price text, which for real currency leads to an
        // empty label and a warning.
        std::optional<std::string> price;
        const char* text;
        std::vector<Ref<UiSprite>> shown;  // per image; empty: disabled
        const char* warning;
        const char* error;
    };
    const Case cases[] = {
        {"soft", Cost(EType::SOFT_CURRENCY, 120), std::nullopt, "120", {coin, coinFrame}, nullptr, nullptr},
        {"hard", Cost(EType::HARD_CURRENCY, 5), std::nullopt, "5", {gem, {}}, nullptr, nullptr},
        {"real with the store's price",
         Cost(EType::REAL_CURRENCY, 0, "gems_small"),
         "4,99 EUR",
         "4,99 EUR",
         {{}, {}},
         nullptr,
         nullptr},
        {"real without a price",
         Cost(EType::REAL_CURRENCY, 0, "gems_small"),
         std::nullopt,
         "",
         {{}, {}},
         "[PurchaseCost] SetupPurchaseButtonHelper: No price text for gems_small",
         nullptr},
        {"advert",
         Cost(EType::REWARD_VIDEO_AD, 0, {}, "rv_shop"),
         std::nullopt,
         "Watch",
         {{}, {}},
         nullptr,
         nullptr},
        {"none",
         PurchaseCost::NULL_,
         std::nullopt,
         "",
         {{}, {}},
         nullptr,
         "[PurchaseCost] SetupPurchaseButtonHelper: Unexpected cost type: NULL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the counts below would add up over the cases.
        h.log().Clear();
        // Old text makes a skipped write visible: the case without a price must turn "old" into an
        // empty label, not leave it.
        label->SetText("old");
        // The images keep their state between cases. The soft case enables both, so the hard case,
        // with one sprite for two images, has to empty and disable the second one.
        PurchaseCost::SetupPurchaseButtonHelper(images, &sprites, label, c.cost, std::string("Watch"),
                                                c.price);
        EXPECT_EQ(label->text(), c.text);
        for (std::size_t i = 0; i < images.size(); ++i) {
            EXPECT_EQ(images[i]->sprite(), c.shown[i]) << i;
            EXPECT_EQ(images[i]->enabled(), static_cast<bool>(c.shown[i])) << i;
        }
        // Checked in every case, with zero expected where the table holds a null pointer.
        EXPECT_EQ(h.log().Count(LogType::Warning), c.warning ? 1u : 0u);
        if (c.warning) {
            EXPECT_TRUE(h.log().Contains(LogType::Warning, c.warning));
        }
        EXPECT_EQ(h.log().Count(LogType::Error), c.error ? 1u : 0u);
        if (c.error) {
            EXPECT_TRUE(h.log().Contains(LogType::Error, c.error));
        }
    }
    // Without a sprite dictionary every image is emptied.
    PurchaseCost::SetupPurchaseButtonHelper(images, nullptr, label, Cost(EType::SOFT_CURRENCY, 1));
    // The missing dictionary affects the images alone; the label still gets the amount.
    EXPECT_FALSE(images[0]->enabled());
    EXPECT_EQ(label->text(), "1");
}

}  // namespace
