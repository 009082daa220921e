/*
 * Runs the currency load job and the save event against stored balances, and checks which texts
 * are accepted, what is written back and when listeners are told. The fixture counts coin and gem
 * events from before the first load, so an event raised by loading would show. A test places the
 * start values, stores any balances it needs and then loads, in that order, because the job reads
 * both. Coins and gems follow the same rules under separate keys.
 */
#include "game/economy/CurrencyController.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/world/GameData.h"
#include "platform/core/Delegate.h"
#include "tests/game/GameTestSupport.h"

using namespace platform;
using Facade = VeskaEngine::SaveData::SaveDataFacade;

namespace {

// The digests are written out so that the checks using them do not rest on the controller's own
// hash function.
constexpr const char* kDigest250 = "1e472b39b105d349bcd069c4a711b44a2fffb8e274714bb07ecfff69a9a7f67b";
constexpr const char* kDigest12_5 = "b902cc4550838229a710bfec4c38cbc7eb11082367a409df9135e7f007a96bda";
// This digest and the next match their texts, so a refusal can only come from the value not being
// finite.
constexpr const char* kDigestNaN = "d5b592c05dc25b5032553f1b27f4139be95e881f73db33b02b05ab20c3f9981e";
constexpr const char* kDigestInfinity = "d0067cad9a63e0813759a2bb841051ca73570c0da2e08e840a8eb45db6a7a010";

class CurrencyControllerTest : public kelmo::test::GameTest {
protected:
    void SetUp() override {
        CurrencyController::_OnCoinValueChanged().Subscribe(
            Delegate<void()>::Keyed(1, [this] { ++coinEvents; }));
        CurrencyController::_OnGemValueChanged().Subscribe(
            Delegate<void()>::Keyed(1, [this] { ++gemEvents; }));
    }
    // Call it before Load. The two defaults differ, so coins that fell back to the gems' start
    // value would be noticed.
    void PlaceGameData(double startCoins = 50, double startGems = 5) {
        auto data = DataAsset::Create<GameData>();
        data->_startCoins = startCoins;
        data->_startGems = startGems;
        PlaceDataAssets({Ref<DataAsset>(data)});
    }
    void Load() { RunJob<CurrencyController>("Currency"); }
    static std::string Stored(const char* key) { return Facade::GetString(key, "<none>").value_or("<null>"); }
    static void Store(const char* key, std::optional<std::string> text) {
        // Deleting first makes nullopt mean an absent key, not the text left by the case before.
        Facade::DeleteKey(key);
        if (text)
            Facade::SetString(key, *text);
    }

    int coinEvents = 0;
    int gemEvents = 0;
};

TEST_F(CurrencyControllerTest, ABalanceLoadsOnlyWithTheDigestOfItsTextElseTheStartValueApplies) {
    PlaceGameData(50, 5);
    std::string upper250 = kDigest250;
    // The cast to unsigned char is needed because toupper is undefined for negative values.
    for (char& c : upper250)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    struct Case {
        const char* name;
        std::optional<std::string> text;
        std::optional<std::string> digest;
        double expected;
    };
    // The digest is compared with the text of the parsed number, not with the stored characters:
    // "250.0" becomes 250 and matches the digest of "250", and "lots" becomes 0 and matches that
    // of "0". "1E+400" overflows to infinity and is refused although its digest matches.
    const Case cases[] = {
        {"first launch", std::nullopt, std::nullopt, 50},
        {"250 with its digest", "250", kDigest250, 250},
        {"12.5 with its digest", "12.5", kDigest12_5, 12.5},
        {"written in another form of the same number", "250.0", kDigest250, 250},
        {"digest missing", "250", std::nullopt, 50},
        {"balance missing", std::nullopt, kDigest250, 50},
        {"edited balance", "300", kDigest250, 50},
        {"upper-case digest", "250", upper250, 50},
        {"not a number, digest of 0", "lots", CurrencyController::CryptoHash("0"), 0},
        {"NaN with its digest", "NaN", kDigestNaN, 50},
        {"Infinity with its digest", "Infinity", kDigestInfinity, 50},
        {"too large to be finite", "1E+400", CurrencyController::CryptoHash("Infinity"), 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store("cc_c", c.text);
        Store("cc_ch", c.digest);
        Store("cc_g", c.text);
        Store("cc_gh", c.digest);
        Load();
        EXPECT_EQ(CurrencyController::_pCoins(), c.expected);
        // No case stores 50, so 50 coins mean that the start values applied, and the gems must
        // then be 5.
        EXPECT_EQ(CurrencyController::_pGems(), c.expected == 50 ? 5 : c.expected);
    }
    // Neither counter can go below zero, so a sum of 0 proves both are 0 after all the loads.
    EXPECT_EQ(coinEvents + gemEvents, 0);
    EXPECT_TRUE(h.log().entries().empty()) << h.log().Dump();
}

TEST_F(CurrencyControllerTest, TheSaveEventWritesEachBalanceAsItsTextWithTheDigestOfThatText) {
    PlaceGameData(0, 5);
    Load();
    CurrencyController::AddCoins(12.5);
    Facade::Save();
    EXPECT_EQ(Stored("cc_c"), "12.5");
    EXPECT_EQ(Stored("cc_ch"), kDigest12_5);
    // Gems never changed are written all the same.
    EXPECT_EQ(Stored("cc_g"), "5");
    EXPECT_EQ(Stored("cc_gh"), CurrencyController::CryptoHash("5"));

    // A whole number, both exponent forms, a negative, and a sum that is not exactly 0.3.
    for (const double balance : {250.0, 1e15, 1e-5, -0.5, 0.1 + 0.2}) {
        SCOPED_TRACE(balance);
        // Taking the balance from itself leaves exactly 0, so the next addition gives the listed
        // value without rounding left over from the last one.
        CurrencyController::DeductCoins(CurrencyController::_pCoins());
        CurrencyController::AddCoins(balance);
        Facade::Save();
        EXPECT_EQ(Stored("cc_c"), CurrencyController::BalanceText(balance));
        EXPECT_EQ(Stored("cc_ch"), CurrencyController::CryptoHash(Stored("cc_c")));
    }
    // The loop compares BalanceText with itself; these literals pin down the form it gives.
    EXPECT_EQ(CurrencyController::BalanceText(250), "250");
    EXPECT_EQ(CurrencyController::BalanceText(1e15), "1E+15");
    EXPECT_EQ(CurrencyController::BalanceText(1e-5), "1E-05");
}

TEST_F(CurrencyControllerTest, ChangesAreUnboundedAndRaiseOneEventEach) {
    PlaceGameData(0.5, 0);
    Load();
    // 0.5 less 1 is -0.5: a deduction is neither refused nor stopped at zero, and it still raises
    // its event.
    CurrencyController::DeductCoins(1);
    EXPECT_EQ(CurrencyController::_pCoins(), -0.5);
    EXPECT_EQ(coinEvents, 1);
    CurrencyController::AddCoins(2);
    EXPECT_EQ(CurrencyController::_pCoins(), 1.5);
    CurrencyController::AddGems(3);
    CurrencyController::DeductGems(4);
    EXPECT_EQ(CurrencyController::_pGems(), -1);
    EXPECT_EQ(coinEvents, 2);
    EXPECT_EQ(gemEvents, 2);
}

TEST_F(CurrencyControllerTest, WithoutGameDataNothingLoadsAndTheSavedBalancesAreLeftAlone) {
    // A valid pair is stored, so only the absent game data can keep it from loading.
    Facade::SetString("cc_c", "250");
    Facade::SetString("cc_ch", kDigest250);
    Load();
    EXPECT_EQ(CurrencyController::_pCoins(), 0);
    EXPECT_EQ(CurrencyController::_pGems(), 0);
    // A save after the skipped load must not write the zeros in memory over the 250, nor create
    // the gem keys.
    Facade::Save();
    EXPECT_EQ(Stored("cc_c"), "250");
    EXPECT_EQ(Stored("cc_ch"), kDigest250);
    EXPECT_FALSE(Facade::HasKey("cc_g"));
    EXPECT_FALSE(Facade::HasKey("cc_gh"));
}

}  // namespace
