/*
 * Checks the preference stores through their common interface, then the SQLite store's own
 * promises, then the static facade in front of them. The shared tests run once against memory and
 * once against SQLite, so both must agree on defaults, kinds and deletion. The SQLite tests
 * imitate an engine restart by destroying a store and opening another over the same temporary
 * folder, so what they read back has come from disk. Damage tests write broken bytes into the
 * database file before opening it. The facade tests install a store through process-wide state and
 * must uninstall it before that store goes out of scope.
 */
#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "tests/support/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using platform::IPrefsStore;
using platform::MemoryPrefsStore;
using SqliteStore = platform::SqlitePrefsStore;

using kelmo::test::TempFolder;

// The behaviour every store shares, run over each implementation.
template <typename Store>
class PrefsStore : public ::testing::Test {
protected:
    // Only the branch for the current Store is instantiated, so each store type needs just the
    // constructor used for it: a folder path for SQLite, no arguments for memory.
    std::unique_ptr<IPrefsStore> Make() {
        if constexpr (std::is_same_v<Store, SqliteStore>) {
            return std::make_unique<SqliteStore>(folder_.path());
        } else {
            return std::make_unique<Store>();
        }
    }
    // Belongs to the fixture, which outlives the test body, so a store held in a local variable
    // closes before the folder object is destroyed.
    TempFolder folder_;
};

using StoreTypes = ::testing::Types<MemoryPrefsStore, SqliteStore>;
TYPED_TEST_SUITE(PrefsStore, StoreTypes);

// A key holds one value of one kind. Reading it as another kind gives the caller's default, with
// no conversion, and setting it with another kind replaces the old value.
TYPED_TEST(PrefsStore, ReadsGiveDefaultsForAbsentKeysAndOtherKinds) {
    auto store = this->Make();
    EXPECT_FALSE(store->HasKey("k"));
    EXPECT_EQ(store->GetInt("k", 7), 7);
    EXPECT_EQ(store->GetFloat("k", 1.5f), 1.5f);
    // Without a default, an absent string reads as nullopt, which keeps it distinct from a stored
    // empty string.
    EXPECT_EQ(store->GetString("k"), std::nullopt);
    EXPECT_EQ(store->GetString("k", "dflt"), "dflt");

    store->SetString("k", "text");
    EXPECT_TRUE(store->HasKey("k"));
    EXPECT_EQ(store->GetInt("k", 7), 7);
    EXPECT_EQ(store->GetFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(store->GetString("k"), "text");

    // The int takes the place of the string under the same key: GetString now falls back to
    // "dflt", and GetFloat still gives 1.5 because an int is not widened to a float.
    store->SetInt("k", 3);
    EXPECT_EQ(store->GetInt("k", 7), 3);
    EXPECT_EQ(store->GetFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(store->GetString("k", "dflt"), "dflt");

    store->SetFloat("k", 0.25f);
    EXPECT_EQ(store->GetFloat("k"), 0.25f);
    EXPECT_EQ(store->GetInt("k", -1), -1);
}

TYPED_TEST(PrefsStore, DeleteKeyAndDeleteAll) {
    auto store = this->Make();
    store->SetInt("a", 1);
    // An empty string is a real value: the key exists and reads back as "", not as missing.
    store->SetString("b", "");
    EXPECT_TRUE(store->HasKey("b"));
    EXPECT_EQ(store->GetString("b"), "");
    store->DeleteKey("a");
    // Deleting an absent key must do nothing, and in particular must leave "b" alone.
    store->DeleteKey("never-set");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_TRUE(store->HasKey("b"));
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    // The store stays usable after DeleteAll; later sets start from an empty set of keys.
    store->SetInt("c", 2);
    EXPECT_EQ(store->GetInt("c"), 2);
}

// Opens a store in a folder, as the engine does at each start.
class SqlitePrefsStore : public ::testing::Test {
protected:
    // Can be called repeatedly in one test. Each call builds a new store over the same folder, so
    // close the earlier one first to imitate a restart.
    std::unique_ptr<SqliteStore> Open() { return std::make_unique<SqliteStore>(folder_.path()); }
    TempFolder folder_;
};

// Save is the only commit point. Destroying a store must not flush what is pending, so the second
// store sees the state of the last Save: level 4 and not 5, "name" still there, "unsaved" absent.
TEST_F(SqlitePrefsStore, OnlyFlushedChangesSurviveRestart) {
    {
        auto store = Open();
        store->SetInt("level", 4);
        store->SetFloat("volume", 0.75f);
        store->SetString("name", "Kelmo");
        store->SetString("gone", "x");
        store->Save();
        store->SetInt("level", 5);    // changed after the flush
        store->SetInt("unsaved", 1);  // new after the flush
        store->DeleteKey("name");     // deleted after the flush
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("level"), 4);
    EXPECT_EQ(store->GetFloat("volume"), 0.75f);
    EXPECT_EQ(store->GetString("name"), "Kelmo");
    EXPECT_FALSE(store->HasKey("unsaved"));

    // The second pass flushes a deletion and an overwrite of rows that are already on disk, where
    // the first pass flushed only new keys.
    store->DeleteKey("gone");
    store->SetInt("level", 6);
    store->Save();
    // Closes the old store before the new one opens. Assigning Open() directly would construct the
    // new store while the old one still held the file.
    store.reset();
    store = Open();
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_EQ(store->GetInt("level"), 6);
}

// The order of changes within one flush matters. The wipe must remove the saved "a" and "b" from
// disk, yet must not take "c", which was set after it.
TEST_F(SqlitePrefsStore, DeleteAllThenSetsCommitTogether) {
    {
        auto store = Open();
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        store->Save();
        store->DeleteAll();
        store->SetInt("c", 3);
        store->Save();
    }
    auto store = Open();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetInt("c"), 3);
}

TEST_F(SqlitePrefsStore, ValuesRoundTripExactly) {
    // The explicit length is needed because the string contains a nul byte; built from the pointer
    // alone, it would end after "nul".
    const std::string binary("nul\0inside \xC3\xA9 \"quoted\" '; DROP TABLE prefs; --", 44);
    {
        auto store = Open();
        store->SetInt("min", INT32_MIN);
        store->SetInt("max", INT32_MAX);
        // The smallest normal float. Together with one third, which has no finite decimal form, it
        // shows up rounding on the way to disk and back.
        store->SetFloat("tiny", 1.17549435e-38f);
        store->SetFloat("third", 1.0f / 3.0f);
        store->SetFloat("inf", -INFINITY);
        store->SetFloat("nan", NAN);
        // Used as key and value alike, so quotes, nul bytes and SQL text must pass through as
        // plain data in both places.
        store->SetString(binary, binary);
        store->SetString("", "empty key");
        store->Save();
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("min"), INT32_MIN);
    EXPECT_EQ(store->GetInt("max"), INT32_MAX);
    EXPECT_EQ(store->GetFloat("tiny"), 1.17549435e-38f);
    EXPECT_EQ(store->GetFloat("third"), 1.0f / 3.0f);
    EXPECT_EQ(store->GetFloat("inf"), -INFINITY);
    // NaN is unequal even to itself, hence isnan. The default of 1.0 makes a lost value show up as
    // a failure.
    EXPECT_TRUE(std::isnan(store->GetFloat("nan", 1.0f)));
    EXPECT_EQ(store->GetString(binary), binary);
    EXPECT_EQ(store->GetString(""), "empty key");
}

// An unreadable file must not stop the engine or be lost: it is renamed with its contents intact,
// and an empty, persistent store takes its place.
TEST_F(SqlitePrefsStore, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    const fs::path file = fs::path(folder_.path()) / SqliteStore::kDefaultFileName;
    {
        std::ofstream out(file, std::ios::binary);
        out << "this is not a database, just garbage bytes \x01\x02\x03";
        for (int i = 0; i < 200; ++i) {
            out << "garbage-garbage-garbage-";
        }
    }
    // SQLite finds these companions by the database's name. Left behind, they could be taken for
    // the new database's own log, so they must move along under the new name.
    std::ofstream(file.string() + "-wal") << "stale log";
    std::ofstream(file.string() + "-journal") << "stale journal";

    // Must exist before Open, since the error is expected while the store is being constructed.
    kelmo::test::LogCapture log;
    auto store = Open();
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "could not be opened and is set aside")) << log.Dump();
    ASSERT_TRUE(store->movedAsidePath().has_value());
    const fs::path aside = *store->movedAsidePath();
    EXPECT_TRUE(fs::exists(aside));
    EXPECT_TRUE(fs::exists(aside.string() + "-wal"));
    EXPECT_TRUE(fs::exists(aside.string() + "-journal"));
    EXPECT_NE(aside.filename().string().find("prefs.sqlite.damaged-"), std::string::npos);
    std::ifstream kept(aside, std::ios::binary);
    // The first 14 bytes are enough to show that the file was moved and not rewritten.
    std::string head(14, '\0');
    kept.read(head.data(), 14);
    EXPECT_EQ(head, "this is not a ");

    EXPECT_TRUE(store->isPersistent());
    EXPECT_FALSE(store->HasKey("anything"));
    store->SetInt("fresh", 1);
    store->Save();
    store.reset();
    EXPECT_EQ(Open()->GetInt("fresh"), 1);
}

TEST_F(SqlitePrefsStore, DatabaseFailingItsQuickCheckIsMovedAside) {
    const fs::path file = fs::path(folder_.path()) / SqliteStore::kDefaultFileName;
    {
        auto store = Open();
        // The values alone come to 2000 x 40 = 80,000 bytes, so the file spans many pages.
        for (int i = 0; i < 2000; ++i) {
            store->SetString("key" + std::to_string(i), std::string(40, 'v'));
        }
        store->Save();
    }
    // Guards the overwrite below, which ends at byte 12,288: the junk must replace existing pages,
    // not extend the file.
    ASSERT_GT(fs::file_size(file), 16384u);
    {
        // Keep the header, wreck the pages after the first.
        std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
        // With the header intact the file still looks like a database, so the damage has to be
        // found by checking its contents.
        io.seekp(4096);
        const std::string junk(8192, '\x5A');
        io.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    kelmo::test::LogCapture log;
    auto store = Open();
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "set aside")) << log.Dump();
    ASSERT_TRUE(store->movedAsidePath().has_value());
    EXPECT_TRUE(fs::exists(*store->movedAsidePath()));
    EXPECT_FALSE(store->HasKey("key1"));
    EXPECT_TRUE(store->isPersistent());
}

TEST_F(SqlitePrefsStore, SecondDamageInTheSameSecondGetsItsOwnName) {
    const fs::path file = fs::path(folder_.path()) / SqliteStore::kDefaultFileName;
    kelmo::test::LogCapture log;
    std::optional<fs::path> first;
    // Each round plants a damaged file and opens it. In round 0 "first" is empty, so the
    // comparison bites in round 1, where the second name must differ from the first.
    for (int round = 0; round < 2; ++round) {
        std::ofstream(file, std::ios::binary) << std::string(4096, 'x');
        auto store = Open();
        ASSERT_TRUE(store->movedAsidePath().has_value());
        EXPECT_NE(store->movedAsidePath(), first);
        first = store->movedAsidePath();
    }
    // The capture spans both rounds, so two errors means one for each damaged file.
    EXPECT_EQ(log.Count(platform::LogType::Error), 2u);
}

TEST_F(SqlitePrefsStore, CreatesItsFolder) {
    const fs::path nested = fs::path(folder_.path()) / "a" / "b";
    {
        // Neither "a" nor "a/b" has been made by the test, so the store has to create both levels.
        SqliteStore store(nested);
        store.SetInt("x", 1);
        store.Save();
    }
    EXPECT_TRUE(fs::exists(nested / SqliteStore::kDefaultFileName));
}

TEST(Prefs, FacadeForwardsToTheInstalledStore) {
    MemoryPrefsStore spy;  // counts the flushes that reach it
    platform::Prefs::Install(&spy);
    platform::Prefs::SetInt("i", 3);
    platform::Prefs::SetFloat("f", 2.5f);
    platform::Prefs::SetString("s", "v");
    platform::Prefs::Save();
    // A second Save with no change in between is still forwarded, which is why the count below is
    // 2.
    platform::Prefs::Save();
    EXPECT_EQ(spy.GetInt("i"), 3);
    EXPECT_EQ(platform::Prefs::GetFloat("f"), 2.5f);
    EXPECT_EQ(platform::Prefs::GetString("s"), "v");
    EXPECT_EQ(platform::Prefs::GetString("missing", "d"), "d");
    EXPECT_EQ(spy.flushCount(), 2);
    platform::Prefs::DeleteKey("i");
    EXPECT_FALSE(platform::Prefs::HasKey("i"));
    platform::Prefs::DeleteAll();
    EXPECT_FALSE(spy.HasKey("s"));
    // The spy is a local variable, so the facade must let go of it before the test returns or it
    // would keep a dangling pointer.
    platform::Prefs::Install(nullptr);
}

// With no store installed, the facade still keeps values for reading back, and Save is harmless.
TEST(Prefs, WithoutAnInstalledStoreCallsGoToMemory) {
    platform::Prefs::Install(nullptr);
    platform::Prefs::SetInt("k", 9);
    EXPECT_EQ(platform::Prefs::GetInt("k"), 9);
    platform::Prefs::Save();
    EXPECT_FALSE(platform::Prefs::HasKey("other"));
}

}  // namespace
