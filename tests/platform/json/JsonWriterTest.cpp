/*
 * These tests drive a streaming JSON writer through ordered calls and compare its accumulated text
 * with exact strings. Strings and doubles go through small helpers that build a fresh writer for
 * each value, and that text is then parsed again with the reader to prove nothing was lost.
 * Structural tests issue start, name, value and end calls in sequence, since the writer keeps
 * track of what is open and by default refuses a call that does not fit. Options such as pretty
 * printing or switching validation off are set before the first write.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "platform/core/Errors.h"
#include "platform/json/JsonLimits.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"

namespace {

using platform::JsonWriter;

// A new writer per call makes the value the root of its own document. Reusing one would fail on
// the second value, because a validating writer accepts a single root.
std::string WrittenString(std::string_view value) {
    JsonWriter writer;
    writer.Write(value);
    return writer.text();
}

std::string WrittenDouble(double value) {
    JsonWriter writer;
    writer.Write(value);
    return writer.text();
}

// Reads just the first token and requires it to be a Double, so a whole number must carry a
// fraction or an exponent to pass. The expectations do not stop the test; the value is returned
// for the caller to compare.
double ReadBack(const std::string& text) {
    platform::JsonReader reader(text);
    EXPECT_TRUE(reader.Read());
    EXPECT_EQ(reader.token(), platform::JsonToken::Double) << text;
    return reader.doubleValue();
}

TEST(JsonWriter, EscapesQuoteBackslashAndControlCharactersOnly) {
    struct Case {
        std::string value;
        std::string text;
    };
    const Case cases[] = {
        {"", R"("")"},
        {"plain", R"("plain")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"a\\b", R"("a\\b")"},
        {"/path/", R"("/path/")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {std::string("\0", 1), R"("\u0000")"},
        {"\x01\x1f", R"("\u0001\u001f")"},
        {"\x7f", "\"\x7f\""},
        {"\x1b[0m", R"("\u001b[0m")"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
    };
    for (const Case& c : cases) {
        const std::string text = WrittenString(c.value);
        EXPECT_EQ(text, c.text);
        platform::JsonReader reader(text);
        // Fatal on purpose: without a token there is no string value to compare on the next line.
        ASSERT_TRUE(reader.Read());
        EXPECT_EQ(reader.stringValue(), c.value) << text;
    }
}

TEST(JsonWriter, DoublesInShortestRoundTripFormStayDoubles) {
    struct Case {
        double value;
        const char* text;
    };
    // The expected text is the fewest digits that still give back the same double, so 0.1 + 0.2
    // needs 17 digits while 0.1 needs one. Plain integers gain ".0", but 1e+15 does not, since its
    // exponent already marks it as a double. The last literal is 2^53 + 1, which no double can
    // hold; it becomes 9007199254740992 before the writer sees it.
    const Case cases[] = {
        {0.1, "0.1"},
        {-12.5, "-12.5"},
        {1.0 / 3.0, "0.3333333333333333"},
        {0.1 + 0.2, "0.30000000000000004"},
        {2.0, "2.0"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {250.0, "250.0"},
        {123456789.0, "123456789.0"},
        {1e15, "1e+15"},
        {1e21, "1e+21"},
        {1e-7, "1e-07"},
        {1.5e300, "1.5e+300"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {9007199254740993.0, "9007199254740992.0"},
    };
    for (const Case& c : cases) {
        const std::string text = WrittenDouble(c.value);
        EXPECT_EQ(text, c.text);
        const double back = ReadBack(text);
        // Needed beside the equality check because -0.0 == 0.0 is true, so a lost minus sign would
        // go unnoticed.
        EXPECT_EQ(std::signbit(back), std::signbit(c.value)) << text;
        EXPECT_EQ(back, c.value) << text;
    }
}

TEST(JsonWriter, FloatsUseTheFloatsOwnShortestForm) {
    struct Case {
        float value;
        const char* text;
    };
    // Widening 0.1f to double before formatting would give 0.10000000149011612, so the float
    // overload has to search for the shortest digits at float precision.
    const Case cases[] = {
        {0.1f, "0.1"},     {3.4028235e38f, "3.4028235e+38"}, {16777216.0f, "16777216.0"}, {-1.5f, "-1.5"},
        {1e-45f, "1e-45"},
    };
    for (const Case& c : cases) {
        JsonWriter writer;
        writer.Write(c.value);
        EXPECT_EQ(writer.text(), c.text);
        // The text is read as a double and must be narrowed before comparing: the double 0.1
        // differs from 0.1f, and only the cast brings back the same float.
        EXPECT_EQ(static_cast<float>(ReadBack(writer.text())), c.value) << c.text;
    }
}

// JSON has no notation for NaN or infinity. Null keeps the document valid, at the price that the
// original value cannot be read back.
TEST(JsonWriter, NonFiniteNumbersAreWrittenAsNull) {
    for (double value : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(WrittenDouble(value), "null");
    }
    JsonWriter writer;
    writer.Write(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(writer.text(), "null");
}

TEST(JsonWriter, IntegersAtTheirLimits) {
    JsonWriter writer;
    // The array lets one validating writer take several values, which would be refused as extra
    // roots otherwise.
    writer.WriteArrayStart();
    writer.Write(std::numeric_limits<std::int32_t>::min());
    writer.Write(std::numeric_limits<std::int32_t>::max());
    writer.Write(std::numeric_limits<std::int64_t>::min());
    writer.Write(std::numeric_limits<std::int64_t>::max());
    // This value is above the int64 maximum, so passing through a signed type would print -1.
    writer.Write(std::numeric_limits<std::uint64_t>::max());
    writer.Write(std::int32_t{0});
    writer.WriteArrayEnd();
    EXPECT_EQ(writer.text(),
              "[-2147483648,2147483647,-9223372036854775808,9223372036854775807,18446744073709551615,0]");
}

// Shared by the compact and pretty tests so that both format the same structure: nesting in both
// directions, empty containers, and a null as the last member. Each name must be followed by
// exactly one value or container.
void WriteSample(JsonWriter& writer) {
    writer.WriteObjectStart();
    writer.WritePropertyName("name");
    // A string literal converts to bool more readily than to string_view, so the quoted "Kelp" in
    // the expected text also shows that the bool overload did not take it.
    writer.Write("Kelp");
    writer.WritePropertyName("sizes");
    writer.WriteArrayStart();
    writer.Write(1);
    writer.WriteObjectStart();
    writer.WritePropertyName("x");
    writer.Write(true);
    writer.WriteObjectEnd();
    writer.WriteArrayEnd();
    writer.WritePropertyName("none");
    writer.WriteObjectStart();
    writer.WriteObjectEnd();
    writer.WritePropertyName("empty");
    writer.WriteArrayStart();
    writer.WriteArrayEnd();
    writer.WritePropertyName("gone");
    writer.WriteNull();
    writer.WriteObjectEnd();
}

TEST(JsonWriter, CompactTextHasNoWhiteSpace) {
    JsonWriter writer;
    WriteSample(writer);
    EXPECT_EQ(writer.text(), R"({"name":"Kelp","sizes":[1,{"x":true}],"none":{},"empty":[],"gone":null})");
}

// Empty containers stay on one line, a space follows each colon, and no newline comes after the
// final brace.
TEST(JsonWriter, PrettyTextIndentsEachLevelByFourSpaces) {
    JsonWriter writer;
    writer.SetPrettyPrint(true);
    WriteSample(writer);
    EXPECT_EQ(writer.text(),
              "{\n"
              "    \"name\": \"Kelp\",\n"
              "    \"sizes\": [\n"
              "        1,\n"
              "        {\n"
              "            \"x\": true\n"
              "        }\n"
              "    ],\n"
              "    \"none\": {},\n"
              "    \"empty\": [],\n"
              "    \"gone\": null\n"
              "}");
}

// In each case only the last call is illegal and those before it are accepted. The same calls must
// pass with validation off, which shows that the refusal comes from validation alone.
TEST(JsonWriter, ValidationRefusesWritesThatBreakTheStructure) {
    struct Case {
        const char* name;
        std::function<void(JsonWriter&)> writes;
    };
    const Case cases[] = {
        {"value where a name is due",
         [](JsonWriter& w) {
             w.WriteObjectStart();
             w.Write(1);
         }},
        {"name outside an object", [](JsonWriter& w) { w.WritePropertyName("a"); }},
        {"name inside an array",
         [](JsonWriter& w) {
             w.WriteArrayStart();
             w.WritePropertyName("a");
         }},
        {"two names in a row",
         [](JsonWriter& w) {
             w.WriteObjectStart();
             w.WritePropertyName("a");
             w.WritePropertyName("b");
         }},
        {"object end before the value",
         [](JsonWriter& w) {
             w.WriteObjectStart();
             w.WritePropertyName("a");
             w.WriteObjectEnd();
         }},
        {"array end closing an object",
         [](JsonWriter& w) {
             w.WriteObjectStart();
             w.WriteArrayEnd();
         }},
        {"object end closing an array",
         [](JsonWriter& w) {
             w.WriteArrayStart();
             w.WriteObjectEnd();
         }},
        {"end with nothing open", [](JsonWriter& w) { w.WriteArrayEnd(); }},
        {"second root value",
         [](JsonWriter& w) {
             w.Write(1);
             w.Write(2);
         }},
        {"value after the root object",
         [](JsonWriter& w) {
             w.WriteObjectStart();
             w.WriteObjectEnd();
             w.WriteArrayStart();
         }},
    };
    for (const Case& c : cases) {
        JsonWriter validating;
        EXPECT_THROW(c.writes(validating), platform::InvalidOperationError) << c.name;
        // A second writer is used because the first has already taken the calls that came before
        // the exception.
        JsonWriter lenient;
        lenient.SetValidate(false);
        EXPECT_NO_THROW(c.writes(lenient)) << c.name;
    }
}

// Commas are still placed by position, giving {1,"a":2. The closing calls then write their own
// bracket whatever was opened, and the final brace appears although the one open level has already
// been ended.
TEST(JsonWriter, WithoutValidationWritesWhatItIsAsked) {
    JsonWriter writer;
    writer.SetValidate(false);
    writer.WriteObjectStart();
    writer.Write(1);
    writer.WritePropertyName("a");
    writer.Write(2);
    writer.WriteArrayEnd();
    writer.WriteObjectEnd();
    EXPECT_EQ(writer.text(), R"({1,"a":2]})");
}

// The depth limit holds with validation off too, so it is separate from the structural checks.
TEST(JsonWriter, NestingBeyondTheLimitThrows) {
    for (bool validate : {true, false}) {
        JsonWriter writer;
        writer.SetValidate(validate);
        for (int i = 0; i < platform::kJsonMaxDepth; ++i) {
            writer.WriteArrayStart();
        }
        // A refused start must leave no trace: the same number of ends still balances afterwards,
        // and the final text holds no extra bracket.
        EXPECT_THROW(writer.WriteObjectStart(), platform::FormatError);
        EXPECT_THROW(writer.WriteArrayStart(), platform::FormatError);
        for (int i = 0; i < platform::kJsonMaxDepth; ++i) {
            writer.WriteArrayEnd();
        }
        // The literal 256 pins the value of kJsonMaxDepth, so changing the constant fails here
        // even though the loops would follow it.
        EXPECT_EQ(writer.text(), std::string(256, '[') + std::string(256, ']'));
    }
}

}  // namespace
