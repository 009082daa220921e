/*
 * UTF-8 strings are measured, padded, converted and compared by the rules of UTF-16 code units.
 * Byte counts and code point counts would both give wrong widths and a wrong order here, so the
 * samples mix one- to four-byte characters with malformed input. Case mapping and comparison
 * without regard to case are checked beyond ASCII.
 */
#include <gtest/gtest.h>

#include "platform/text/TextCase.h"
#include "platform/text/TextUnits.h"

namespace {

TEST(TextUnits, CountsUtf16CodeUnits) {
    EXPECT_EQ(platform::Utf16Length(""), 0u);
    EXPECT_EQ(platform::Utf16Length("abc"), 3u);
    EXPECT_EQ(platform::Utf16Length("\xC3\xA9"), 1u);          // é
    EXPECT_EQ(platform::Utf16Length("\xE2\x82\xAC"), 1u);      // €
    EXPECT_EQ(platform::Utf16Length("\xF0\x9F\x90\x9F"), 2u);  // fish emoji, a surrogate pair
    EXPECT_EQ(platform::Utf16Length("\xFF\xC3"), 2u);          // malformed bytes count one each
    EXPECT_EQ(platform::Utf16Length("\xE2\x82"), 2u);          // truncated sequence
}

TEST(TextUnits, PadsByUtf16Width) {
    EXPECT_EQ(platform::PadLeft("42", 5), "   42");
    EXPECT_EQ(platform::PadRight("B", 2), "B ");
    EXPECT_EQ(platform::PadRight("KB", 2), "KB");
    // The emoji already fills two of the three units, so a single space is added. Text at or over
    // the width is returned whole, not cut.
    EXPECT_EQ(platform::PadRight("\xF0\x9F\x90\x9F", 3), "\xF0\x9F\x90\x9F ");
    EXPECT_EQ(platform::PadLeft("toolong", 3), "toolong");
}

TEST(TextUnits, ConvertsBetweenUtf8AndUtf16) {
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x90\x9F";
    const std::u16string wide = platform::ToUtf16(text);
    // U+1F41F needs a pair: less 0x10000 it is 0xF41F, whose upper ten bits give 0xD83D and lower
    // ten bits 0xDC1F.
    EXPECT_EQ(wide, (std::u16string{u'a', 0x00E9, 0x20AC, 0xD83D, 0xDC1F}));
    EXPECT_EQ(platform::ToUtf8(wide), text);
    // A high surrogate without its partner has no UTF-8 form, so the replacement character U+FFFD
    // stands in for it.
    EXPECT_EQ(platform::ToUtf8(std::u16string{0xD800}), "\xEF\xBF\xBD");
}

TEST(TextCase, OrdinalIgnoreCaseComparison) {
    EXPECT_EQ(platform::CompareOrdinalIgnoreCase("Boat", "boat"), 0);
    EXPECT_LT(platform::CompareOrdinalIgnoreCase("apple", "Banana"), 0);
    EXPECT_GT(platform::CompareOrdinalIgnoreCase("b", "A"), 0);
    // When one text is a prefix of the other, the shorter sorts first.
    EXPECT_LT(platform::CompareOrdinalIgnoreCase("Net", "nets"), 0);
    EXPECT_GT(platform::CompareOrdinalIgnoreCase("abc", "ab"), 0);
    // '_' (0x5F) sorts after the upper-case letters, as the upper-cased ordinal order asks.
    EXPECT_GT(platform::CompareOrdinalIgnoreCase("_x", "Z"), 0);
    EXPECT_TRUE(platform::EqualsOrdinalIgnoreCase("\xC3\x89t\xC3\xA9", "\xC3\xA9T\xC3\x89"));  // Été
    EXPECT_TRUE(platform::EqualsOrdinalIgnoreCase("\xD0\x9B\xD0\xBE\xD0\xB4", "\xD0\xBB\xD0\x9E\xD0\x94"));
    // Only case is ignored; an accent still makes a different letter.
    EXPECT_FALSE(platform::EqualsOrdinalIgnoreCase("a", "\xC3\xA0"));
    // A character beyond U+FFFF sorts by its surrogates, below U+E000..U+FFFF.
    EXPECT_LT(platform::CompareOrdinalIgnoreCase("\xF0\x9F\x90\x9F", "\xEF\xBC\xA1"), 0);
}

TEST(TextCase, InvariantCaseMapping) {
    EXPECT_EQ(platform::ToLowerInvariant("AAB Export"), "aab export");
    EXPECT_EQ(platform::ToUpperInvariant("screenGame"), "SCREENGAME");
    EXPECT_EQ(platform::ToUpperInvariant("\xC3\xBF\xC5\x93"), "\xC5\xB8\xC5\x92");  // ÿœ -> ŸŒ
    EXPECT_EQ(platform::ToLowerInvariant("\xCE\xA3\xCE\x86"), "\xCF\x83\xCE\xAC");  // ΣΆ -> σά
    // The mapping works on one code point at a time, so a letter whose upper case needs two
    // characters stays as it is.
    EXPECT_EQ(platform::ToUpperInvariant(U'\u00DF'), U'\u00DF');                    // ß has no single upper
    EXPECT_EQ(platform::ToLowerInvariant(U'\u0130'), U'i');
    EXPECT_EQ(platform::ToUpperInvariant(U'\u0131'), U'I');
    // In this stretch the upper-case letter has the odd code, while from U+0100 to U+012F it has
    // the even one, so a single parity rule would map it wrongly.
    EXPECT_EQ(platform::ToUpperInvariant(U'\u0148'), U'\u0147');
    EXPECT_EQ(platform::ToLowerInvariant(U'\u0147'), U'\u0148');
}

}  // namespace
