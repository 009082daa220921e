/*
 * Checks the JSON helpers on three levels: walking to a node by key or path, converting a node to
 * a C++ value, and searching arrays. Most tests are tables of JSON text with the expected outcome,
 * each row traced so that a failure names its input. Two families of getters must be kept apart:
 * those taking a default accept just the matching kind, while the Value and ChildValue forms
 * convert between kinds as their flags allow. The conversion tables preload the output with a
 * value that a failure must overwrite, so they check the reset on failure along with the returned
 * result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "foundation/extensions/JsonExtensions.h"
#include "tests/support/LogCapture.h"

using platform::JsonNode;
using platform::JsonNodePtr;
using platform::JsonType;
using VeskaEngine::DataPath;

namespace {

JsonNodePtr Json(std::string_view text) {
    return JsonNode::Parse(text);
}

}  // namespace

TEST(JsonExtensions, KeyAndSlashPathLookups) {
    const JsonNodePtr root = Json(R"({"a": {"b": 1, "": {"c": 2}}, "items": [10, 20], "n": null})");
    // The comparison is with the node that Find returns, so a path lookup has to lead to the same
    // place in the tree as a chain of single lookups.
    EXPECT_EQ(Extensions::JsonAtPath(root, "a.b"), root->Find("a")->Find("b"));
    EXPECT_EQ(Extensions::JsonAtPath(root, "a/b"), Extensions::JsonAtPath(root, "a.b"));
    EXPECT_EQ(Extensions::JsonAtPath(root, "a//c")->GetInt(), 2);  // an empty piece is the key ""
    EXPECT_EQ(Extensions::JsonAtPath(root, "items.0"), nullptr);   // pieces are keys, never indices
    EXPECT_EQ(Extensions::JsonAtPath(Json(R"({"items": {"0": 5}})"), "items.0")->GetInt(), 5);
    EXPECT_EQ(Extensions::JsonAtPath(root, "a.missing.b"), nullptr);
    // The last argument is the index of the first piece to use, so "x" is skipped here. When it
    // equals the number of pieces, nothing is left to walk and the starting node itself is the
    // result.
    EXPECT_EQ(Extensions::JsonAtPath(root, {"x", "a", "b"}, 1)->GetInt(), 1);
    EXPECT_EQ(Extensions::JsonAtPath(root, {"x"}, 1), root);
    EXPECT_EQ(Extensions::JsonAtPath(nullptr, "a"), nullptr);

    EXPECT_EQ(Extensions::TryGet(root, "a", JsonType::Object), root->Find("a"));
    EXPECT_EQ(Extensions::TryGet(root, "a", JsonType::Array), nullptr);
    // A member whose value is JSON null looks the same as a missing one, even when no kind is
    // asked for.
    EXPECT_EQ(Extensions::TryGet(root, "n"), nullptr);
    EXPECT_EQ(Extensions::TryGet(nullptr, "a"), nullptr);
    EXPECT_EQ(Extensions::TryGet(root->Find("items"), "0"), nullptr);  // arrays hold no members
}

TEST(JsonExtensions, DataPathWalkLogsOnlyWrongKinds) {
    const JsonNodePtr root = Json(R"({"list": [1, {"x": true}], "s": "text"})");
    // Such a node has no kind yet, which JSON text cannot express, so it is added by code. The log
    // messages call it None.
    root->Set("unset", JsonNode::Create());
    struct PathCase {
        const char* path;
        const char* expectedJson;  // null: no node
        const char* logged;        // null: nothing logged
    };
    // Absence is silent and a wrong kind is logged: list[2] is merely missing, while list[0].x
    // asks the integer 1 for a member. A numeric name such as list.1 does index an array here,
    // unlike in JsonAtPath, whereas the name x on the same array counts as a wrong kind.
    const std::vector<PathCase> cases = {
        {"list[1]", R"({"x":true})", nullptr},
        {"list[1].x", "true", nullptr},
        {"list.1", R"({"x":true})", nullptr},
        {"list[2]", nullptr, nullptr},
        {"list[-1]", nullptr, nullptr},
        {"missing.x", nullptr, nullptr},
        {"list[0].x", nullptr, "[JsonExtensions] TryGet: Current data is not object: Int"},
        {"list.x", nullptr, "[JsonExtensions] TryGet: Current data is not object: Array"},
        {"s[0]", nullptr, "[JsonExtensions] TryGet: Current data is not array: String"},
        {"[0]", nullptr, nullptr},  // the leading empty name is a missing member
        {"unset.x", nullptr, "[JsonExtensions] TryGet: Current data is not object: None"},
        {"unset[0]", nullptr, "[JsonExtensions] TryGet: Current data is not array: None"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.path);
        // A new capture for each row keeps messages of earlier rows out of the entry count.
        kelmo::test::LogCapture log;
        const JsonNodePtr found = Extensions::TryGet(root, DataPath(c.path));
        if (c.expectedJson) {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->ToJson(), c.expectedJson);
        } else {
            EXPECT_EQ(found, nullptr);
        }
        if (c.logged) {
            EXPECT_TRUE(log.Contains(platform::LogType::Error, c.logged)) << log.Dump();
            // Exactly one entry means that the walk reports the first wrong kind and then stops.
            EXPECT_EQ(log.entries().size(), 1u);
        } else {
            EXPECT_TRUE(log.entries().empty()) << log.Dump();
        }
    }
    // An empty path has no steps, so it yields the starting node, or null when that is null.
    EXPECT_EQ(Extensions::TryGet(root, DataPath()), root);
    EXPECT_EQ(Extensions::TryGet(nullptr, DataPath()), nullptr);
    // The requested kind applies to the node at the end of the path; the array and object passed
    // on the way are not held against it.
    EXPECT_EQ(Extensions::TryGet(root, DataPath("list[1].x"), JsonType::Boolean)->GetBoolean(), true);
    EXPECT_EQ(Extensions::TryGet(root, DataPath("list[1].x"), JsonType::Int), nullptr);
}

TEST(JsonExtensions, ScalarsByKeyTakeOnlyTheirOwnKind) {
    const JsonNodePtr root = Json(R"({"s": "t", "i": 3, "l": 4294967296, "d": 2.5, "b": true, "n": null})");
    EXPECT_EQ(Extensions::TryGetString(root, "s", "def"), "t");
    EXPECT_EQ(Extensions::TryGetString(root, "i", "def"), "def");
    EXPECT_EQ(Extensions::TryGetString(root, "n", "def"), "def");
    EXPECT_EQ(Extensions::TryGetInt(root, "i", -1), 3);
    // The number is 2^32, too large for 32 bits. The caller gets the default instead of a
    // truncated 0.
    EXPECT_EQ(Extensions::TryGetInt(root, "l", -1), -1);
    EXPECT_EQ(Extensions::TryGetDouble(root, "d", -1), 2.5);
    // An integer is not accepted as a double by this getter, so the default comes back. The Value
    // form further down does widen the same node to 3.0.
    EXPECT_EQ(Extensions::TryGetDouble(root, "i", -1), -1);
    EXPECT_EQ(Extensions::TryGetBool(root, "b", false), true);
    EXPECT_EQ(Extensions::TryGetBool(root, "missing", true), true);
    EXPECT_EQ(Extensions::TryGetInt(nullptr, "i", 7), 7);
    double converted = 0;
    EXPECT_TRUE(Extensions::TryGetDoubleValue(root->Find("i"), converted, false));
    EXPECT_EQ(converted, 3.0);
}

namespace {

// The node of each case is parsed from JSON text (wrapped in an array so scalars parse).
JsonNodePtr Node(const char* json) {
    return JsonNode::Parse(std::string("[") + json + "]")->At(0);
}

// Holds the three permissions in the order in which the converters take them. In the tables, flags
// left out of the braces are false: {false, true} permits strings and nothing else.
struct Flags {
    bool a = false, b = false, c = false;
};

}  // namespace

TEST(JsonExtensions, IntegerConversions) {
    struct IntCase {
        const char* json;
        Flags flags;  // allowDouble, allowString, allowBool
        bool ok;
        std::int64_t value;
    };
    // Doubles are cut toward zero, so -3.99 gives -3, and are then held to the 32-bit range:
    // 2147483647.0 passes and 2147483648.0 fails. No flag lets an oversized integer through. Text
    // may have blanks around it but must be a whole number, so "4.2" fails even with both doubles
    // and strings permitted.
    const std::vector<IntCase> intCases = {
        {"7", {}, true, 7},
        {"3.99", {true}, true, 3},
        {"-3.99", {true}, true, -3},
        {"3.99", {}, false, 0},
        {"2147483647.0", {true}, true, 2147483647},
        {"2147483648.0", {true}, false, 0},
        {"-2147483648.0", {true}, true, -2147483648LL},
        {"-2147483649.0", {true}, false, 0},
        {"4294967296", {true, true, true}, false, 0},
        {"-2147483648", {}, true, -2147483648LL},
        {"\" 42 \"", {false, true}, true, 42},
        {"\"42\"", {}, false, 0},
        {"\"4.2\"", {true, true}, false, 0},
        {"\"2147483648\"", {false, true}, false, 0},
        {"true", {false, false, true}, true, 1},
        {"false", {false, false, true}, true, 0},
        {"true", {true, true}, false, 0},
        {"{}", {true, true, true}, false, 0},
        {"[]", {true, true, true}, false, 0},
    };
    for (const IntCase& c : intCases) {
        SCOPED_TRACE(c.json);
        // Starts at 99 so that the rows expecting failure, which list 0, prove that the converter
        // clears the output. A caller therefore cannot keep a default in the variable across a
        // failed call.
        std::int32_t result = 99;
        EXPECT_EQ(Extensions::TryGetIntValue(Node(c.json), result, c.flags.a, c.flags.b, c.flags.c), c.ok);
        EXPECT_EQ(result, c.value);
    }

    // Doubles near 2^63 lie 1024 apart, so the largest one that fits is 9223372036854774784, and
    // 2^63 itself must fail. The lower limit, -2^63, is exactly representable and passes.
    const std::vector<IntCase> longCases = {
        {"4294967296", {}, true, 4294967296LL},
        {"-5", {}, true, -5},
        {"9223372036854775808.0", {true}, false, 0},  // exactly 2^63
        {"9223372036854774784.0", {true}, true, 9223372036854774784LL},
        {"-9.2233720368547758e18", {true}, true, std::numeric_limits<std::int64_t>::min()},
        {"-9.3e18", {true}, false, 0},
        {"\"-9223372036854775808\"", {false, true}, true, std::numeric_limits<std::int64_t>::min()},
        {"\"9223372036854775808\"", {false, true}, false, 0},
        {"true", {false, false, true}, true, 1},
        {"1e300", {true}, false, 0},
    };
    for (const IntCase& c : longCases) {
        SCOPED_TRACE(c.json);
        std::int64_t result = 99;
        EXPECT_EQ(Extensions::TryGetLongValue(Node(c.json), result, c.flags.a, c.flags.b, c.flags.c), c.ok);
        EXPECT_EQ(result, c.value);
    }
}

TEST(JsonExtensions, UnsignedConversions) {
    struct ULongCase {
        const char* json;
        Flags flags;
        bool ok;
        std::uint64_t value;
    };
    // The sources treat negatives differently. A whole number is reinterpreted modulo 2^64, so -1
    // becomes the largest value, but negative text is refused, and so is the double -0.5, although
    // cutting it would give 0. Just below 2^64 doubles lie 2048 apart, hence 18446744073709549568
    // as the largest that fits.
    const std::vector<ULongCase> cases = {
        {"-1", {}, true, 18446744073709551615ULL},
        {"-4294967296", {}, true, 18446744069414584320ULL},
        {"18446744073709551616.0", {true}, false, 0},  // exactly 2^64
        {"1.8446744073709550e19", {true}, true, 18446744073709549568ULL},
        {"-0.5", {true}, false, 0},
        {"0.5", {true}, true, 0},
        {"\"18446744073709551615\"", {false, true}, true, 18446744073709551615ULL},
        {"\"-1\"", {false, true}, false, 0},
        {"false", {false, false, true}, true, 0},
        {"true", {}, false, 0},
    };
    for (const ULongCase& c : cases) {
        SCOPED_TRACE(c.json);
        std::uint64_t result = 99;
        EXPECT_EQ(Extensions::TryGetULongValue(Node(c.json), result, c.flags.a, c.flags.b, c.flags.c), c.ok);
        EXPECT_EQ(result, c.value);
    }
}

TEST(JsonExtensions, FloatingConversions) {
    // Each row carries a float and a double result because they can part ways: 3.5e38 exceeds the
    // float range of about 3.4e38 but is an ordinary double.
    struct RealCase {
        const char* json;
        bool allowString;
        bool floatOk;
        float floatValue;
        bool doubleOk;
        double doubleValue;
    };
    // Permitted text may contain blanks and thousands separators, so " 1,000.5 " reads as 1000.5.
    // Booleans and objects have no numeric form here, whatever the flag says.
    const std::vector<RealCase> cases = {
        {"3", false, true, 3.0f, true, 3.0},
        {"4294967296", false, true, 4294967296.0f, true, 4294967296.0},
        {"0.1", false, true, 0.1f, true, 0.1},
        {"3.4028234663852886e38", false, true, std::numeric_limits<float>::max(), true,
         3.4028234663852886e38},
        {"3.5e38", false, false, 0, true, 3.5e38},
        {"-3.5e38", false, false, 0, true, -3.5e38},
        {"\" 1,000.5 \"", true, true, 1000.5f, true, 1000.5},
        {"\"1e3\"", false, false, 0, false, 0},
        {"\"abc\"", true, false, 0, false, 0},
        {"true", true, false, 0, false, 0},
        {"{}", true, false, 0, false, 0},
    };
    for (const RealCase& c : cases) {
        SCOPED_TRACE(c.json);
        float f = 99;
        double d = 99;
        EXPECT_EQ(Extensions::TryGetFloatValue(Node(c.json), f, c.allowString), c.floatOk);
        EXPECT_EQ(f, c.floatValue);
        EXPECT_EQ(Extensions::TryGetDoubleValue(Node(c.json), d, c.allowString), c.doubleOk);
        EXPECT_EQ(d, c.doubleValue);
    }
    // A NaN double fails every range test.
    const JsonNodePtr nan = JsonNode::FromDouble(std::nan(""));
    float f = 1;
    std::int32_t i = 1;
    std::int64_t l = 1;
    std::uint64_t u = 1;
    // Permitting strings, doubles and booleans does not help: NaN has no value in any of the
    // target ranges, so these calls must fail rather than store something arbitrary.
    EXPECT_FALSE(Extensions::TryGetFloatValue(nan, f, true));
    EXPECT_FALSE(Extensions::TryGetIntValue(nan, i, true, true, true));
    EXPECT_FALSE(Extensions::TryGetLongValue(nan, l, true, true, true));
    EXPECT_FALSE(Extensions::TryGetULongValue(nan, u, true, true, true));
    // Infinity is refused as well, not lowered to the largest float.
    EXPECT_FALSE(Extensions::TryGetFloatValue(JsonNode::FromDouble(INFINITY), f, true));
}

TEST(JsonExtensions, BoolAndTextConversions) {
    struct BoolCase {
        const char* json;
        bool allowString;
        bool allowInt;
        bool ok;
        bool value;
    };
    // Text holding a number needs both flags: "2" fails with strings alone and counts as true with
    // both. The words true and false ignore case and surrounding blanks. 4294967296 has 32 zero
    // bits at the bottom, so reading it through a 32-bit integer would wrongly give false. A
    // double such as 1.0 is refused, and a real boolean needs no flag.
    const std::vector<BoolCase> cases = {
        {"\"TRUE\"", true, false, true, true},   {"\" false \"", true, false, true, false},
        {"\"0\"", true, true, true, false},      {"\"2\"", true, false, false, false},
        {"\"2\"", true, true, true, true},       {"\"4294967296\"", true, true, true, true},
        {"\"yes\"", true, true, false, false},   {"\"true\"", false, true, false, false},
        {"5", false, true, true, true},          {"0", false, true, true, false},
        {"4294967296", false, true, true, true}, {"5", true, false, false, false},
        {"1.0", true, true, false, false},       {"true", false, false, true, true},
    };
    for (const BoolCase& c : cases) {
        SCOPED_TRACE(c.json);
        // Starts as true so that the failing rows show the output being set to false.
        bool result = true;
        EXPECT_EQ(Extensions::TryGetBoolValue(Node(c.json), result, c.allowString, c.allowInt), c.ok);
        EXPECT_EQ(result, c.value);
    }

    // An empty value stands for a refused conversion, so one field supplies both the expected
    // return value and the expected output.
    struct TextCase {
        const char* json;
        bool allowNonString;
        std::optional<std::string> value;
    };
    // A JSON string arrives without its quotes and escapes. Other kinds need the flag and come
    // back as their JSON text, containers included.
    const std::vector<TextCase> texts = {
        {"\"a\\\"b\"", false, "a\"b"}, {"5", false, std::nullopt}, {"5", true, "5"},
        {"2.5", true, "2.5"},          {"true", true, "true"},     {"[1,{}]", true, "[1,{}]"},
    };
    for (const TextCase& c : texts) {
        SCOPED_TRACE(c.json);
        std::optional<std::string> result = "x";
        EXPECT_EQ(Extensions::TryGetStringValue(Node(c.json), result, c.allowNonString), c.value.has_value());
        EXPECT_EQ(result, c.value);
    }
    std::optional<std::string> text = "x";
    EXPECT_FALSE(Extensions::TryGetStringValue(nullptr, text, true));
    EXPECT_EQ(text, std::nullopt);
    // A node without a kind is not the same as a null pointer: it converts, and its text is "{}".
    EXPECT_TRUE(Extensions::TryGetStringValue(JsonNode::Create(), text, true));
    EXPECT_EQ(text, "{}");
}

TEST(JsonExtensions, ChildFormsNeedAnObjectWithThatMember) {
    const JsonNodePtr root = Json(R"({"i": "12", "n": null})");
    std::int32_t i = 5;
    // The member is the text "12", so the string flag is the one that matters; the double and
    // boolean flags can stay off.
    EXPECT_TRUE(Extensions::TryGetIntChildValue(root, "i", i, false, true, false));
    EXPECT_EQ(i, 12);
    // With every permission given, these four still fail, because no usable member exists: a null
    // value, an absent key, a node without a kind, and an array, where "0" is not taken as an
    // index.
    EXPECT_FALSE(Extensions::TryGetIntChildValue(root, "n", i, true, true, true));
    EXPECT_FALSE(Extensions::TryGetIntChildValue(root, "missing", i, true, true, true));
    EXPECT_FALSE(Extensions::TryGetIntChildValue(JsonNode::Create(), "i", i, true, true, true));
    EXPECT_FALSE(Extensions::TryGetIntChildValue(Json("[1]"), "0", i, true, true, true));
    std::optional<std::string> s;
    EXPECT_TRUE(Extensions::TryGetStringChildValue(root, "i", s, false));
    EXPECT_EQ(s, "12");
    bool b = true;
    // The text "12" is neither true nor false, so strings alone do not suffice. With integers
    // permitted as well, it is read as a number and is true for not being 0.
    EXPECT_FALSE(Extensions::TryGetBoolChildValue(root, "i", b, true, false));
    EXPECT_TRUE(Extensions::TryGetBoolChildValue(root, "i", b, true, true));
    std::int64_t l = 0;
    std::uint64_t u = 0;
    float f = 0;
    double d = 0;
    EXPECT_TRUE(Extensions::TryGetLongChildValue(root, "i", l, false, true, false));
    EXPECT_TRUE(Extensions::TryGetULongChildValue(root, "i", u, false, true, false));
    EXPECT_TRUE(Extensions::TryGetFloatChildValue(root, "i", f, true));
    EXPECT_TRUE(Extensions::TryGetDoubleChildValue(root, "i", d, true));
    // One sum checks four outputs: each started at 0 and must now hold 12, and 4 times 12 is 48.
    EXPECT_EQ(l + static_cast<std::int64_t>(u) + static_cast<std::int64_t>(f) + static_cast<std::int64_t>(d),
              48);
}

TEST(JsonExtensions, FindsArrayElementsByTestOrId) {
    // The order matters: {"id": true}, {"id": "3"} and {"id": 3.7} stand before one another as
    // competing matches, and the null and the bare 3 show that elements which are not objects are
    // passed over.
    const JsonNodePtr array =
        Json(R"([null, 3, {"id": true}, {"id": "3"}, {"id": 3.7}, {"id": "A"}, {"name": 3}])");
    int seenNull = 0;
    EXPECT_EQ(Extensions::FindArrayElement(array,
                                           [&](const JsonNodePtr& e) {
                                               // The test function is handed null elements too, so
                                               // one that looks into its argument has to check for
                                               // null first.
                                               seenNull += e == nullptr;
                                               return e && e->type() == JsonType::Int;
                                           })
                  ->GetInt(),
              3);
    EXPECT_EQ(seenNull, 1);
    // An empty test function matches nothing instead of being called, and the object below gives
    // no result even though its test accepts anything.
    EXPECT_EQ(Extensions::FindArrayElement(array, Extensions::JsonElementMatch()), nullptr);
    EXPECT_EQ(Extensions::FindArrayElement(Json(R"({"a": 1})"), [](const JsonNodePtr&) { return true; }),
              nullptr);
    EXPECT_EQ(Extensions::FindArrayElement(nullptr, [](const JsonNodePtr&) { return true; }), nullptr);

    // An integer id is compared with the converted member, and the first match wins: the text "3"
    // at index 3 comes before 3.7 at index 4, which would also be cut to 3.
    EXPECT_EQ(Extensions::FindObjectArrayElement(array, "id", 3), array->At(3));  // "3", not true
    EXPECT_EQ(Extensions::FindObjectArrayElement(array, "id", "A"), array->At(5));
    EXPECT_EQ(Extensions::FindObjectArrayElement(array, "id", "a"), nullptr);
    EXPECT_EQ(Extensions::FindObjectArrayElement(array, "id", Extensions::JsonElementMatch()), nullptr);

    // Tries one spelling of the id at a time, so that an earlier match cannot hide a later one.
    // The element with true goes first and must be passed over.
    for (const char* id : {R"({"id": 3})", R"({"id": 4294967296})", R"({"id": 3.7})", R"({"id": "3"})"}) {
        SCOPED_TRACE(id);
        const JsonNodePtr single = Json(std::string("[{\"id\": true}, ") + id + "]");
        // Marks the one id beyond 32 bits, which must give no match at all; the other three have
        // to be found at index 1.
        const bool wide = std::string(id).find("4294967296") != std::string::npos;
        EXPECT_EQ(Extensions::FindObjectArrayElement(single, "id", 3), wide ? nullptr : single->At(1));
    }
    // The matching is not symmetric: an integer id accepts text such as "3", but a text id does
    // not accept the number 3.
    EXPECT_EQ(Extensions::FindObjectArrayElement(Json(R"([{"id": 3}])"), "id", "3"), nullptr);
}
