/*
 * Numbers are turned into text by default rules, by standard format letters and by custom
 * patterns, and compared with exact strings. Doubles are first cut to 15 significant digits and
 * floats to seven, and most formats then round that decimal form rather than the binary value; R
 * and G17 keep more digits, and integers keep all of theirs. A last test feeds the default text
 * through TryParseDouble and back to show that it is stable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Errors.h"
#include "platform/text/NumberParse.h"
#include "platform/text/NumberText.h"

namespace {

using platform::FormatNumber;
using platform::ToText;

struct DoubleCase {
    double value;
    const char* text;
};

TEST(NumberText, DefaultTextOfDoublesIsGeneralWithFifteenDigits) {
    // Plain notation covers 0.0001 up to values below 1E+15; outside that the text turns
    // scientific with at least two exponent digits. Trailing zeros go after rounding: 0.1 + 0.2 is
    // 0.300000000000000 at 15 digits and prints as "0.3". Negative zero loses its sign.
    const DoubleCase cases[] = {
        {250, "250"},
        {12.5, "12.5"},
        {1e15, "1E+15"},
        {1e-5, "1E-05"},
        {1e14, "100000000000000"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346E+15"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {-3.75, "-3.75"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {0.0, "0"},
        {-0.0, "0"},
        {1e100, "1E+100"},
        {-1.5e-300, "-1.5E-300"},
        {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        {std::nan(""), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToText(c.value), c.text) << c.text;
    }
}

TEST(NumberText, DefaultTextOfFloatsHasSevenDigits) {
    // The switch to scientific notation follows the seven digits: 1234567 still prints plainly,
    // while 16777216 needs eight and is rounded to 1.677722E+07.
    const std::pair<float, const char*> cases[] = {
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.3333333"},
        {59.6f, "59.6"},
        {16777216.0f, "1.677722E+07"},
        {1e7f, "1E+07"},
        {1234567.0f, "1234567"},
        {3.4028235e38f, "3.402823E+38"},
        {-2.5f, "-2.5"},
        {1e-5f, "1E-05"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(ToText(value), text) << text;
    }
}

TEST(NumberText, BooleansAndIntegers) {
    EXPECT_EQ(ToText(true), "True");
    EXPECT_EQ(ToText(false), "False");
    EXPECT_EQ(ToText(std::int32_t{-2147483647 - 1}), "-2147483648");
    // The lowest value has no positive counterpart in its type, so printing it cannot rely on
    // negating it first.
    EXPECT_EQ(ToText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(ToText(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(ToText(0), "0");
}

// One row for the standard and custom format tables: the value, the format given to FormatNumber
// and the exact text expected.
struct FormatCase {
    double value;
    const char* format;
    const char* text;
};

TEST(NumberText, StandardFormatsOfDoubles) {
    // A sign is dropped when the rounded result is zero, as for -0.001 with F2. P multiplies by
    // 100 before rounding, so 0.1234 gives 12.34 and then "12.3 %". E writes at least three
    // exponent digits where G and R write two, and the exponent letter takes the case of the
    // format letter. G turns scientific once the integer digits exceed the precision: 1234.5678
    // has four, so G3 does and G6 does not.
    const FormatCase cases[] = {
        {3.14159, "F2", "3.14"},
        {2.675, "F2", "2.68"},  // rounds the 15-digit form 2.67500000000000, half away from zero
        {-2.675, "F2", "-2.68"},
        {0.125, "F2", "0.13"},
        {59.6, "F0", "60"},
        {0.5, "F0", "1"},
        {1.5, "F0", "2"},
        {2.5, "F0", "3"},
        {-0.001, "F2", "0.00"},
        {5, "F", "5.00"},
        {0.1, "F20", "0.10000000000000000000"},
        {1234567.891, "N0", "1,234,568"},
        {1234567.891, "N2", "1,234,567.89"},
        {-999.5, "N0", "-1,000"},
        {100, "N", "100.00"},
        {0.1234, "P1", "12.3 %"},
        {-0.5, "P0", "-50 %"},
        {1234.5678, "E2", "1.23E+003"},
        {0.00012, "e3", "1.200e-004"},
        {0, "E", "0.000000E+000"},
        {1234.5678, "G3", "1.23E+03"},
        {1234.5678, "G6", "1234.57"},
        {0.1 + 0.2, "G17", "0.30000000000000004"},
        {0.1 + 0.2, "R", "0.30000000000000004"},
        {0.1, "R", "0.1"},
        {1e15, "R", "1E+15"},
        {1234567890123456.8, "R", "1234567890123456.8"},
        {1.5, "C",
         "\xC2\xA4"
         "1.50"},
        {-1.5, "C0",
         "(\xC2\xA4"
         "2)"},
        {250, "", "250"},
        {12.5, "g", "12.5"},
        {1e20, "g", "1e+20"},
    };
    for (const auto& c : cases) {
        // Both the value and the format are printed on failure, since several rows share one or
        // the other.
        EXPECT_EQ(FormatNumber(c.value, c.format), c.text) << c.value << " " << c.format;
    }
}

TEST(NumberText, CustomFormatsOfDoubles) {
    // Sections split by semicolons serve positive, negative and zero values. The zero section is
    // chosen after rounding, so 0.001 under "0.0" counts as zero, and an empty negative section
    // falls back to the first one with a minus sign. Each comma at the end of the integer
    // placeholders divides by 1000: 1234567 with "#,##0," becomes 1234.567 and then "1,235".
    // Digits fill placeholders from the right, and the leftmost takes the surplus, so 123 in "0-0"
    // gives "12-3".
    const FormatCase cases[] = {
        {1.5, "0.0", "1.5"},
        {1.55, "0.0", "1.6"},
        {-1.55, "0.0", "-1.6"},
        {100, "0.0", "100.0"},
        {1536.0 / 1024.0, "0.0", "1.5"},
        {-2.0, "0.0", "-2.0"},
        {0.04, "0.0", "0.0"},
        {-0.04, "0.0", "0.0"},
        {1.5, "0.##", "1.5"},
        {2, "0.##", "2"},
        {2.345, "0.##", "2.35"},
        {0.001, "0.##", "0"},
        {7, "#000", "007"},
        {1234, "#000", "1234"},
        {3.7, "0", "4"},
        {-3.5, "0", "-4"},
        {0.25, "#.##", ".25"},
        {0, "#.##", ""},
        {1234567.8, "#,##0.00", "1,234,567.80"},
        {12, "#,##0", "12"},
        {1234567, "#,##0,", "1,235"},
        {1234567, "0,,", "1"},
        {0.256, "0.0%", "25.6%"},
        {0.5, "0\xE2\x80\xB0", "500\xE2\x80\xB0"},
        {12345.678, "0.00E+00", "1.23E+04"},
        {0.00012345, "0.0e0", "1.2e-4"},
        {12345.678, "0.0E-0", "1.2E4"},
        {5, "0 'units'", "5 units"},
        {5, "0 \"pcs\"", "5 pcs"},
        {5, "\\#0", "#5"},
        {5, "#;(#);zero", "5"},
        {-5, "#;(#);zero", "(5)"},
        {0, "#;(#);zero", "zero"},
        {0.001, "0.0;(0.0);zero", "zero"},
        {-5, "0;;zero", "-5"},
        {42, "[0]", "[42]"},
        {5.5, ".00", "5.50"},
        {123, "0-0", "12-3"},
        {5, "abc", "abc"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatNumber(c.value, c.format), c.text) << c.value << " " << c.format;
    }
}

TEST(NumberText, FloatsRoundOnTheirSevenDigitForm) {
    EXPECT_EQ(FormatNumber(59.6f, "F0"), "60");
    EXPECT_EQ(FormatNumber(0.1f, "F10"), "0.1000000000");
    // The nearest float is 123456792, but the seven-digit form 1.234568E+08 is what gets laid out,
    // hence the zeros at the end.
    EXPECT_EQ(FormatNumber(123456789.0f, "F0"), "123456800");
    EXPECT_EQ(FormatNumber(1.5f, "0.0"), "1.5");
    // R is not bound to seven digits; it gives as many as are needed to read the same float back,
    // here eight.
    EXPECT_EQ(FormatNumber(1.0f / 3.0f, "R"), "0.33333334");
    EXPECT_EQ(FormatNumber(16777216.0f, "R"), "16777216");
}

TEST(NumberText, IntegerFormats) {
    EXPECT_EQ(FormatNumber(3, "0"), "3");
    EXPECT_EQ(FormatNumber(-3, "0"), "-3");
    EXPECT_EQ(FormatNumber(7, "#000"), "007");
    EXPECT_EQ(FormatNumber(42, "D5"), "00042");
    // The precision counts digits alone, so the minus sign comes on top of the five.
    EXPECT_EQ(FormatNumber(-42, "D5"), "-00042");
    EXPECT_EQ(FormatNumber(255, "X2"), "FF");
    EXPECT_EQ(FormatNumber(10, "X4"), "000A");
    EXPECT_EQ(FormatNumber(255, "x"), "ff");
    EXPECT_EQ(FormatNumber(-1, "X"), "FFFFFFFF");
    // The argument's own width sets the number of hexadecimal digits for a negative value: 16 for
    // 64 bits, eight for 32 and four for 16.
    EXPECT_EQ(FormatNumber(std::int64_t{-1}, "X"), "FFFFFFFFFFFFFFFF");
    EXPECT_EQ(FormatNumber(std::int16_t{-1}, "X"), "FFFF");
    EXPECT_EQ(FormatNumber(1234567, "N0"), "1,234,567");
    EXPECT_EQ(FormatNumber(5, "F2"), "5.00");
    EXPECT_EQ(FormatNumber(12345, "G2"), "1.2E+04");
    // This value exceeds the signed 64-bit range and has 20 digits, so it exposes a detour through
    // int64 or double.
    EXPECT_EQ(FormatNumber(std::numeric_limits<std::uint64_t>::max(), "N0"), "18,446,744,073,709,551,615");
    // Integers keep every digit; no 15-digit cut.
    EXPECT_EQ(FormatNumber(std::int64_t{1234567890123456789}, "0"), "1234567890123456789");
}

TEST(NumberText, InvalidStandardFormatsThrow) {
    // D and X are valid for integers, as the integer tests show, but not for a double; Q and Z are
    // refused as unknown letters.
    EXPECT_THROW(FormatNumber(1.5, "D2"), platform::FormatError);
    EXPECT_THROW(FormatNumber(1.5, "X"), platform::FormatError);
    EXPECT_THROW(FormatNumber(1.5, "Q"), platform::FormatError);
    EXPECT_THROW(FormatNumber(1, "Z3"), platform::FormatError);
}

TEST(NumberText, DefaultTextOfDoublesReadsBackToTheSameText) {
    // The save store keeps a digest of a double's text and compares it with the text of the
    // value read back, so text -> value -> text must be stable.
    const double values[] = {0.1, 1.0 / 3.0, 123.456, 1e-7, 98765.4321, 1e300, 2.0 / 7.0, 4503599627370497.0};
    for (double v : values) {
        const std::string text = ToText(v);
        const auto back = platform::TryParseDouble(text);
        ASSERT_TRUE(back.has_value()) << text;
        // Texts are compared, not values, because 15 digits do not always identify a double.
        EXPECT_EQ(ToText(*back), text);
    }
}

}  // namespace
