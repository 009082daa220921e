/*
 * Feeds JSON text through JsonMapperLite and compares the resulting node tree, by way of a compact
 * text form, with the expected one. Map runs the reader and the mapper, and Show turns the tree
 * into a string that keeps the node types apart. Log captures tell quiet results from refused
 * ones, since both can be a null node. The last test turns on a static debug switch and must turn
 * it off again for the tests that follow.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/json/JsonMapperLite.h"
#include "platform/core/Errors.h"
#include "platform/json/JsonLimits.h"
#include "tests/support/LogCapture.h"

using platform::JsonNodePtr;
using platform::JsonReader;
using platform::JsonType;

namespace {

// The reader lives only for this call, so the returned tree is always used after the reader is
// gone.
JsonNodePtr Map(const std::string& text) {
    JsonReader reader(text);
    return JsonMapperLite::ToObject(reader);
}

// Compact text of a mapped tree, with unset nodes shown as "unset" (their JSON is "{}").
std::string Show(const JsonNodePtr& node) {
    if (!node) {
        return "null";
    }
    switch (node->type()) {
        case JsonType::None:
            return "unset";
        case JsonType::Object: {
            std::string out = "{";
            for (const auto& member : node->members()) {
                // A length above 1 means something already follows the opening brace, so the comma
                // is left out before the first member only.
                out += (out.size() > 1 ? "," : "") + member.key + ":" + Show(member.value);
            }
            return out + "}";
        }
        case JsonType::Array: {
            std::string out = "[";
            for (const auto& element : node->elements()) {
                out += (out.size() > 1 ? "," : "") + Show(element);
            }
            return out + "]";
        }
        default:
            // The type name keeps equal-looking values apart, such as Int(1) and Long(1), and
            // strings keep their quotes.
            return std::string(platform::ToString(node->type())) + "(" + node->ToJson() + ")";
    }
}

}  // namespace

TEST(JsonMapperLite, MapsTextsWithItsOwnNullAndEmptyRules) {
    struct MapCase {
        const char* text;
        const char* tree;
    };
    // Null becomes the string "Null" as a member but is dropped from an array. An empty container
    // gives a null node at the root, yet a nested one is kept: as an unset node for {} and as an
    // empty array for []. A repeated key takes the last value in its first position, and
    // 4294967296 no longer fits 32 bits, so it becomes a Long.
    const std::vector<MapCase> cases = {
        {R"({"a": null})", R"({a:String("Null")})"},
        {"[1, null, 2]", "[Int(1),Int(2)]"},
        {"{}", "null"},
        {"[]", "null"},
        {"[[]]", "[[]]"},
        {R"({"a": {}})", "{a:unset}"},
        {R"({"a": []})", "{a:[]}"},
        {"[1, 2, 3]", "[Int(1),Int(2),Int(3)]"},
        {"[{}]", "[unset]"},
        {R"({"a": 1, "b": 2, "a": 3})", "{a:Int(3),b:Int(2)}"},
        {R"({"l": 4294967296, "d": 1.5, "s": "x", "t": true, "o": {"n": [false]}})",
         R"({l:Long(4294967296),d:Double(1.5),s:String("x"),t:Boolean(true),o:{n:[Boolean(false)]}})"},
        {"  ", "null"},
        {"", "null"},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.text);
        kelmo::test::LogCapture log;
        EXPECT_EQ(Show(Map(c.text)), c.tree);
        // With the debug switch off, a null result for empty input must come without any message.
        EXPECT_TRUE(log.entries().empty()) << log.Dump();
    }
}

TEST(JsonMapperLite, RootThatIsNoContainerIsRefused) {
    // The result is null as it is for "{}", so only the logged error shows that the text was
    // refused.
    for (const char* text : {"5", "\"text\"", "null", "true"}) {
        SCOPED_TRACE(text);
        kelmo::test::LogCapture log;
        EXPECT_EQ(Map(text), nullptr);
        EXPECT_TRUE(log.Contains(platform::LogType::Error, "Unexpected Token when reading JSONData"));
    }
}

TEST(JsonMapperLite, MalformedAndTooDeepTextReachTheCaller) {
    // The last text is balanced and one level too deep, so nothing but its depth can make it fail.
    // The 300 open brackets are never closed.
    for (const std::string& text :
         {std::string("{\"a\": [1, 2"), std::string("{\"a\" 1}"), std::string("[1,]"),
          std::string("{\"a\": 1} x"), std::string(300, '['),
          std::string(platform::kJsonMaxDepth + 1, '[') + std::string(platform::kJsonMaxDepth + 1, ']')}) {
        SCOPED_TRACE(text.substr(0, 20));
        EXPECT_THROW(Map(text), platform::FormatError);
    }
    // The deepest nesting the reader takes maps without trouble.
    const int depth = platform::kJsonMaxDepth;
    // The inner "[1]" adds the last level, so the text has exactly depth brackets, and depth - 1
    // steps lead to the innermost array.
    const std::string deepest = std::string(depth - 1, '[') + "[1]" + std::string(depth - 1, ']');
    JsonNodePtr node = Map(deepest);
    for (int level = 1; level < depth; ++level) {
        // Stops the test before a null node would be dereferenced in the next step.
        ASSERT_NE(node, nullptr);
        node = node->At(0);
    }
    EXPECT_EQ(Show(node), "[Int(1)]");
}

TEST(JsonMapperLite, DebugSwitchLogsEachStep) {
    // The switch is static, so it outlives this test. The checks below use EXPECT, which goes on
    // after a failure and so still reaches the reset at the end.
    JsonMapperLite::DO_DEBUG = true;
    kelmo::test::LogCapture log;
    Map(R"({"a": [1, true], "b": null, "c": {"d": 2.5}})");
    for (const char* message : {"JsonMapperLite: Json checked and started with a Object.",
                                "JsonMapperLite: Property name found [a]", "JsonMapperLite: Array Started",
                                "JsonMapperLite: Array int found [1]",
                                "JsonMapperLite: Array bool found [True]", "JsonMapperLite: Array Ended",
                                "JsonMapperLite: String found [Null]", "JsonMapperLite: Object Started",
                                "JsonMapperLite: Double found [2.5]", "JsonMapperLite: Object Ended"}) {
        EXPECT_TRUE(log.Contains(platform::LogType::Log, message)) << message << "\n" << log.Dump();
    }
    JsonMapperLite::DO_DEBUG = false;
}
