/*
 * Checks the save back-end that sits on the preferences store. Setters put their value into the
 * store at once, in the same integer, float or text forms that the raw reads expect, while
 * flushing is left to Save. Dates go through extension functions that take the back-end as their
 * first argument. Absent keys, and keys holding another kind of value, give the caller's default.
 */
#include "runtime/savedata/SaveDataBackend_LocalPrefs.h"

#include <gtest/gtest.h>

#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "runtime/savedata/SaveDataBackendExtensions.h"

namespace {

using platform::DateTime;
using VeskaEngine::SaveDataBackendExtensions;

class SaveDataBackend_LocalPrefs : public ::testing::Test {
protected:
    void SetUp() override { platform::Prefs::Install(&store); }
    void TearDown() override { platform::Prefs::Install(nullptr); }
    platform::MemoryPrefsStore store;
    // Built before SetUp installs the store, so the back-end cannot depend on a store being
    // present at construction.
    VeskaEngine::SaveData::SaveDataBackend_LocalPrefs backend;
};

TEST_F(SaveDataBackend_LocalPrefs, WritesTheStoredFormsAndOnlySaveFlushes) {
    EXPECT_EQ(backend._pSaveDataBackendId(), "LocalPrefs");
    backend.SetBool("b", true);
    backend.SetInt("i", -7);
    backend.SetLong("l", 1234567890123LL);
    backend.SetULong("u", 5u);
    backend.SetFloat("f", 0.25f);
    backend.SetDouble("d", 2.5);
    backend.SetString("s", "text");
    SaveDataBackendExtensions::SetDateTime(backend, "t", DateTime(2023, 12, 31, 23, 59, 58));
    SaveDataBackendExtensions::SetDate(backend, "day", DateTime(2023, 12, 31, 23, 59, 58));
    // Load and the deletion of an absent key belong to the sequence so that the flush count of 0
    // below covers them as well.
    backend.Load();
    backend.DeleteKey("gone");

    EXPECT_EQ(store.GetInt("b", -1), 1);
    EXPECT_EQ(store.GetInt("i", 0), -7);
    EXPECT_EQ(store.GetString("l"), std::optional<std::string>("1234567890123"));
    EXPECT_EQ(store.GetString("u"), std::optional<std::string>("5"));
    EXPECT_EQ(store.GetFloat("f", 0.0f), 0.25f);
    EXPECT_EQ(store.GetString("d"), std::optional<std::string>("2.5"));
    EXPECT_EQ(store.GetString("s"), std::optional<std::string>("text"));
    EXPECT_EQ(store.GetString("t"), std::optional<std::string>("12/31/2023 23:59:58"));
    EXPECT_EQ(store.GetString("day"), std::optional<std::string>("12/31/2023"));
    EXPECT_EQ(store.flushCount(), 0);

    EXPECT_TRUE(backend.GetBool("b", false));
    EXPECT_EQ(backend.GetLong("l", 0), 1234567890123LL);
    EXPECT_EQ(backend.GetULong("u", 0), 5u);
    EXPECT_EQ(backend.GetDouble("d", 0.0), 2.5);
    EXPECT_EQ(SaveDataBackendExtensions::GetDateTime(backend, "t", DateTime()),
              DateTime(2023, 12, 31, 23, 59, 58));
    // The stored text has only the day, so the time 23:59:58 is gone and midnight comes back.
    EXPECT_EQ(SaveDataBackendExtensions::GetDateTime(backend, "day", DateTime()), DateTime(2023, 12, 31));

    backend.Save();
    EXPECT_EQ(store.flushCount(), 1);
}

TEST_F(SaveDataBackend_LocalPrefs, AbsentKeysGiveTheDefaultsIncludingNoText) {
    EXPECT_FALSE(backend.HasKey("x"));
    EXPECT_EQ(backend.GetInt("x", 4), 4);
    EXPECT_EQ(backend.GetFloat("x", 1.5f), 1.5f);
    EXPECT_EQ(backend.GetString("x", "d"), std::optional<std::string>("d"));
    // The result is optional, so a caller can pass no text as the default and tell an absent key
    // from a stored one.
    EXPECT_EQ(backend.GetString("x", std::nullopt), std::nullopt);
    // Presence and readability differ: the integer makes HasKey true, yet a text read still falls
    // back to its default.
    store.SetInt("x", 3);  // another kind than asked for
    EXPECT_TRUE(backend.HasKey("x"));
    EXPECT_EQ(backend.GetString("x", "d"), std::optional<std::string>("d"));
    backend.DeleteKey("x");
    EXPECT_FALSE(store.HasKey("x"));
}

}  // namespace
