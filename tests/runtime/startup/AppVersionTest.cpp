/*
 * Checks parsing and ordering of version texts. Parsing accepts two to four dot-separated numbers
 * that fit a 32-bit int and gives an empty result otherwise; leading zeros vanish, so "007.01"
 * prints as "7.1".
 */
#include <gtest/gtest.h>

#include "runtime/startup/AppVersion.h"

namespace {

TEST(AppVersion, ParsesTwoToFourNumbersAndGivesNothingForOtherTexts) {
    struct Case {
        const char* text;
        const char* parsed;  // null: no version
    };
    const Case cases[] = {
        {"1.2", "1.2"},         {"1.2.3", "1.2.3"}, {"1.2.3.4", "1.2.3.4"}, {"0", nullptr},
        {"", nullptr},          {"1.2.3.4.5", nullptr}, {"1..2", nullptr}, {"1.-2", nullptr},
        {" 1.2", nullptr},      {"1.2a", nullptr},  {"2147483647.0", "2147483647.0"},
        {"2147483648.0", nullptr}, {"99999999999999999999.1", nullptr}, {"007.01", "7.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto version = AppVersion::Parse(c.text);
        if (!c.parsed) {
            EXPECT_FALSE(version.has_value());
        } else {
            ASSERT_TRUE(version.has_value());
            EXPECT_EQ(version->ToString(), c.parsed);
        }
    }
}

TEST(AppVersion, ComparesPartByPart) {
    auto v = [](const char* text) { return *AppVersion::Parse(text); };
    EXPECT_LT(v("1.2"), v("1.10"));
    EXPECT_LT(v("1.2"), v("1.2.0"));
    EXPECT_LT(v("1.2.9"), v("1.3"));
    EXPECT_LT(v("2.0.0.1"), v("2.0.1"));
    EXPECT_EQ(v("1.2.3"), v("1.02.3"));
    EXPECT_EQ(v("1.2.3").build(), 3);
    EXPECT_EQ(v("1.2").revision(), -1);
}

}  // namespace
