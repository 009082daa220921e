/*
 * Checks how the inventory is loaded from its text and digest, changed in memory and written back
 * by the save event. The fixture counts resource events and fish events apart, so a change
 * reported to the wrong listeners is noticed. Nothing can be held until the load job has run;
 * after it there is an inventory even when the stored one was refused. Tests that start from a
 * save therefore store the two keys first, then load, then look at the record.
 */
#include "game/economy/InventoryController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>

#include "platform/core/Delegate.h"
#include "platform/reflect/RecordJson.h"
#include "tests/game/GameTestSupport.h"

using namespace platform;
using EFishType = GameDefines::EFishType;
using EResourceType = GameDefines::EResourceType;
using Facade = VeskaEngine::SaveData::SaveDataFacade;
using Inventory = InventoryController::Inventory;

namespace {

// The digests below belong to these exact characters: a changed space, field order or entry order
// in a text needs a new digest.
constexpr const char* kEmptyText = R"({"_resources":[],"_fish":[]})";
constexpr const char* kEmptyDigest = "576e1aab0b6b1ea996d6d8090bc3a9e57a25b32681070ad5099745880057c8c9";
constexpr const char* kFilledText =
    R"({"_resources":[{"_type":0,"_amount":1},{"_type":1,"_amount":2}],"_fish":[{"_type":1,"_amount":1}]})";
constexpr const char* kFilledDigest = "3861cc2f4fb713c6c4e0f761d3b65dc2d768822635c65045ddaa7d6dd71c2198";

class InventoryControllerTest : public kelmo::test::GameTest {
protected:
    void SetUp() override {
        InventoryController::_OnInventoryChanged().Subscribe(
            Delegate<void()>::Keyed(1, [this] { ++resourceEvents; }));
        InventoryController::_OnNumFishChanged().Subscribe(
            Delegate<void()>::Keyed(1, [this] { ++fishEvents; }));
    }
    void Load() { RunJob<InventoryController>("Inventory"); }
    static std::string Stored(const char* key) { return Facade::GetString(key, "<none>").value_or("<null>"); }
    // Both keys are cleared first, so a missing argument leaves its key absent whatever the
    // previous case stored.
    static void Store(std::optional<std::string> text, std::optional<std::string> digest) {
        Facade::DeleteKey("ic_");
        Facade::DeleteKey("ic_h");
        if (text)
            Facade::SetString("ic_", *text);
        if (digest)
            Facade::SetString("ic_h", *digest);
    }
    // Needs a loaded inventory. The -999 marks a type without an entry, which is not the same as
    // an entry kept at 0 or one gone negative.
    static int Amount(EResourceType type) {
        for (const auto& r : InventoryController::_pInventory()->_resources) {
            if (r._type == type)
                return r._amount;
        }
        return -999;
    }

    int resourceEvents = 0;
    int fishEvents = 0;
};

TEST_F(InventoryControllerTest, TheSaveEventWritesTheCompactRecordAndItsDigest) {
    Load();
    // An inventory nobody has touched is written too, as the empty record.
    Facade::Save();
    EXPECT_EQ(Stored("ic_"), kEmptyText);
    EXPECT_EQ(Stored("ic_h"), kEmptyDigest);

    InventoryController::AddInventory(EResourceType::WOOD, 1);
    InventoryController::AddInventory(EResourceType::PLASTIC, 2);
    InventoryController::AddFish(EFishType::TUNA, 1);
    EXPECT_EQ(resourceEvents, 2);
    EXPECT_EQ(fishEvents, 1);
    Facade::Save();
    // Entries appear in the order in which their types were first added.
    EXPECT_EQ(Stored("ic_"), kFilledText);
    EXPECT_EQ(Stored("ic_h"), kFilledDigest);
    // Ties the hash function to a fixed digest, since other tests use it to build their own saves.
    EXPECT_EQ(InventoryController::CryptoHash(kFilledText), kFilledDigest);
}

TEST_F(InventoryControllerTest, OnlyATextWithItsExactDigestLoadsAndLoadingRaisesNoEvent) {
    std::string upper = kFilledDigest;
    // Only the letters a to f change, so this is the same digest value in another spelling, and it
    // must still be refused.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    // A cut-off array. Its digest is correct, so it gets past that check and must be refused when
    // it is parsed.
    const std::string notAnInventory = "[1,2";
    struct Case {
        const char* name;
        std::optional<std::string> text;
        std::optional<std::string> digest;
        bool loads;
    };
    // The case that loads comes first, so each later one also shows that a refused save replaces
    // the filled inventory with an empty one instead of leaving it.
    const Case cases[] = {
        {"text and digest", kFilledText, kFilledDigest, true},
        {"first launch", std::nullopt, std::nullopt, false},
        {"digest missing", kFilledText, std::nullopt, false},
        {"text missing", std::nullopt, kFilledDigest, false},
        {"upper-case digest", kFilledText, upper, false},
        {"edited text", R"({"_resources":[{"_type":0,"_amount":99}],"_fish":[]})", kFilledDigest, false},
        {"digest of text that is not an inventory", notAnInventory,
         InventoryController::CryptoHash(notAnInventory), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store(c.text, c.digest);
        Load();
        const Inventory* inventory = InventoryController::_pInventory();
        // A refused save still has to give an inventory, and the checks below read through this
        // pointer.
        ASSERT_NE(inventory, nullptr);
        if (c.loads) {
            EXPECT_EQ(InventoryController::GetNumFish(), 1);
            EXPECT_EQ(Amount(EResourceType::WOOD), 1);
            EXPECT_EQ(Amount(EResourceType::PLASTIC), 2);
            // Writing the loaded record gives back the same characters, so loading and saving
            // again keeps the digest valid.
            EXPECT_EQ(ToJson(*inventory), kFilledText);
        } else {
            EXPECT_EQ(ToJson(*inventory), kEmptyText);
        }
        // The keys stay as they were until the next save.
        EXPECT_EQ(Facade::HasKey("ic_"), c.text.has_value());
    }
    EXPECT_EQ(resourceEvents, 0);
    EXPECT_EQ(fishEvents, 0);
    EXPECT_TRUE(h.log().entries().empty()) << h.log().Dump();
}

TEST_F(InventoryControllerTest, EntriesAtZeroAreKeptAndRemovingAnAbsentTypeChangesNothing) {
    Load();
    InventoryController::AddInventory(EResourceType::WOOD, 1);
    EXPECT_TRUE(InventoryController::HasResource(EResourceType::WOOD));
    InventoryController::RemoveResource(EResourceType::WOOD, 1);
    // The entry still exists here; HasResource asks for an amount above zero, not for an entry.
    EXPECT_FALSE(InventoryController::HasResource(EResourceType::WOOD));
    EXPECT_EQ(Amount(EResourceType::WOOD), 0);
    EXPECT_EQ(resourceEvents, 2);

    // Neither type has an entry, so the calls add none and raise no event: the counts stay at 2
    // and 0.
    InventoryController::RemoveResource(EResourceType::PLASTIC, 1);
    InventoryController::RemoveFish(EFishType::TUNA, 1);
    EXPECT_EQ(resourceEvents, 2);
    EXPECT_EQ(fishEvents, 0);
    Facade::Save();
    // WOOD stays in the list at 0, while PLASTIC, removed without ever being added, does not
    // appear.
    EXPECT_EQ(Stored("ic_"), R"({"_resources":[{"_type":0,"_amount":0}],"_fish":[]})");

    // A removal past the held amount goes negative and is saved so.
    InventoryController::RemoveResource(EResourceType::WOOD, 2);
    EXPECT_EQ(Amount(EResourceType::WOOD), -2);
}

TEST_F(InventoryControllerTest, TheFirstFishTypeAboveZeroIsFound) {
    // Set to a real type beforehand, so that the NULL_ below can only come from the failed call.
    EFishType type = EFishType::TUNA;
    EXPECT_FALSE(InventoryController::TryGetFishType(type));  // before the job: no inventory
    EXPECT_EQ(type, EFishType::NULL_);

    Load();
    type = EFishType::TUNA;
    EXPECT_FALSE(InventoryController::TryGetFishType(type));
    EXPECT_EQ(type, EFishType::NULL_);
    // Leaves CLOWNFISH as the first entry, at 0. The search must pass over it to reach TUNA, and
    // the total is 0 + 2.
    InventoryController::AddFish(EFishType::CLOWNFISH, 1);
    InventoryController::RemoveFish(EFishType::CLOWNFISH, 1);
    InventoryController::AddFish(EFishType::TUNA, 2);
    EXPECT_TRUE(InventoryController::TryGetFishType(type));
    EXPECT_EQ(type, EFishType::TUNA);
    EXPECT_EQ(InventoryController::GetNumFish(), 2);
    // Two additions and one removal; the lookups raise nothing.
    EXPECT_EQ(fishEvents, 3);
}

TEST_F(InventoryControllerTest, BeforeTheJobNothingChangesAndNothingIsSaved) {
    // Load is not called in this test, so these changes have no inventory to act on and are
    // dropped without an event.
    InventoryController::AddInventory(EResourceType::WOOD, 1);
    InventoryController::AddFish(EFishType::TUNA, 1);
    InventoryController::RemoveResource(EResourceType::WOOD, 1);
    EXPECT_EQ(InventoryController::_pInventory(), nullptr);
    EXPECT_FALSE(InventoryController::HasResource(EResourceType::WOOD));
    EXPECT_EQ(InventoryController::GetNumFish(), 0);
    EXPECT_EQ(resourceEvents + fishEvents, 0);
    // Called directly, not through the save event, to show that Save itself writes nothing while
    // there is no inventory.
    InventoryController::Save();
    EXPECT_FALSE(Facade::HasKey("ic_"));
    EXPECT_FALSE(Facade::HasKey("ic_h"));
}

TEST_F(InventoryControllerTest, AmountsFromAnEditedSaveStopAtTheLimitsOfAnInt) {
    // Each amount is the largest int. The two fish entries add up to 4294967294, which an int
    // cannot hold, so the total must stop at INT_MAX.
    const std::string text =
        R"({"_resources":[{"_type":0,"_amount":2147483647}],)"
        R"("_fish":[{"_type":0,"_amount":2147483647},{"_type":1,"_amount":2147483647}]})";
    Store(text, InventoryController::CryptoHash(text));
    Load();
    EXPECT_EQ(InventoryController::GetNumFish(), INT_MAX);
    InventoryController::AddInventory(EResourceType::WOOD, 1);
    EXPECT_EQ(Amount(EResourceType::WOOD), INT_MAX);
    // Removing INT_MIN amounts to adding 2147483648, a number that is itself one too large for an
    // int, so the amount has to stay at the upper limit instead of wrapping round.
    InventoryController::RemoveResource(EResourceType::WOOD, INT_MIN);
    EXPECT_EQ(Amount(EResourceType::WOOD), INT_MAX);
}

}  // namespace
