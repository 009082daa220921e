/*
 * Checks how typed values become entries of the preferences store and how they are read back. Each
 * test installs a fresh in-memory store behind the static Prefs interface, then either writes
 * through the utilities and inspects the raw entry, or plants a raw entry and reads it through
 * them. Booleans are held as integers; wide integers, doubles and dates are held as text. A read
 * that finds no usable entry returns the caller's default.
 */
#include "runtime/savedata/LocalPrefsUtils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"

namespace {

using platform::DateTime;
using platform::Prefs;
using Utils = VeskaEngine::LocalPrefsUtils;

class LocalPrefsUtils : public ::testing::Test {
protected:
    // The utilities take no store argument and reach whatever is installed here. TearDown
    // uninstalls it before the fixture's member is destroyed.
    void SetUp() override { Prefs::Install(&store); }
    void TearDown() override { Prefs::Install(nullptr); }
    platform::MemoryPrefsStore store;
};

TEST_F(LocalPrefsUtils, BooleansAreIntegersAndAnyNonZeroIsTrue) {
    Utils::SetBool("b", true);
    EXPECT_EQ(store.GetInt("b", -1), 1);
    Utils::SetBool("b", false);
    EXPECT_EQ(store.GetInt("b", -1), 0);
    // The stored 0 wins over the default of true, so false here shows that the key was found.
    EXPECT_FALSE(Utils::GetBool("b", true));
    store.SetInt("seven", 7);
    EXPECT_TRUE(Utils::GetBool("seven", false));
    EXPECT_TRUE(Utils::GetBool("absent", true));
    EXPECT_FALSE(Utils::GetBool("absent", false));
}

TEST_F(LocalPrefsUtils, WideNumbersAreStoredAsInvariantText) {
    Utils::SetLong("l", -5);
    EXPECT_EQ(store.GetString("l"), std::optional<std::string>("-5"));
    Utils::SetLong("lmin", std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(store.GetString("lmin"), std::optional<std::string>("-9223372036854775808"));
    EXPECT_EQ(Utils::GetLong("lmin", 0), std::numeric_limits<std::int64_t>::min());

    const std::uint64_t big = std::numeric_limits<std::uint64_t>::max();
    Utils::SetULong("u", big);
    EXPECT_EQ(store.GetString("u"), std::optional<std::string>("18446744073709551615"));
    EXPECT_EQ(Utils::GetULong("u", 1), big);
    EXPECT_EQ(Utils::GetLong("u", 3), 3);  // beyond a signed long: the default

    struct Case {
        double value;
        const char* text;
    };
    // The text keeps 15 significant digits, so 1/3 loses its tail and reads back as a slightly
    // different double. That is why the round trip compares texts and not values.
    for (const Case& c : {Case{12.5, "12.5"}, Case{250.0, "250"}, Case{1e15, "1E+15"}, Case{-1e-5, "-1E-05"},
                          Case{1.0 / 3.0, "0.333333333333333"}}) {
        Utils::SetDouble("d", c.value);
        EXPECT_EQ(store.GetString("d"), std::optional<std::string>(c.text));
        // What reads back gives the same text again.
        Utils::SetDouble("d2", Utils::GetDouble("d", 0.0));
        EXPECT_EQ(store.GetString("d2"), std::optional<std::string>(c.text));
    }
}

TEST_F(LocalPrefsUtils, UnreadableTextGivesTheDefault) {
    store.SetString("abc", "abc");
    store.SetInt("int", 12);
    store.SetString("spaced", " 42 ");
    // The three keys fail differently: text that is no number, an entry of another kind, and no
    // entry.
    for (const char* key : {"abc", "int", "absent"}) {
        EXPECT_EQ(Utils::GetLong(key, 3), 3) << key;
        EXPECT_EQ(Utils::GetULong(key, 4u), 4u) << key;
        EXPECT_EQ(Utils::GetDouble(key, 0.5), 0.5) << key;
    }
    EXPECT_EQ(Utils::GetLong("spaced", 3), 42);
    store.SetString("neg", "-1");
    // The minus sign makes the unsigned read fail; it does not wrap round to the maximum.
    EXPECT_EQ(Utils::GetULong("neg", 9u), 9u);
}

TEST_F(LocalPrefsUtils, DateTimesKeepWholeSecondsAndNoKind) {
    const DateTime written(2024, 2, 29, 13, 45, 7, 123, platform::DateTimeKind::Local);
    Utils::SetDateTime("t", written);
    EXPECT_EQ(store.GetString("t"), std::optional<std::string>("02/29/2024 13:45:07"));
    const DateTime back = Utils::GetDateTime("t", DateTime::MinValue);
    EXPECT_EQ(back, DateTime(2024, 2, 29, 13, 45, 7));
    EXPECT_EQ(back.kind(), platform::DateTimeKind::Unspecified);

    // SetDate drops the time of day, and GetDateTime accepts the shorter text too, giving
    // midnight.
    Utils::SetDate("day", written);
    EXPECT_EQ(store.GetString("day"), std::optional<std::string>("02/29/2024"));
    EXPECT_EQ(Utils::GetDateTime("day", DateTime::MinValue), DateTime(2024, 2, 29));

    const DateTime fallback(2000, 1, 1);
    store.SetString("empty", "");
    store.SetString("junk", "not a date");
    store.SetInt("int", 5);
    for (const char* key : {"empty", "junk", "int", "absent"}) {
        EXPECT_EQ(Utils::GetDateTime(key, fallback), fallback) << key;
    }
}

}  // namespace
