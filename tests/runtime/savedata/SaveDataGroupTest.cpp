/*
 * Checks the group that maps short keys onto a back-end. With the prefix flag set, key a of group
 * X is stored as X_a, and under SDGKLK the group stores a list of its keys and their types, such
 * as "a:INT;b:STRING", which a new group of the same id reads when constructed. The tests show
 * when that list is rewritten or repaired, which keys and calls are refused, and how the text dump
 * is written and read. Groups are built directly here but take their back-end from the facade's
 * default, and failures show up as logged errors and default values.
 */
#include "runtime/savedata/SaveDataGroup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "runtime/savedata/SaveDataFacade.h"
#include "tests/runtime/savedata/SaveDataTestStore.h"

namespace {

using platform::DateTime;
using platform::LogType;
using Group = VeskaEngine::SaveData::SaveDataGroup;
using VeskaEngine::SaveData::ISaveDataGroup;
using VeskaEngine::SaveData::SaveDataFacade;

class SaveDataGroup : public kelmo::test::SaveDataTestStore {};

TEST_F(SaveDataGroup, NewGroupStoresPrefixedKeysAndListsThemInOrder) {
    Group x("X", true);
    x.SetInt("a", 5);
    EXPECT_EQ(store.GetInt("X_a", 0), 5);
    // The list is itself stored as a string of the group, so its own key gets registered too, but
    // only after this first text was built. It therefore appears from the next change of the list
    // on, between a and b.
    EXPECT_EQ(Text("X_SDGKLK"), "a:INT");
    x.SetString("b", "t");
    EXPECT_EQ(Text("X_b"), "t");
    EXPECT_EQ(Text("X_SDGKLK"), "a:INT;SDGKLK:STRING;b:STRING");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("SDGKLK"));
}

TEST_F(SaveDataGroup, EveryTypeIsStoredAsItsTextAndReadBackByANewGroup) {
    const DateTime when(2025, 7, 14, 9, 30, 15, 250);
    {
        Group x("X", true);
        x.SetBool("b", true);
        x.SetInt("i", -42);
        x.SetLong("l", std::numeric_limits<std::int64_t>::min());
        x.SetULong("u", std::numeric_limits<std::uint64_t>::max());
        x.SetFloat("f", 0.1f);
        x.SetDouble("d", 1.0 / 3.0);
        x.SetString("s", "sea");
        x.SetDateTime("t", when);
    }
    EXPECT_EQ(store.GetInt("X_b", -1), 1);
    EXPECT_EQ(store.GetInt("X_i", 0), -42);
    EXPECT_EQ(Text("X_l"), "-9223372036854775808");
    EXPECT_EQ(Text("X_u"), "18446744073709551615");
    // Floats go into the store's own float entry and not through text, so 0.1f compares exactly.
    EXPECT_EQ(store.GetFloat("X_f", 0.0f), 0.1f);
    EXPECT_EQ(Text("X_d"), "0.333333333333333");
    EXPECT_EQ(Text("X_s"), "sea");
    EXPECT_EQ(Text("X_t"), "07/14/2025 09:30:15");
    EXPECT_EQ(Text("X_SDGKLK"),
              "b:BOOL;SDGKLK:STRING;i:INT;l:LONG;u:ULONG;f:FLOAT;d:DOUBLE;s:STRING;t:DATE_TIME");

    // The first object is gone by now, so this one knows the keys and types only from the store.
    Group again("X", true);
    EXPECT_TRUE(again.GetBool("b", false));
    EXPECT_EQ(again.GetInt("i", 0), -42);
    EXPECT_EQ(again.GetLong("l", 0), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(again.GetULong("u", 0), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(again.GetFloat("f", 0.0f), 0.1f);
    // The expected value is not 1.0 / 3.0: the stored text has 15 digits, and the double parsed
    // from it differs from the one written.
    EXPECT_EQ(again.GetDouble("d", 0.0), 0.333333333333333);
    EXPECT_EQ(again.GetString("s", std::nullopt), std::optional<std::string>("sea"));
    EXPECT_EQ(again.GetDateTime("t", DateTime()), DateTime(2025, 7, 14, 9, 30, 15));
    EXPECT_EQ(again.GetInt("missing", 9), 9);
    EXPECT_EQ(again.GetString("missing", std::nullopt), std::nullopt);
    // The registered type plays no part in a read.
    EXPECT_EQ(again.GetString("i", "other kind"), std::optional<std::string>("other kind"));
    // None of the reads changed the list, neither the one of a missing key nor the one asking for
    // the wrong type.
    EXPECT_EQ(Text("X_SDGKLK"),
              "b:BOOL;SDGKLK:STRING;i:INT;l:LONG;u:ULONG;f:FLOAT;d:DOUBLE;s:STRING;t:DATE_TIME");
}

TEST_F(SaveDataGroup, ConstructionDropsListedKeysTheStoreNoLongerHas) {
    store.SetInt("X_a", 1);
    // The list names gone, but no X_gone entry exists.
    store.SetString("X_SDGKLK", "a:INT;gone:INT");
    Group x("X", true);
    // Constructing the group is enough to rewrite the list: gone is dropped without an error and
    // the list's own key is added.
    EXPECT_EQ(Text("X_SDGKLK"), "a:INT;SDGKLK:STRING");
    EXPECT_TRUE(x.HasKey("a"));
    EXPECT_FALSE(x.HasKey("gone"));
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST_F(SaveDataGroup, UnlistedStoredKeysAreAdoptedAsUnknownUntilSet) {
    store.SetInt("X_a", 1);
    store.SetString("X_SDGKLK", "a:INT");
    // Present in the store but not named in the list, so its type is not known to the group.
    store.SetInt("X_c", 3);
    Group x("X", true);
    EXPECT_EQ(x.GetInt("c", 7), 3);
    EXPECT_EQ(Text("X_SDGKLK"), "a:INT;SDGKLK:STRING;c:UNKNOWN");
    x.SetInt("c", 1);
    // Giving an UNKNOWN key its first real type is no mismatch, so nothing is logged.
    EXPECT_EQ(log.Count(LogType::Error), 0u);
    EXPECT_EQ(Text("X_SDGKLK"), "a:INT;SDGKLK:STRING;c:UNKNOWN");  // a type alone is no list change
    // A new key does cause the list to be rewritten, and the text then also carries the INT that c
    // took on earlier.
    x.SetInt("e", 2);
    EXPECT_EQ(Text("X_SDGKLK"), "a:INT;SDGKLK:STRING;c:INT;e:INT");
}

TEST_F(SaveDataGroup, ATypeMismatchReRegistersTheKeyAtTheEnd) {
    Group x("X", true);
    x.SetInt("c", 1);
    x.SetInt("z", 2);
    // The mismatch is logged but the write still goes through. The old registration of c is
    // dropped and a new one added, which moves c behind z, and the stored integer gives way to the
    // text "1.5".
    x.SetDouble("c", 1.5);
    EXPECT_TRUE(log.Contains(
        LogType::Error, "[SaveDataGroup(X)] EnsureKeyData: Value type mismatch for key: c(INT != DOUBLE)"));
    EXPECT_EQ(Text("X_c"), "1.5");
    EXPECT_EQ(Text("X_SDGKLK"), "SDGKLK:STRING;z:INT;c:DOUBLE");
}

TEST_F(SaveDataGroup, DeleteKeyAndDeleteAllRemoveStoredKeysAndTheList) {
    Group x("X", true);
    x.SetInt("a", 1);
    x.SetInt("b", 2);
    x.DeleteKey("a");
    EXPECT_FALSE(store.HasKey("X_a"));
    EXPECT_FALSE(x.HasKey("a"));
    EXPECT_EQ(Text("X_SDGKLK"), "SDGKLK:STRING;b:INT");
    x.DeleteAll();
    EXPECT_FALSE(store.HasKey("X_b"));
    EXPECT_FALSE(store.HasKey("X_SDGKLK"));  // deleted as a listed key; the emptied list is not written
    EXPECT_FALSE(x.HasKey("b"));
}

TEST_F(SaveDataGroup, TheGlobalGroupStoresItsKeysAndListWithoutPrefix) {
    // Without the prefix flag the id stays out of the stored keys, so the list lands under the
    // bare SDGKLK.
    Group global("global", false);
    global.SetInt("GmSkLi", 3);
    EXPECT_EQ(store.GetInt("GmSkLi", 0), 3);
    EXPECT_EQ(Text("SDGKLK"), "GmSkLi:INT");
    EXPECT_FALSE(store.HasKey("global_GmSkLi"));
}

// Keys with the list's separators would corrupt the stored list: they are refused.
TEST_F(SaveDataGroup, SettersRefuseKeysWithListSeparators) {
    Group x("X", true);
    x.SetInt("ok", 1);
    // Listed as an INT, the key "a;b" would give "a;b:INT", which splits back into "a" and
    // "b:INT", two pieces that no longer name the key.
    for (const char* key : {"a;b", "a:b", ";", ":"}) {
        x.SetInt(key, 1);
        x.SetString(key, "v");
        x.SetDateTime(key, DateTime(2020, 1, 1));
        EXPECT_FALSE(store.HasKey(std::string("X_") + key)) << key;
    }
    EXPECT_TRUE(log.Contains(LogType::Error, "[SaveDataGroup(X)] SetInt( a;b ): Invalid save data key: a;b"));
    EXPECT_TRUE(
        log.Contains(LogType::Error, "[SaveDataGroup(X)] SetString( a:b ): Invalid save data key: a:b"));
    // A refused key is not registered either, so the list stays as the valid key left it.
    EXPECT_EQ(Text("X_SDGKLK"), "ok:INT");
}

TEST_F(SaveDataGroup, AMalformedStoredListIsReadPairByPair) {
    store.SetInt("X_a", 1);
    store.SetString("X_c", "x");
    // Splits at the semicolons into a:INT, an empty piece, bare, b:BOGUS, c:STRING and a last
    // empty piece. Only a and c have both a name and a known type, and a bad piece does not stop
    // the reading of those after it.
    store.SetString("X_SDGKLK", "a:INT;;bare;b:BOGUS;c:STRING;");
    Group x("X", true);
    EXPECT_TRUE(x.HasKey("a"));
    EXPECT_TRUE(x.HasKey("c"));
    EXPECT_FALSE(x.HasKey("bare"));
    EXPECT_TRUE(
        log.Contains(LogType::Error,
                     "[SaveDataGroup(X)] DeserializeKeyList: Failed to find value type data for deserialized "
                     "value type: BOGUS"));
    EXPECT_EQ(log.Count(LogType::Error), 2u);  // "bare" (no type) and "BOGUS"; empty pieces are skipped
    EXPECT_EQ(Text("X_SDGKLK"), "a:INT;c:STRING");
}

TEST_F(SaveDataGroup, WithoutBackendNothingIsStored) {
    // Has to come before the group is built, since the group draws on the facade's default
    // back-end.
    SaveDataFacade::SetDefaultBackend(nullptr);
    Group x("X", true);
    x.SetInt("a", 1);
    x.SetString("s", "v");
    EXPECT_TRUE(log.Contains(LogType::Error, "[SaveDataGroup(X)] SetInt( a ): No backend"));
    EXPECT_TRUE(log.Contains(LogType::Error, "[SaveDataGroup(X)] SetString( s ): No backend"));
    // The failed write leaves nothing behind in the group either: the read gives the default 4 and
    // not the 1 just passed in.
    EXPECT_FALSE(x.HasKey("a"));
    EXPECT_EQ(x.GetInt("a", 4), 4);
    x.Save();
    EXPECT_EQ(store.flushCount(), 0);
    EXPECT_FALSE(store.HasKey("X_a"));
    EXPECT_FALSE(store.HasKey("X_SDGKLK"));
}

TEST_F(SaveDataGroup, AGroupMadeWithoutBackendWorksOnceOneIsSet) {
    SaveDataFacade::SetDefaultBackend(nullptr);
    Group x("X", true);
    // The group already exists, so it must pick up the default back-end when it is used and not
    // hold on to the absence it was built with.
    SaveDataFacade::SetDefaultBackend(std::make_shared<VeskaEngine::SaveData::SaveDataBackend_LocalPrefs>());
    x.SetInt("a", 5);
    x.SetString("b", "t");
    EXPECT_EQ(store.GetInt("X_a", 0), 5);
    EXPECT_EQ(Text("X_SDGKLK"), "a:INT;SDGKLK:STRING;b:STRING");
    // Being constructed without a back-end is no error in itself; only writes attempted without
    // one are logged.
    EXPECT_EQ(log.Count(LogType::Error), 0u) << log.Dump();
}

TEST_F(SaveDataGroup, ADeletedGroupOnlyLogs) {
    Group x("X", true);
    x.SetInt("a", 1);
    // Sets only the mark and leaves the store alone, which is why X_a still holds 1 afterwards.
    x._pIsDeleted(true);
    ISaveDataGroup& i = x;
    EXPECT_FALSE(i.HasKey("a"));
    EXPECT_EQ(i.GetInt("a", 8), 8);
    i.SetInt("a", 2);
    i.DeleteAll();
    EXPECT_EQ(store.GetInt("X_a", 0), 1);
    EXPECT_TRUE(log.Contains(LogType::Error, "[SaveDataGroup(X)] Group has been deleted: X"));
    // One error for each of the four refused calls: HasKey, GetInt, SetInt and DeleteAll.
    EXPECT_EQ(log.Count(LogType::Error), 4u);
}

TEST_F(SaveDataGroup, TextDumpWritesOneLinePerKeyAndReadsItBack) {
    Group x("X", true);
    x.SetInt("i", 3);
    x.SetBool("b", true);
    x.SetDouble("d", 12.5);
    // The value contains the dump's own separator. Only the first two bars of a line divide key,
    // type and value, so everything after them, a|b, stays the value.
    x.SetString("s", "a|b");
    x.SetDateTime("t", DateTime(2024, 3, 1, 8, 0, 1));
    // Entries follow the order of the key list, and the list itself is dumped as one more string
    // entry. A boolean is written as True here, though the store holds 1.
    EXPECT_EQ(x.Serialize(),
              "i|INT|3\nSDGKLK|STRING|i:INT;SDGKLK:STRING;b:BOOL;d:DOUBLE;s:STRING;t:DATE_TIME\nb|BOOL|"
              "True\nd|DOUBLE|12.5\n"
              "s|STRING|a|b\nt|DATE_TIME|03/01/2024 08:00:01\n");

    Group y("Y", true);
    // The input mixes both line endings, and the carriage return must not end up in the number
    // before it.
    y.Deserialize(
        "a|ULONG|18446744073709551615\r\ns|STRING|x|y\nf|FLOAT|0.5\nt|DATE_TIME|03/01/2024 08:00:01\n");
    EXPECT_EQ(Text("Y_a"), "18446744073709551615");
    EXPECT_EQ(Text("Y_s"), "x|y");
    EXPECT_EQ(store.GetFloat("Y_f", 0.0f), 0.5f);
    EXPECT_EQ(y.GetDateTime("t", DateTime()), DateTime(2024, 3, 1, 8, 0, 1));
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST_F(SaveDataGroup, ATextDumpsKeyListDoesNotReplaceTheGroupsOwn) {
    {
        Group x("X", true);
        x.SetInt("old", 1);
        // The dump of another group, its key list included, and a list that does not parse.
        x.Deserialize("i|INT|3\nSDGKLK|STRING|i:INT;SDGKLK:STRING\n");
        x.Deserialize("SDGKLK|STRING|i>INT1\nb|BOOL|True\n");
    }
    // Reads the list back from the store. Had the first dump's list been taken over, old would be
    // missing here; had the second been, there would be no usable pairs. Instead old stays first,
    // and i and b were added as their own lines were read.
    Group reopened("X", true);
    EXPECT_EQ(reopened.Serialize(),
              "old|INT|1\nSDGKLK|STRING|old:INT;SDGKLK:STRING;i:INT;b:BOOL\ni|INT|3\nb|BOOL|True\n");
    EXPECT_EQ(log.Count(LogType::Error), 0u) << log.Dump();
}

TEST_F(SaveDataGroup, TextDumpLinesThatFailAreLoggedAndSkipped) {
    struct Case {
        const char* line;
        const char* message;
    };
    // The lines fail at successive stages: no key, no type, an unknown type name, and then values
    // that do not fit their type. UNKNOWN is a recognised type name but cannot take a value, and
    // for the negative ULONG the expected message is the general one.
    const Case cases[] = {
        {"|INT|1", "[SaveDataGroup] DeserializeEntry: Failed to find key string in entry: |INT|1"},
        {"k||1", "[SaveDataGroup] DeserializeEntry: Failed to find value type string in entry: k||1"},
        {"k|NOPE|1",
         "[SaveDataGroup] DeserializeEntry: Failed to find value type: 'NOPE' for entry 'k|NOPE|1'"},
        {"k|INT|x", "[SaveDataGroup(Y)] SetValue: Failed to parse value as int: x"},
        {"k|BOOL|yes", "[SaveDataGroup(Y)] SetValue: Failed to parse value as bool: yes"},
        {"k|DATE_TIME|soon", "[SaveDataGroup(Y)] SetValue: Failed to parse value as DateTime: soon"},
        {"k|UNKNOWN|1", "[SaveDataGroup(Y)] SetValue: Unexpected value type: UNKNOWN"},
        {"k|ULONG|-1", "[SaveDataGroup(Y)] Deserialize: Failed to deserialize entry: k|ULONG|-1"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so a message from an earlier line cannot satisfy the
        // check for this one.
        kelmo::test::LogCapture caseLog;
        Group y("Y", true);
        // A good line follows the bad one to show that reading goes on after a failure.
        y.Deserialize(std::string(c.line) + "\nok|INT|5\n");
        EXPECT_TRUE(caseLog.Contains(LogType::Error, c.message)) << c.line << "\n" << caseLog.Dump();
        EXPECT_TRUE(caseLog.Contains(LogType::Error,
                                     std::string("Deserialize: Failed to deserialize entry: ") + c.line))
            << c.line;
        EXPECT_FALSE(store.HasKey("Y_k")) << c.line;
        EXPECT_EQ(store.GetInt("Y_ok", 0), 5) << c.line;
    }
}

}  // namespace
