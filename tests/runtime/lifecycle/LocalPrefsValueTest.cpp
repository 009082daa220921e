/*
 * Tests a handle that caches one stored preference and reaches the store through a reader and a
 * writer given to it. A first read fills the cache, from the reader if the key exists and from the
 * default if not; a write equal to the cached value is dropped, and Delete empties the cache. The
 * fixture's reader and writer count their calls, so the tests can tell a cached answer from a real
 * access.
 */
#include "runtime/lifecycle/LocalPrefsValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/text/DateTime.h"
#include "runtime/savedata/LocalPrefsUtils.h"

namespace {

using platform::DateTime;
using platform::Prefs;
using VeskaEngine::LocalPrefsUtils;
template <class T>
using Handle = VeskaEngine::LocalPrefsValue<T>;

// A store installed for the test, with counting native int readers and writers.
class LocalPrefsValue : public ::testing::Test {
protected:
    void SetUp() override { Prefs::Install(&store); }
    // Prefs was given a pointer to the fixture's store, so it is taken out before the store goes
    // away.
    void TearDown() override { Prefs::Install(nullptr); }

    Handle<int> IntHandle(int defaultValue, bool saveOnSet) {
        return Handle<int>("k", Reader(), Writer(), defaultValue, saveOnSet);
    }
    Handle<int>::DGetValue Reader() {
        return [this](const std::string& key, int d) {
            ++reads;
            return Prefs::GetInt(key, d);
        };
    }
    Handle<int>::DSetValue Writer() {
        return [this](const std::string& key, int v) {
            ++writes;
            Prefs::SetInt(key, v);
        };
    }

    platform::MemoryPrefsStore store;
    int reads = 0;
    int writes = 0;
};

TEST_F(LocalPrefsValue, AbsentKeyCachesTheDefaultWithoutCallingTheReader) {
    auto h = IntHandle(-1, false);
    EXPECT_EQ(h._pValue(), -1);
    store.SetInt("k", 5);  // changes made behind the handle's back are not seen
    EXPECT_EQ(h._pValue(), -1);
    EXPECT_EQ(reads, 0);

    // A new handle starts with an empty cache; the key now exists, so its first read calls the
    // reader and its second does not.
    auto other = IntHandle(-1, false);
    EXPECT_EQ(other._pValue(), 5);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(other._pValue(), 5);
    EXPECT_EQ(reads, 1);
}

TEST_F(LocalPrefsValue, AWriteBeforeAnyReadAlwaysReachesTheStore) {
    store.SetInt("k", 3);
    auto h = IntHandle(0, false);
    // The store already holds 3, but the handle has not read it and does not look before writing,
    // so the write goes through. The repeat matches the cache and is dropped.
    h._pValue(3);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(reads, 0);
    h._pValue(3);
    EXPECT_EQ(writes, 1);
}

TEST_F(LocalPrefsValue, SaveOnSetFlushesOnlyForRealChangesAndDeletes) {
    auto h = IntHandle(0, true);
    h._pValue(4);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(store.flushCount(), 1);
    h._pValue(4);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(store.flushCount(), 1);
    h._pValue(5);
    EXPECT_EQ(store.GetInt("k", 0), 5);
    EXPECT_EQ(store.flushCount(), 2);

    // Delete flushes too when saving on set, taking the count from 2 to 3, and the next read gives
    // the default without calling the reader.
    h.Delete();
    EXPECT_FALSE(store.HasKey("k"));
    EXPECT_EQ(store.flushCount(), 3);
    EXPECT_EQ(h._pValue(), 0);
    EXPECT_EQ(reads, 0);

    auto quiet = IntHandle(0, false);
    quiet._pValue(9);
    quiet.Delete();
    EXPECT_EQ(store.flushCount(), 3);
}

TEST_F(LocalPrefsValue, DefaultGetterIsAskedOnlyWhileTheCacheIsEmpty) {
    int defaultValue = 10;
    int asked = 0;
    Handle<int> h(
        "k", Reader(), Writer(),
        [&] {
            ++asked;
            return defaultValue;
        },
        false);
    EXPECT_EQ(h._pValue(), 10);
    defaultValue = 20;
    EXPECT_EQ(h._pValue(), 10);
    EXPECT_EQ(h._pDefaultValue(), 20);
    h.Delete();
    EXPECT_EQ(h._pValue(), 20);
    // Asked for the first read, for _pDefaultValue and for the read after Delete; the second read
    // came from the cache.
    EXPECT_EQ(asked, 3);
}

TEST_F(LocalPrefsValue, CopiesKeepTheirOwnCache) {
    auto a = IntHandle(0, false);
    a._pValue(1);
    auto b = a;
    // This puts 2 under the shared key, while the cache of a still answers 1.
    b._pValue(2);
    EXPECT_EQ(a._pValue(), 1);
    EXPECT_EQ(b._pValue(), 2);
    EXPECT_EQ(store.GetInt("k", 0), 2);
}

TEST_F(LocalPrefsValue, BoolHandleReadsAnyNonZeroIntegerAsTrue) {
    store.SetInt("flag", 7);
    Handle<bool> h("flag", LocalPrefsUtils::GetBool, LocalPrefsUtils::SetBool, false, false);
    EXPECT_TRUE(h._pValue());
    h._pValue(false);
    EXPECT_EQ(store.GetInt("flag", -1), 0);
}

TEST_F(LocalPrefsValue, EqualityIsTheValueTypesOwn) {
    int floatWrites = 0;
    Handle<float> f(
        "f", [](const std::string& k, float d) { return Prefs::GetFloat(k, d); },
        [&](const std::string& k, float v) {
            ++floatWrites;
            Prefs::SetFloat(k, v);
        },
        0.0f, false);
    f._pValue(std::nanf(""));
    // NaN counts as equal to itself here, unlike with ==, so the second write is dropped.
    f._pValue(std::nanf(""));
    EXPECT_EQ(floatWrites, 1);

    int textWrites = 0;
    using OptText = std::optional<std::string>;
    Handle<OptText> t(
        "t", [](const std::string& k, OptText d) { return Prefs::GetString(k).value_or(*d); },
        [&](const std::string& k, OptText v) {
            ++textWrites;
            Prefs::SetString(k, v.value_or(""));
        },
        OptText(), false);
    t._pValue(std::nullopt);
    t._pValue(std::string());  // the empty text differs from no text
    t._pValue(std::string());
    // The first write fills the empty cache, the second changes no text to the empty text, and the
    // third is equal and dropped.
    EXPECT_EQ(textWrites, 2);

    int dateWrites = 0;
    Handle<DateTime> d(
        "d", LocalPrefsUtils::GetDateTime,
        [&](const std::string& k, DateTime v) {
            ++dateWrites;
            LocalPrefsUtils::SetDateTime(k, v);
        },
        DateTime(), false);
    d._pValue(DateTime(2024, 1, 2, 3, 4, 5, 0, platform::DateTimeKind::Utc));
    // Same date and time but another kind: the values count as equal, so nothing is written.
    d._pValue(DateTime(2024, 1, 2, 3, 4, 5, 0, platform::DateTimeKind::Local));
    EXPECT_EQ(dateWrites, 1);
    EXPECT_EQ(store.GetString("d"), std::optional<std::string>("01/02/2024 03:04:05"));
}

}  // namespace
