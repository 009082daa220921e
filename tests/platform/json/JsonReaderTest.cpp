/*
 * Tests the reader that walks JSON text one token at a time. Read moves to the next token and
 * returns false at the end of the input; the kind and value of the current token are then asked
 * for separately. Most cases run a whole text through two helpers that turn each token into a line
 * such as "Int 1", so the expected results can be listed as plain strings. The rest cover number
 * ranges, string decoding, faults and their messages, and the nesting limit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/json/JsonLimits.h"
#include "platform/json/JsonReader.h"

namespace {

using platform::JsonReader;
using platform::JsonToken;

// One line per token: its kind, and its value where it carries one.
std::string Describe(const JsonReader& reader) {
    // The switch matters because a value accessor throws when the current token is of another
    // kind; each one is called only for its own kind.
    std::string line(platform::ToString(reader.token()));
    switch (reader.token()) {
        case JsonToken::PropertyName:
        case JsonToken::String:
            line += " " + reader.stringValue();
            break;
        case JsonToken::Int:
            line += " " + std::to_string(reader.intValue());
            break;
        case JsonToken::Long:
            line += " " + std::to_string(reader.longValue());
            break;
        case JsonToken::Double:
            // to_string prints six decimals, so 1.5 becomes "1.500000". Small differences are
            // lost, which is why exact values have their own test.
            line += " " + std::to_string(reader.doubleValue());
            break;
        case JsonToken::Boolean:
            line += reader.booleanValue() ? " true" : " false";
            break;
        default:
            break;
    }
    return line;
}

// Reads to the end and returns one line per token. A fault leaves through the exception, and the
// lines gathered so far are lost with it; a test that needs them drives the reader itself.
std::vector<std::string> Tokens(std::string_view text) {
    JsonReader reader(text);
    std::vector<std::string> lines;
    while (reader.Read()) {
        lines.push_back(Describe(reader));
    }
    return lines;
}

// Nested(3) gives "[[[]]]", which is three levels and six tokens.
std::string Nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JsonReader, DeliversEveryTokenInDocumentOrder) {
    const auto tokens = Tokens(R"( {"a": [1, -7, 1.5, "x", true, false, null], "b": {}, "c": []} )");
    const std::vector<std::string> expected = {
        "ObjectStart", "PropertyName a", "ArrayStart",     "Int 1",      "Int -7",   "Double 1.500000",
        "String x",    "Boolean true",   "Boolean false",  "Null",       "ArrayEnd", "PropertyName b",
        "ObjectStart", "ObjectEnd",      "PropertyName c", "ArrayStart", "ArrayEnd", "ObjectEnd",
    };
    EXPECT_EQ(tokens, expected);
}

TEST(JsonReader, EndOfInputLeavesNoCurrentToken) {
    JsonReader reader("7");
    // No token is current before the first Read either; endOfInput separates that state from the
    // end. It turns true only when Read has returned false, not once the last token is delivered.
    EXPECT_EQ(reader.token(), JsonToken::None);
    EXPECT_FALSE(reader.endOfInput());
    ASSERT_TRUE(reader.Read());
    EXPECT_EQ(reader.token(), JsonToken::Int);
    EXPECT_FALSE(reader.Read());
    EXPECT_TRUE(reader.endOfInput());
    EXPECT_EQ(reader.token(), JsonToken::None);
    EXPECT_FALSE(reader.Read());
}

TEST(JsonReader, BlankTextHoldsNoToken) {
    // Blank text is not a fault for the reader, although building a node from it is one.
    for (const char* text : {"", " ", " \t\r\n "}) {
        JsonReader reader(text);
        EXPECT_FALSE(reader.Read()) << '"' << text << '"';
        EXPECT_TRUE(reader.endOfInput());
    }
}

TEST(JsonReader, SkipsALeadingByteOrderMark) {
    EXPECT_EQ(Tokens("\xEF\xBB\xBF[1]"), (std::vector<std::string>{"ArrayStart", "Int 1", "ArrayEnd"}));
    // The three bytes are skipped only at the start; after the array they are stray text.
    EXPECT_THROW((void)Tokens("[1]\xEF\xBB\xBF"), platform::FormatError);
}

TEST(JsonReader, ClassifiesNumbersByTheRangeThatHoldsThem) {
    struct Case {
        const char* text;
        const char* token;
    };
    // Integers take the narrowest kind that holds them: 2147483647 is an Int and 2147483648 a
    // Long. "-0" has neither fraction nor exponent, so it is the integer 0 and loses its sign. 1e2
    // is a Double although 100 would fit an Int.
    const Case cases[] = {
        {"0", "Int 0"},
        {"-0", "Int 0"},
        {"2147483647", "Int 2147483647"},
        {"-2147483648", "Int -2147483648"},
        {"2147483648", "Long 2147483648"},
        {"-2147483649", "Long -2147483649"},
        {"9223372036854775807", "Long 9223372036854775807"},
        {"-9223372036854775808", "Long -9223372036854775808"},
        // Integers beyond the signed 64-bit range become the nearest double.
        {"9223372036854775808", "Double 9223372036854775808.000000"},
        {"18446744073709551615", "Double 18446744073709551616.000000"},
        {"-9223372036854775809", "Double -9223372036854775808.000000"},
        {"100000000000000000000000", "Double 99999999999999991611392.000000"},
        // A fraction or an exponent always makes a double, whatever the value.
        {"1.0", "Double 1.000000"},
        {"1e2", "Double 100.000000"},
        {"-2.5E-1", "Double -0.250000"},
    };
    for (const Case& c : cases) {
        const auto tokens = Tokens(c.text);
        ASSERT_EQ(tokens.size(), 1u) << c.text;
        EXPECT_EQ(tokens[0], c.token) << c.text;
    }
}

TEST(JsonReader, DoublesKeepTheirExactValue) {
    // The values are the ends of the double range, the smallest positive and the largest finite
    // one, plus 0.1 and a negative zero. They are compared as doubles, since the text form would
    // show 5e-324 as 0.000000.
    JsonReader reader("[0.1, 5e-324, 1.7976931348623157e308, -0.0]");
    std::vector<double> values;
    while (reader.Read()) {
        if (reader.token() == JsonToken::Double) {
            values.push_back(reader.doubleValue());
        }
    }
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[0], 0.1);
    EXPECT_EQ(values[1], 5e-324);
    EXPECT_EQ(values[2], 1.7976931348623157e308);
    // -0.0 compares equal to 0.0, so only the sign bit shows that the minus was kept.
    EXPECT_TRUE(std::signbit(values[3]));
}

TEST(JsonReader, DecodesStringEscapesToUtf8) {
    const auto tokens =
        Tokens(R"(["\"\\\/\b\f\n\r\t", "\u00e9\u20ac", "\ud83d\ude00", "caf\u00e9 ok", "é€"])");
    // Five strings between the array's start and end make seven tokens, so the strings are at 1 to
    // 5.
    ASSERT_EQ(tokens.size(), 7u);
    EXPECT_EQ(tokens[1], "String \"\\/\b\f\n\r\t");
    EXPECT_EQ(tokens[2], "String \xC3\xA9\xE2\x82\xAC");
    // The two escapes are one surrogate pair and must be joined into a single character, U+1F600,
    // which takes four bytes in UTF-8. Encoding each half by itself would give invalid UTF-8.
    EXPECT_EQ(tokens[3], "String \xF0\x9F\x98\x80");
    EXPECT_EQ(tokens[4], "String caf\xC3\xA9 ok");
    EXPECT_EQ(tokens[5], "String \xC3\xA9\xE2\x82\xAC");
}

TEST(JsonReader, MalformedTextFailsWithFormatError) {
    // Covers unclosed and mismatched brackets, trailing commas, misspelt literals, number forms
    // outside JSON, bad escapes, lone surrogates, raw control characters, invalid UTF-8, text
    // after the value, and comments. "1e999" is well formed but too large for a double, and is
    // refused instead of becoming infinity. The last case gives its length, 4, so that the zero
    // byte is part of the text.
    const std::string cases[] = {
        "{",
        "[1,",
        "[1,]",
        "{\"a\":1,}",
        "{\"a\" 1}",
        "{a:1}",
        "{1:2}",
        "[1}",
        "{\"a\":1]",
        "]",
        "tru",
        "nul",
        "True",
        "NaN",
        "Infinity",
        "-",
        "01",
        "1.",
        ".5",
        "1e",
        "+1",
        "0x10",
        "1e999",
        "\"abc",
        "'abc'",
        "\"\\x\"",
        "\"\\u12\"",
        "\"\\ud800\"",
        "\"\\udc00\"",
        std::string("\"a\x01z\""),
        std::string("\"a\nz\""),
        "\"\xFF\"",
        "\"\xC3\"",
        "\"\xED\xA0\x80\"",
        "1 2",
        "{} []",
        "[1] x",
        "// note\n1",
        "/* note */ 1",
        std::string("[1\0]", 4),
    };
    for (const std::string& text : cases) {
        EXPECT_THROW((void)Tokens(text), platform::FormatError) << text;
    }
}

TEST(JsonReader, AFaultQuotesOnlyAShortExcerptOfTheText) {
    // A megabyte of filler, so that a message quoting the whole token or the rest of the text
    // would far exceed the 400 bytes allowed below.
    const std::string huge(1 << 20, 'x');
    const std::string cases[] = {
        "[" + huge,                                  // an invalid literal running to the end
        "[\"" + huge,                                // an unterminated string
        "{\"a\": \"" + huge + "\x01\"}",             // a control character at the end of a long string
        "[1" + std::string(1 << 20, '0') + "e999]",  // a number too large for a double
        "{\"a\": 1 " + huge + "}",
    };
    for (const std::string& text : cases) {
        try {
            (void)Tokens(text);
            ADD_FAILURE() << "accepted " << text.substr(0, 20);
        } catch (const platform::FormatError& e) {
            const std::string message = e.what();
            EXPECT_LT(message.size(), 400u) << message.substr(0, 400);
            // rfind with position 0 can match only at the start, so this checks the message's
            // prefix.
            EXPECT_EQ(message.rfind("Invalid JSON text at byte ", 0), 0u) << message;
        }
    }
    // A short token is quoted whole, and an excerpt never splits a UTF-8 sequence.
    try {
        (void)Tokens("[tru]");
    } catch (const platform::FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("tru]'"), std::string::npos) << e.what();
    }
    // A text of exactly the limit is kept whole and a longer one is cut and marked with dots. In
    // the last call the text has four bytes, and cutting after three would leave half of a
    // two-byte character, so the cut moves back to "ab".
    EXPECT_EQ(platform::JsonExcerpt("abc", 3), "abc");
    EXPECT_EQ(platform::JsonExcerpt("abcd", 3), "abc...");
    EXPECT_EQ(platform::JsonExcerpt("ab\xC3\xA9", 3), "ab...");
}

TEST(JsonReader, DeliversTheTokensBeforeAFaultThenKeepsFailing) {
    JsonReader reader("[1, 2, oops]");
    std::vector<std::string> seen;
    try {
        // Read is called directly so that the tokens before the fault are kept. The reader does
        // not check the whole text in advance, so a caller may already have acted on tokens when
        // the fault comes.
        while (reader.Read()) {
            seen.push_back(Describe(reader));
        }
        FAIL() << "no fault reported";
    } catch (const platform::FormatError& error) {
        EXPECT_EQ(std::string(error.what()).rfind("Invalid JSON text at byte ", 0), 0u) << error.what();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"ArrayStart", "Int 1", "Int 2"}));
    // After a fault, reading again throws again; it neither skips the bad part nor reports a
    // normal end.
    EXPECT_THROW(reader.Read(), platform::FormatError);
}

TEST(JsonReader, NestingIsLimited) {
    // Nesting up to the limit is accepted, and each level gives a start and an end token.
    EXPECT_EQ(Tokens(Nested(platform::kJsonMaxDepth)).size(), 2u * platform::kJsonMaxDepth);

    std::string objects;
    for (int i = 0; i < platform::kJsonMaxDepth; ++i) {
        objects += "{\"a\":";
    }
    objects += "1" + std::string(platform::kJsonMaxDepth, '}');
    EXPECT_NO_THROW((void)Tokens(objects));

    // Objects and arrays share one count: an object around 256 arrays makes 257 levels. The
    // million unclosed brackets must be reported as too deep, which means the limit is applied on
    // the way in, before the missing ends are noticed.
    const std::string tooDeep[] = {
        Nested(platform::kJsonMaxDepth + 1),
        "{\"a\":" + Nested(platform::kJsonMaxDepth) + "}",
        std::string(1'000'000, '['),
        std::string(1'000'000, '[') + std::string(1'000'000, ']'),
    };
    for (const std::string& text : tooDeep) {
        try {
            (void)Tokens(text);
            ADD_FAILURE() << "accepted " << text.size() << " bytes";
        } catch (const platform::FormatError& error) {
            // This message is compared whole; unlike the syntax faults, it names no byte position.
            EXPECT_STREQ(error.what(), "JSON nesting deeper than 256 levels");
        }
    }
}

TEST(JsonReader, ValueAccessorsRefuseTokensOfOtherKinds) {
    JsonReader reader(R"({"k": "v", "n": 5})");
    EXPECT_THROW((void)reader.stringValue(), platform::InvalidOperationError);  // before the first token
    ASSERT_TRUE(reader.Read());                                                 // ObjectStart
    EXPECT_THROW((void)reader.stringValue(), platform::InvalidOperationError);
    ASSERT_TRUE(reader.Read());  // PropertyName
    // stringValue serves both property names and string values; the token kind tells them apart.
    EXPECT_EQ(reader.stringValue(), "k");
    ASSERT_TRUE(reader.Read());  // String
    EXPECT_THROW((void)reader.intValue(), platform::InvalidOperationError);
    EXPECT_THROW((void)reader.booleanValue(), platform::InvalidOperationError);
    ASSERT_TRUE(reader.Read());  // PropertyName
    ASSERT_TRUE(reader.Read());  // Int
    EXPECT_EQ(reader.intValue(), 5);
    // An Int can also be read as a long, which loses nothing, but not as a double. The tree's
    // nodes are more lenient there: an Int node does give a double.
    EXPECT_EQ(reader.longValue(), 5);
    EXPECT_THROW((void)reader.doubleValue(), platform::InvalidOperationError);
}

TEST(JsonReader, TokenKindsHaveTheirNames) {
    // The helper that describes tokens starts each line with these names, so the expected lists
    // above depend on them too.
    EXPECT_EQ(platform::ToString(JsonToken::None), "None");
    EXPECT_EQ(platform::ToString(JsonToken::ObjectStart), "ObjectStart");
    EXPECT_EQ(platform::ToString(JsonToken::PropertyName), "PropertyName");
    EXPECT_EQ(platform::ToString(JsonToken::ArrayEnd), "ArrayEnd");
    EXPECT_EQ(platform::ToString(JsonToken::Boolean), "Boolean");
    EXPECT_EQ(platform::ToString(JsonToken::Null), "Null");
}

}  // namespace
