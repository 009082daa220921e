/*
 * Tables and single checks fix which texts the number, hexadecimal and boolean parsers accept and
 * which values they give. The Try functions answer malformed or out-of-range text with an empty
 * optional. The Parse functions throw instead, and separate FormatError for bad syntax from
 * OverflowError for well-formed text whose value does not fit. The tests share no state and may
 * run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "platform/core/Errors.h"
#include "platform/text/NumberParse.h"

namespace {

using platform::TryParseDouble;

TEST(NumberParse, DoublesAcceptWhiteSpaceSignExponentAndGroups) {
    // Commas are skipped wherever they follow a digit, without a check on group size, so "1,2,3"
    // reads as 123. Text too small for a double, such as "1e-400", succeeds as zero.
    const std::pair<const char*, double> cases[] = {
        {"250", 250},
        {"12.5", 12.5},
        {"1E+15", 1e15},
        {"1E-05", 1e-5},
        {"  -3.75\t\n", -3.75},
        {"+7", 7},
        {"1,234,567.5", 1234567.5},
        {"1,2,3", 123},
        {".5", 0.5},
        {"5.", 5},
        {"1e3", 1000},
        {"0.30000000000000004", 0.30000000000000004},
        {"1.7976931348623157E+308", 1.7976931348623157E+308},
        {"1e-400", 0.0},
        {"0000.000", 0.0},
        {"4.94065645841247E-324", 4.94065645841247E-324},
    };
    for (const auto& [text, value] : cases) {
        const auto parsed = TryParseDouble(text);
        // The assertion ends the test on a refusal, so the next line does not dereference an empty
        // optional.
        ASSERT_TRUE(parsed.has_value()) << text;
        // Equality is exact, so a result one bit off fails; 0.30000000000000004 must not collapse
        // into 0.3.
        EXPECT_EQ(*parsed, value) << text;
    }
    // Negative zero compares equal to zero, so the sign bit has to be tested by itself.
    EXPECT_TRUE(std::signbit(*TryParseDouble("-0")));
}

TEST(NumberParse, DoublesRejectMalformedOrOutOfRangeText) {
    // Overflow is refused here, whereas underflow is accepted as zero. A comma before the first
    // digit, an exponent without digits and a type suffix all count as malformed.
    const char* cases[] = {"",      " ",   "abc", "1.2.3", ",5",        "1e",    "1e+",
                           "--1",   "+-1", "1 2", "0x10",  "1,5e",      "1e400", "-1e309",
                           "12.5f", ".",   "e5",  "1_000", "Infinityx", "1d"};
    for (const char* text : cases) {
        EXPECT_FALSE(TryParseDouble(text).has_value()) << text;
    }
    EXPECT_THROW(platform::ParseDouble("1e400"), platform::OverflowError);
    EXPECT_THROW(platform::ParseDouble("x"), platform::FormatError);
}

TEST(NumberParse, NonFiniteWords) {
    // NaN is unequal to itself, so an equality check could not pass.
    EXPECT_TRUE(std::isnan(*TryParseDouble("NaN")));
    EXPECT_TRUE(std::isnan(*TryParseDouble(" nan ")));
    EXPECT_EQ(*TryParseDouble("Infinity"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(*TryParseDouble("-Infinity"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(*platform::TryParseFloat("-infinity"), -std::numeric_limits<float>::infinity());
}

TEST(NumberParse, FloatsRoundToTheNearestFloatAndFailBeyondTheirRange) {
    EXPECT_EQ(*platform::TryParseFloat("0.1"), 0.1f);
    // The text is rounded to the nearest float, here the largest finite one, while 3.5E+38 lies
    // beyond it and fails.
    EXPECT_EQ(*platform::TryParseFloat("3.4028235E+38"), std::numeric_limits<float>::max());
    EXPECT_FALSE(platform::TryParseFloat("3.5E+38").has_value());
    EXPECT_EQ(*platform::TryParseFloat("1e-50"), 0.0f);
    EXPECT_EQ(*platform::TryParseFloat("1,000.25"), 1000.25f);
}

TEST(NumberParse, IntegersFailOnOverflow) {
    EXPECT_EQ(platform::TryParseInt32("2147483647"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int before the minus sign is
    // applied.
    EXPECT_EQ(platform::TryParseInt32("-2147483648"), -2147483647 - 1);
    EXPECT_EQ(platform::TryParseInt32(" +42 "), 42);
    EXPECT_EQ(platform::TryParseInt32("007"), 7);
    EXPECT_FALSE(platform::TryParseInt32("2147483648").has_value());
    EXPECT_FALSE(platform::TryParseInt32("-2147483649").has_value());
    EXPECT_EQ(platform::TryParseInt64("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_FALSE(platform::TryParseInt64("9223372036854775808").has_value());
    // This is 2^64 - 1, which would turn into -1 if the digits were gathered unsigned and then
    // cast.
    EXPECT_FALSE(platform::TryParseInt64("18446744073709551615").has_value());
    EXPECT_EQ(platform::TryParseUInt64("18446744073709551615"), std::numeric_limits<std::uint64_t>::max());
    EXPECT_FALSE(platform::TryParseUInt64("18446744073709551616").has_value());
    EXPECT_FALSE(platform::TryParseUInt64("-1").has_value());
    // A minus sign alone does not disqualify unsigned text; what counts is whether the value fits,
    // and zero does.
    EXPECT_EQ(platform::TryParseUInt64("-0"), 0u);
    EXPECT_FALSE(platform::TryParseUInt32("4294967296").has_value());
    EXPECT_THROW(platform::ParseInt32("99999999999"), platform::OverflowError);
    // The digits already overflow, yet the trailing letter decides the error, so syntax must be
    // judged over the whole text before range.
    EXPECT_THROW(platform::ParseInt32("99999999999x"), platform::FormatError);
}

TEST(NumberParse, IntegersRejectWhatIsNotAPlainInteger) {
    // Integers take none of the group separators, fractions or exponents that doubles allow, and
    // the non-ASCII bytes of the last entry do not count as a digit.
    const char* cases[] = {"", "-", "+", "1.0", "1,000", "1e3", "0x1F", "12 3", "abc", "\xEF\xBC\x91"};
    for (const char* text : cases) {
        EXPECT_FALSE(platform::TryParseInt32(text).has_value()) << text;
        EXPECT_FALSE(platform::TryParseInt64(text).has_value()) << text;
    }
}

TEST(NumberParse, HexadecimalIsATwosComplementPattern) {
    EXPECT_EQ(platform::TryParseHexInt32("00FF"), 255);
    EXPECT_EQ(platform::TryParseHexInt32("ff"), 255);
    // Eight digits fill all 32 bits, so the top bit becomes the sign; a ninth significant digit
    // has no room and fails.
    EXPECT_EQ(platform::TryParseHexInt32("FFFFFFFF"), -1);
    EXPECT_FALSE(platform::TryParseHexInt32("100000000").has_value());
    EXPECT_FALSE(platform::TryParseHexInt32("-1").has_value());
    EXPECT_FALSE(platform::TryParseHexInt32("0x1").has_value());
    EXPECT_FALSE(platform::TryParseHexInt32("G").has_value());
}

TEST(NumberParse, BooleansIgnoreCaseAndWhiteSpace) {
    EXPECT_EQ(platform::TryParseBool("True"), true);
    EXPECT_EQ(platform::TryParseBool(" false "), false);
    EXPECT_EQ(platform::TryParseBool("TRUE"), true);
    EXPECT_FALSE(platform::TryParseBool("1").has_value());
    EXPECT_FALSE(platform::TryParseBool("yes").has_value());
    EXPECT_FALSE(platform::TryParseBool("").has_value());
    EXPECT_THROW(platform::ParseBool("no"), platform::FormatError);
}

}  // namespace
