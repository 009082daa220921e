/*
 * Checks that new GUIDs have the right form and don't repeat, that parsing accepts several
 * spellings but prints a single one, and that malformed text is refused. TryParse reports failure
 * with an empty result, Parse with a FormatError.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "platform/core/Errors.h"
#include "platform/crypto/Guid.h"

namespace {

using platform::Guid;

TEST(Guid, NewGuidsAreRandomVersionFourInLowercaseHyphenatedForm) {
    // The fixed 4 is the version digit. The first digit of the fourth group carries the variant in
    // its top two bits, 10, which leaves 8, 9, a or b.
    const std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const std::string text = Guid::NewGuid().ToString();
        EXPECT_EQ(text.size(), 36u);
        EXPECT_TRUE(std::regex_match(text, form)) << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(Guid, ParsesTheUsualFormsAndFormatsBack) {
    const std::string canonical = "0f8fad5b-d9cb-469f-a165-70867728950e";
    const char* forms[] = {
        "0f8fad5b-d9cb-469f-a165-70867728950e",   "0F8FAD5B-D9CB-469F-A165-70867728950E",
        "{0f8fad5b-d9cb-469f-a165-70867728950e}", "(0f8fad5b-d9cb-469f-a165-70867728950e)",
        "0f8fad5bd9cb469fa16570867728950e",       "  0f8fad5b-d9cb-469f-a165-70867728950e\n"};
    // Upper case, braces, parentheses, missing hyphens and surrounding white space are accepted,
    // and all come back in the canonical form.
    for (const char* text : forms) {
        const auto guid = Guid::TryParse(text);
        ASSERT_TRUE(guid.has_value()) << text;
        EXPECT_EQ(guid->ToString(), canonical);
    }
    // Bytes are kept in the order of the text: the first pair, 0f, is byte 0 and the last, 0e, is
    // byte 15.
    EXPECT_EQ(Guid::Parse(canonical).bytes()[0], 0x0f);
    EXPECT_EQ(Guid::Parse(canonical).bytes()[15], 0x0e);
    EXPECT_TRUE(Guid().IsEmpty());
    EXPECT_EQ(Guid().ToString(), "00000000-0000-0000-0000-000000000000");
}

TEST(Guid, RejectsMalformedText) {
    // Besides wrong lengths and a non-hex g, this covers text of the right length with misplaced
    // hyphens, a brace closed by a parenthesis, and underscores as separators.
    const char* bad[] = {"",
                         "0f8fad5b-d9cb-469f-a165-70867728950",
                         "0f8fad5b-d9cb-469f-a165-70867728950e0",
                         "0f8fad5bd9cb-469f-a165-70867728950e-",
                         "0f8fad5g-d9cb-469f-a165-70867728950e",
                         "{0f8fad5b-d9cb-469f-a165-70867728950e)",
                         "0f8fad5b_d9cb_469f_a165_70867728950e"};
    for (const char* text : bad) {
        EXPECT_FALSE(Guid::TryParse(text).has_value()) << text;
    }
    EXPECT_THROW(Guid::Parse("nope"), platform::FormatError);
}

}  // namespace
