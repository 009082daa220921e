/*
 * Drives the choice, listing and deletion of save slots and checks what reaches the store. The
 * fixture gathers the events of the save facade and of the slot facade in one list, so their order
 * across both can be compared. A slot's values live in a group named after its number, slot0 for
 * 0, while the current number and the list of used slots are kept under SDF_CSI and SDF_SIL. The
 * number -1 stands for no slot.
 */
#include "runtime/savedata/SaveSlotFacade.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Delegate.h"
#include "tests/runtime/savedata/SaveDataTestStore.h"

namespace {

using platform::Delegate;
using platform::LogType;
using VeskaEngine::SaveData::SaveDataFacade;
using Slots = VeskaEngine::SaveData::SaveSlotFacade;

// Records the save, loaded and slot-changed events in order.
class SaveSlotFacade : public kelmo::test::SaveDataTestStore {
protected:
    void SetUp() override {
        SaveDataTestStore::SetUp();
        SaveDataFacade::_pOnSave().Subscribe(
            Delegate<void()>::Keyed(1, [this] { events.push_back("save"); }));
        SaveDataFacade::_pOnLoaded().Subscribe(
            Delegate<void()>::Keyed(2, [this] { events.push_back("loaded"); }));
        Slots::_OnCurrentSlotChanged().Subscribe(
            Delegate<void()>::Keyed(3, [this] { events.push_back("changed"); }));
    }
    // The slots are reset first, while the save facade still has its groups and the store is
    // installed; the base then takes both away.
    void TearDown() override {
        Slots::Reset();
        SaveDataTestStore::TearDown();
    }
    std::vector<std::string> events;
};

TEST_F(SaveSlotFacade, ChoosingTheFirstSlotSavesStoresLoadsAndTellsInThatOrder) {
    EXPECT_EQ(Slots::_pCurrentSlot(), -1);
    // Choosing the number that is already current does nothing: no event and no flush.
    Slots::SetCurrentSlot(-1);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(store.flushCount(), 0);

    Slots::SetCurrentSlot(0);
    EXPECT_EQ(events, (std::vector<std::string>{"save", "loaded", "changed"}));
    EXPECT_EQ(store.GetInt("SDF_CSI", -5), 0);
    EXPECT_EQ(store.flushCount(), 2);  // the global group's save, then the slot number's
    EXPECT_FALSE(store.HasKey("SDF_SIL"));
    EXPECT_EQ(SaveDataFacade::FindSaveDataGroup("slot0"), nullptr);

    EXPECT_EQ(Slots::GetInt("k", 3), 3);  // even a read makes the slot's group and lists it
    EXPECT_NE(SaveDataFacade::FindSaveDataGroup("slot0"), nullptr);
    EXPECT_EQ(Text("SDF_SIL"), "0");
    EXPECT_TRUE(Slots::HasSlotData(0));
    Slots::SetString("name", "Ada");
    EXPECT_EQ(Text("slot0_name"), "Ada");
    // Only the written name is listed, with its type; the earlier read of k left no entry.
    EXPECT_EQ(Text("slot0_SDGKLK"), "name:STRING");
}

TEST_F(SaveSlotFacade, LeavingEverySlotSavesIntoTheOldSlotAndDropsLaterAccess) {
    SaveDataFacade::_pOnSave().Subscribe(
        Delegate<void()>::Keyed(4, [] { Slots::SetInt("writtenAt", Slots::_pCurrentSlot()); }));
    Slots::SetCurrentSlot(1);
    // The save event comes before the number changes, so the subscriber still sees 1 and writes it
    // into slot1.
    Slots::SetCurrentSlot(2);
    EXPECT_EQ(store.GetInt("slot1_writtenAt", 0), 1);
    events.clear();

    Slots::SetCurrentSlot(-1);
    // Leaving for -1 raises no "loaded", unlike a move to a real slot.
    EXPECT_EQ(events, (std::vector<std::string>{"save", "changed"}));
    EXPECT_EQ(store.GetInt("slot2_writtenAt", 0), 2);
    EXPECT_EQ(store.GetInt("SDF_CSI", 0), -1);
    EXPECT_EQ(Text("SDF_SIL"), "1|2");

    Slots::SetInt("k", 5);
    EXPECT_EQ(Slots::GetInt("writtenAt", -7), -7);
    EXPECT_FALSE(Slots::HasKey("writtenAt"));
    EXPECT_FALSE(store.HasKey("slot-1_k"));
}

// Split at the bars, the text gives 0, an empty piece, x, -3 and 4, so two slots and three errors.
// Three questions still log only three errors in all, so the list is parsed once and kept.
TEST_F(SaveSlotFacade, StoredSlotListSkipsWhatIsNotASlotNumber) {
    store.SetString("SDF_SIL", "0||x|-3|4");
    EXPECT_TRUE(Slots::HasSlotData(0));
    EXPECT_TRUE(Slots::HasSlotData(4));
    EXPECT_FALSE(Slots::HasSlotData(-3));
    EXPECT_TRUE(log.Contains(LogType::Error, "[SaveSlotFacade] get__pSlotIdxList: Unexpected idxStr: x"));
    EXPECT_TRUE(log.Contains(LogType::Error, "[SaveSlotFacade] get__pSlotIdxList: Unexpected idx: -3"));
    EXPECT_EQ(log.Count(LogType::Error), 3u);  // the empty piece too
    EXPECT_EQ(Text("SDF_SIL"), "0||x|-3|4");   // reading does not rewrite it
}

TEST_F(SaveSlotFacade, DeletingASlotRemovesItsKeysAndItsNumber) {
    Slots::SetCurrentSlot(4);
    Slots::SetInt("a", 1);
    Slots::SetCurrentSlot(5);
    Slots::SetInt("b", 2);
    EXPECT_EQ(Text("SDF_SIL"), "4|5");
    const int flushes = store.flushCount();

    Slots::DeleteSlotData(4);
    EXPECT_FALSE(store.HasKey("slot4_a"));
    EXPECT_FALSE(store.HasKey("slot4_SDGKLK"));
    EXPECT_FALSE(Slots::HasSlotData(4));
    EXPECT_EQ(Text("SDF_SIL"), "5");
    EXPECT_EQ(store.flushCount(), flushes + 1);

    // Deleting the current slot keeps the number; the next access starts it afresh.
    Slots::DeleteSlotData(5);
    EXPECT_EQ(Slots::_pCurrentSlot(), 5);
    EXPECT_EQ(Slots::GetInt("b", -1), -1);
    EXPECT_EQ(Text("SDF_SIL"), "5");
}

// A slot whose group was never used in this run still has its keys in the store.
TEST_F(SaveSlotFacade, DeletingASlotUntouchedThisRunRemovesItsStoredKeys) {
    store.SetInt("slot4_a", 1);
    store.SetString("slot4_SDGKLK", "a:INT;SDGKLK:STRING");
    store.SetString("SDF_SIL", "4");
    Slots::DeleteSlotData(4);
    EXPECT_FALSE(store.HasKey("slot4_a"));
    EXPECT_FALSE(store.HasKey("slot4_SDGKLK"));
    EXPECT_EQ(Text("SDF_SIL"), "");

    Slots::SetCurrentSlot(4);
    // The read finds no old value but makes the group again, so 4 is listed once more.
    EXPECT_EQ(Slots::GetInt("a", -1), -1);
    EXPECT_EQ(Text("SDF_SIL"), "4");
}

}  // namespace
