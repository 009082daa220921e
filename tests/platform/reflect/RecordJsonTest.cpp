/*
 * Converts reflected records to JSON text and back, and fixes the exact text as well as the rules
 * for imperfect input. The records register their fields in Reflect; fields flagged kSerialized
 * are written, in the order registered. Reading matches members by name and changes only fields
 * that have a usable value. Text that does not parse to an object is an error and leaves the
 * target alone, whereas one unsuitable member is merely skipped.
 */
#include <gtest/gtest.h>

#include "platform/reflect/RecordJson.h"

using namespace platform;

namespace {

enum class Kind { WOOD = 0, PLASTIC = 1 };

}  // namespace

KELMO_ENUM(Kind, "Tests.Kind", {{Kind::WOOD, "WOOD"}, {Kind::PLASTIC, "PLASTIC"}})

namespace {

// Filled by position in the tests, as in {Kind::WOOD, 1}, so the order of its data members
// matters. The enum is written as its number, not its name.
struct Amount {
    KELMO_RECORD(Amount, "Tests.Amount")
public:
    Kind _type = Kind::WOOD;
    int _amount = 0;
    static void Reflect(TypeBuilder<Amount>& t) {
        t.Field("_type", &Amount::_type, kSerialized);
        t.Field("_amount", &Amount::_amount, kSerialized);
    }
};

struct Stock {
    KELMO_RECORD(Stock, "Tests.Stock")
public:
    std::vector<Amount> _resources;
    std::vector<Amount> _fish;
    // Registered without kSerialized, so it stays out of the JSON text.
    int _runtimeOnly = 7;
    static void Reflect(TypeBuilder<Stock>& t) {
        t.Field("_resources", &Stock::_resources, kSerialized);
        t.Field("_fish", &Stock::_fish, kSerialized);
        t.Field("_runtimeOnly", &Stock::_runtimeOnly);
    }
};

struct Scalars {
    KELMO_RECORD(Scalars, "Tests.Scalars")
public:
    bool _on = false;
    std::int32_t _i = 0;
    std::int64_t _l = 0;
    std::uint64_t _u = 0;
    float _f = 0;
    double _d = 0;
    std::string _s;
    std::vector<std::string> _names;
    static void Reflect(TypeBuilder<Scalars>& t) {
        t.Field("_on", &Scalars::_on, kSerialized);
        t.Field("_i", &Scalars::_i, kSerialized);
        t.Field("_l", &Scalars::_l, kSerialized);
        t.Field("_u", &Scalars::_u, kSerialized);
        t.Field("_f", &Scalars::_f, kSerialized);
        t.Field("_d", &Scalars::_d, kSerialized);
        t.Field("_s", &Scalars::_s, kSerialized);
        t.Field("_names", &Scalars::_names, kSerialized);
    }
};

// Compares the whole text, so field order, spacing and the empty list as [] are all fixed.
TEST(RecordJson, WritesDesignerFieldsInDeclaredOrderByteForByte) {
    Stock stock;
    stock._resources.push_back({Kind::WOOD, 1});
    EXPECT_EQ(ToJson(stock), R"({"_resources":[{"_type":0,"_amount":1}],"_fish":[]})");
}

TEST(RecordJson, ScalarTextIsShortestRoundTripWithStandardEscapes) {
    Scalars s;
    s._on = true;
    // Written as a subtraction because 2147483648 does not fit an int, so negating it would not
    // give an int constant.
    s._i = -2147483647 - 1;
    // 2^63 - 1 has no exact double form; going through one would round it to 2^63.
    s._l = 9223372036854775807;
    s._u = 4611686018427387904ull;
    // Must be formatted as a float. Widened to double first, the shortest text would be
    // 0.10000000149011612.
    s._f = 0.1f;
    s._d = 0.1;
    s._s = "a\"b\\c\n\x01é";
    s._names = {"x"};
    EXPECT_EQ(ToJson(s),
              "{\"_on\":true,\"_i\":-2147483648,\"_l\":9223372036854775807,\"_u\":4611686018427387904,"
              "\"_f\":0.1,\"_d\":0.1,\"_s\":\"a\\\"b\\\\c\\n\\u0001é\",\"_names\":[\"x\"]}");

    Scalars back;
    ASSERT_TRUE(FromJson(ToJson(s), back));
    EXPECT_EQ(ToJson(back), ToJson(s));
    EXPECT_EQ(back._u, s._u);
    EXPECT_EQ(back._s, s._s);
}

TEST(RecordJson, ReadingTakesAnyOrderIgnoresUnknownAndKeepsMissing) {
    Stock stock;
    stock._fish.push_back({Kind::PLASTIC, 3});
    // The nested unknown member must be skipped as a whole so that reading picks up again at
    // _resources.
    ASSERT_TRUE(FromJson(R"({"extra":{"deep":[1,2]},"_resources":[{"_amount":5,"_type":1}]})", stock));
    ASSERT_EQ(stock._resources.size(), 1u);
    EXPECT_EQ(stock._resources[0]._type, Kind::PLASTIC);
    EXPECT_EQ(stock._resources[0]._amount, 5);
    ASSERT_EQ(stock._fish.size(), 1u);  // missing member: kept
    EXPECT_EQ(stock._fish[0]._amount, 3);
    EXPECT_EQ(stock._runtimeOnly, 7);
}

TEST(RecordJson, MalformedTextFailsWithoutThrowingOrChangingTheTarget) {
    // Some are broken JSON, others are valid JSON that is not an object. Two set _i to 1 before
    // the error, so the 42 survives only if nothing is applied until the whole text has been
    // accepted.
    const char* cases[] = {"",    "   ",         "{",        "[1,2]",      "{\"_i\":}",
                           "nul", "{\"_i\":1,}", "\"text\"", "{\"_i\":1}{"};
    for (const char* text : cases) {
        Scalars s;
        s._i = 42;
        std::string error;
        EXPECT_FALSE(FromJson(text, s, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(s._i, 42) << text;
    }
}

TEST(RecordJson, MembersOfTheWrongKindOrRangeAreSkipped) {
    Scalars s;
    s._i = 1;
    s._s = "keep";
    s._u = 5;
    // Reading succeeds although four members are unusable: two of the wrong kind, a negative for
    // an unsigned field and an overflow. The integer 2 is still accepted for a float field.
    ASSERT_TRUE(FromJson(R"({"_i":"text","_s":3,"_u":-1,"_l":9223372036854775808,"_f":2})", s));
    EXPECT_EQ(s._i, 1);
    EXPECT_EQ(s._s, "keep");
    EXPECT_EQ(s._u, 5u);
    EXPECT_EQ(s._l, 0);  // 2^63 does not fit a long
    EXPECT_FLOAT_EQ(s._f, 2.0f);
}

TEST(RecordJson, DeepNestingIsRefusedCleanly) {
    // Without a depth limit, a parser that recurses once per bracket could run out of stack here.
    // The text is also never closed, so the check for "deeper" makes sure that depth was the
    // reason for refusal.
    std::string deep(100000, '[');
    Scalars s;
    std::string error;
    EXPECT_FALSE(FromJson(deep, s, &error));
    EXPECT_NE(error.find("deeper"), std::string::npos) << error;
}

}  // namespace
