/*
 * Checks when a cached handle to one saved value goes to the store and when it answers from its
 * cache. The fixture hands the handle a reader and a writer that count their calls and pass them
 * on to the save facade, so a test can tell a cache hit from a real access. Saves are counted
 * through the facade's save event, and the store in memory counts flushes, which shows how far a
 * change has travelled.
 */
#include "runtime/savedata/SaveDataValue.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Delegate.h"
#include "tests/runtime/savedata/SaveDataTestStore.h"

namespace {

using VeskaEngine::SaveData::ISaveDataGroup;
using VeskaEngine::SaveData::SaveDataFacade;
template <class T>
using Handle = VeskaEngine::SaveData::SaveDataValue<T>;

// Counts the handle's reads and writes and the store-wide saves.
class SaveDataValue : public kelmo::test::SaveDataTestStore {
protected:
    void SetUp() override {
        SaveDataTestStore::SetUp();
        SaveDataFacade::_pOnSave().Subscribe(platform::Delegate<void()>::Keyed(1, [this] { ++saves; }));
    }
    // The function captures the fixture, so a handle built with it must not outlive the test.
    Handle<float>::DGetValue Reader() {
        return [this](const std::string& key, float d, ISaveDataGroup* group) {
            ++reads;
            return SaveDataFacade::GetFloat(key, d, group);
        };
    }
    Handle<float>::DSetValue Writer() {
        return [this](const std::string& key, float v, ISaveDataGroup* group) {
            ++writes;
            SaveDataFacade::SetFloat(key, v, group);
        };
    }
    int reads = 0;
    int writes = 0;
    int saves = 0;
};

TEST_F(SaveDataValue, AbsentKeyGivesTheDefaultWithoutCallingTheReader) {
    Handle<float> h("SLN", Reader(), Writer(), 0.5f, "SSFC", false);
    EXPECT_EQ(h._pValue(), 0.5f);
    store.SetFloat("SSFC_SLN", 3.0f);  // the cache is not refreshed
    EXPECT_EQ(h._pValue(), 0.5f);
    EXPECT_EQ(reads, 0);
}

// The value is stored after the handle is built and still read as 2.0, so building a handle reads
// nothing. A group name and a group object both lead to the same key prefix, SSFC_.
TEST_F(SaveDataValue, ReadsTheKeyOfItsOwnGroupOnce) {
    store.SetInt("SSFC_INS", 0);
    Handle<bool> ins("INS", &SaveDataFacade::GetBool, &SaveDataFacade::SetBool, true, "SSFC", false);
    EXPECT_FALSE(ins._pValue());
    Handle<float> h("SLN", Reader(), Writer(), 0.0f, SaveDataFacade::FindOrCreateSaveDataGroup("SSFC"),
                    false);
    store.SetFloat("SSFC_SLN", 2.0f);
    EXPECT_EQ(h._pValue(), 2.0f);
    EXPECT_EQ(h._pValue(), 2.0f);
    EXPECT_EQ(reads, 1);
}

TEST_F(SaveDataValue, OnlyRealChangesWriteAndAFirstSetAlwaysWrites) {
    store.SetFloat("SSFC_SLN", 1.0f);
    Handle<float> h("SLN", Reader(), Writer(), 0.0f, "SSFC", false);
    // Equal to the stored 1.0, but the handle has cached nothing yet to compare with, so it
    // writes.
    h._pValue(1.0f);
    EXPECT_EQ(writes, 1);
    h._pValue(1.0f);
    EXPECT_EQ(writes, 1);
    h._pValue(2.0f);
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(store.GetFloat("SSFC_SLN", 0.0f), 2.0f);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(store.flushCount(), 0);
}

TEST_F(SaveDataValue, SaveOnSetSavesTheWholeStoreOncePerChangeAndDelete) {
    SaveDataFacade::CreateSaveDataGroup("other");
    // A null group stores under the bare key "v". Each save flushes both groups, so the set brings
    // the flushes to 2 and the delete to 4.
    Handle<float> h("v", Reader(), Writer(), 0.0f, std::shared_ptr<ISaveDataGroup>(), true);
    h._pValue(4.0f);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(store.flushCount(), 2);  // the global group and "other"
    h._pValue(4.0f);
    EXPECT_EQ(saves, 1);
    h.Delete();
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(store.flushCount(), 4);
    EXPECT_FALSE(store.HasKey("v"));
    EXPECT_FALSE(SaveDataFacade::HasKey("v"));
    EXPECT_EQ(h._pValue(), 0.0f);
}

TEST_F(SaveDataValue, DefaultGetterIsAskedOnEveryReadWithAnEmptyCache) {
    int asked = 0;
    float fallback = 7.0f;
    Handle<float> h(
        "v", Reader(), Writer(),
        [&] {
            ++asked;
            return fallback;
        },
        "G", false);
    EXPECT_EQ(h._pValue(), 7.0f);
    EXPECT_EQ(h._pValue(), 7.0f);
    EXPECT_EQ(asked, 1);
    store.SetFloat("G_v", 1.0f);
    h.Delete();  // the key exists again only in the store, so the next read adopts it
    store.SetFloat("G_v", 1.0f);
    EXPECT_EQ(h._pValue(), 1.0f);
    EXPECT_EQ(asked, 2);  // asked even though the key exists: it is the reader's default
}

TEST_F(SaveDataValue, CopiesCarryTheirOwnCache) {
    Handle<float> a("v", Reader(), Writer(), 0.0f, "G", false);
    a._pValue(1.0f);
    // b takes over the cached 1.0; its write of 2.0 then reaches the shared key G_v but not a's
    // cache.
    Handle<float> b = a;
    b._pValue(2.0f);
    EXPECT_EQ(a._pValue(), 1.0f);
    EXPECT_EQ(store.GetFloat("G_v", 0.0f), 2.0f);
}

}  // namespace
