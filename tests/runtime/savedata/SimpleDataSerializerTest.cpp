/*
 * Checks the text form of key-value pairs and, built on it, of records, objects with properties
 * and lists of objects. Write and Read turn the serializer's callbacks into plain vectors, so a
 * test can compare whole results. The first tests settle how null, empty and skipped pairs look in
 * the text; the later ones meet the same rules in records, properties and lists. Pairs keep null
 * and empty text apart, which is why their values are optional.
 */
#include "runtime/savedata/SimpleDataSerializer.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Errors.h"
#include "tests/support/LogCapture.h"

namespace {

using Text = SimpleDataSerializer::Text;
using TextView = SimpleDataSerializer::TextView;

// The index is the piece's place in the text, so skipped pieces leave gaps: "a:INT;;b:STRING"
// gives 0 and 2.
struct Pair {
    int index;
    std::string key;
    Text value;
    bool operator==(const Pair&) const = default;
};

// Pairs from a list of (key, value); a null key or value stays null.
std::string Write(SimpleDataSerializer& s, const std::vector<std::pair<Text, Text>>& pairs) {
    return s.SerializePairs(
        static_cast<int>(pairs.size()), [&](int i) { return pairs[static_cast<std::size_t>(i)].first; },
        [&](int i) { return pairs[static_cast<std::size_t>(i)].second; });
}

struct ReadResult {
    int count = -1;
    std::vector<Pair> pairs;
};

ReadResult Read(const SimpleDataSerializer& s, std::string_view text) {
    ReadResult r;
    s.DeserializePairs(
        text, [&](int n) { r.count = n; },
        [&](int i, std::string_view key, TextView value) {
            r.pairs.push_back({i, std::string(key), value ? Text(std::string(*value)) : std::nullopt});
        });
    return r;
}

// Uses the separators of the stored key lists in the slot tests, such as "name:STRING", and writes
// a null value as the word null.
SimpleDataSerializer KeyListSerializer() {
    return SimpleDataSerializer(u';', u':', Text("null"));
}

TEST(SimpleDataSerializer, KeyListInstanceWritesTheTokenAndReadsItBackAsNull) {
    auto s = KeyListSerializer();
    const std::string text = Write(s, {{"a", "INT"}, {"b", std::nullopt}});
    EXPECT_EQ(text, "a:INT;b:null");
    const ReadResult r = Read(s, text);
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r.pairs, (std::vector<Pair>{{0, "a", "INT"}, {1, "b", std::nullopt}}));
}

// Without a null token, a pair with a null key or value is left out together with its separator,
// whether it comes first, in the middle or last.
TEST(SimpleDataSerializer, SkippedPairsLeaveNoTrace) {
    SimpleDataSerializer s;
    EXPECT_EQ(Write(s, {{"x", "1"}, {"y", std::nullopt}, {"z", "3"}}), "x=1;z=3");
    EXPECT_EQ(Write(s, {{std::nullopt, "1"}, {"k", "2"}, {std::nullopt, "3"}}), "k=2");
    EXPECT_EQ(Write(s, {{"y", std::nullopt}}), "");
    // The instance builder is cleared per call.
    EXPECT_EQ(Write(s, {{"a", "1"}}), "a=1");
}

// An empty token makes "k=" mean null in both directions, so such an instance reads an empty value
// back as null; without a token the same text reads as an empty value.
TEST(SimpleDataSerializer, EmptyTokenDiffersFromNoToken) {
    SimpleDataSerializer withEmptyToken(u'&', u'=', Text(""));
    EXPECT_EQ(Write(withEmptyToken, {{"k", std::nullopt}}), "k=");
    EXPECT_EQ(Read(withEmptyToken, "k=").pairs, (std::vector<Pair>{{0, "k", std::nullopt}}));

    SimpleDataSerializer noToken(u'&', u'=', std::nullopt);
    EXPECT_EQ(Read(noToken, "k=").pairs, (std::vector<Pair>{{0, "k", ""}}));
}

TEST(SimpleDataSerializer, ReadsPairsInTextOrderDroppingExtraValuePieces) {
    SimpleDataSerializer s;
    // The piece "c=x=y" splits into c, x and y; the first two are key and value, and y is dropped.
    const ReadResult r = Read(s, "a=1;b=2;c=x=y");
    EXPECT_EQ(r.count, 3);
    EXPECT_EQ(r.pairs, (std::vector<Pair>{{0, "a", "1"}, {1, "b", "2"}, {2, "c", "x"}}));
}

// Pieces without a key/value separator never fail the read: empty ones are skipped, a bare
// word is a key without value.
TEST(SimpleDataSerializer, PiecesWithoutSeparatorAreSkippedOrKeptAsKeys) {
    struct Case {
        std::string text;
        int count;
        std::vector<Pair> pairs;
    };
    // The reported count is the separators plus one, taken before any piece is skipped, so it is
    // an upper bound on the pairs that follow: ";" reports 2 and delivers none.
    const std::vector<Case> cases = {
        {"", 1, {}},
        {"a:INT;;b:STRING", 3, {{0, "a", "INT"}, {2, "b", "STRING"}}},
        {"a:INT;", 2, {{0, "a", "INT"}}},
        {";", 2, {}},
        {"a:INT;bare;c:null", 3, {{0, "a", "INT"}, {1, "bare", std::nullopt}, {2, "c", std::nullopt}}},
    };
    const auto s = KeyListSerializer();
    for (const Case& c : cases) {
        const ReadResult r = Read(s, c.text);
        EXPECT_EQ(r.count, c.count) << c.text;
        EXPECT_EQ(r.pairs, c.pairs) << c.text;
    }
}

TEST(SimpleDataSerializer, RecordsKeepEmptyRecords) {
    SimpleDataSerializer s;
    const std::vector<std::vector<std::pair<std::string, std::string>>> records = {
        {{"a", "1"}}, {}, {{"b", "2"}}};
    const std::string text = s.SerializeRecords(
        3, [&](int r) { return static_cast<int>(records[static_cast<std::size_t>(r)].size()); },
        [&](int r, int i) -> Text {
            return records[static_cast<std::size_t>(r)][static_cast<std::size_t>(i)].first;
        },
        [&](int r, int i) -> Text {
            return records[static_cast<std::size_t>(r)][static_cast<std::size_t>(i)].second;
        });
    // The empty middle record leaves nothing between its two separators, so its place survives the
    // round trip.
    EXPECT_EQ(text, "a=1##b=2");

    int recordCount = -1;
    std::vector<int> pairCounts;
    std::vector<std::string> seen;
    s.DeserializeRecords(
        text, [&](int n) { recordCount = n; }, [&](int, int n) { pairCounts.push_back(n); },
        [&](int r, int i, std::string_view key, TextView value) {
            seen.push_back(std::to_string(r) + "." + std::to_string(i) + ":" + std::string(key) + "=" +
                           std::string(value.value_or("<null>")));
        });
    EXPECT_EQ(recordCount, 3);
    // The empty record still reports one piece, as empty text does, but delivers no pair; that is
    // why nothing of record 1 is seen below.
    EXPECT_EQ(pairCounts, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(seen, (std::vector<std::string>{"0.0:a=1", "2.0:b=2"}));
}

TEST(SimpleDataSerializer, RecordsWithAMissingGetterGiveTheEmptyText) {
    SimpleDataSerializer s;
    EXPECT_EQ(s.SerializeRecords(
                  2, nullptr, [](int, int) -> Text { return "k"; }, [](int, int) -> Text { return "v"; }),
              "");
    std::string builder = "kept";
    // Without a key getter the caller's builder is left as it was, neither added to nor cleared.
    SimpleDataSerializer::SerializePairs(
        1, nullptr, [](int) -> Text { return "v"; }, u';', u'=', std::nullopt, builder);
    EXPECT_EQ(builder, "kept");
}

// An object with two text properties x and y.
struct Point : SimpleDataSerializer::ISerializable {
    // The functions below capture this object, so its property list must not be used for a copy or
    // after the object is gone. Their order, x then y, is also the order of reading.
    Text x, y;
    std::vector<SimpleDataSerializer::SerializableProperty> GetKeySerializableProperties() override {
        return {
            {"x", [this] { return x; }, [this](TextView v) { x = v ? Text(std::string(*v)) : std::nullopt; }},
            {"y", [this] { return y; }, [this](TextView v) { y = v ? Text(std::string(*v)) : std::nullopt; }},
        };
    }
};

TEST(SimpleDataSerializer, PropertiesAreReadByPositionNotByKey) {
    SimpleDataSerializer s;
    Point p;
    // The first piece goes to the first property whatever its key says, so x gets the 2 written
    // under y.
    s.DeserializeProperties(p.GetKeySerializableProperties(), "y=2;x=1");
    EXPECT_EQ(p.x, Text("2"));
    EXPECT_EQ(p.y, Text("1"));

    Point extra;
    // The third and fourth pieces have no property to go to and are ignored.
    s.DeserializeProperties(extra.GetKeySerializableProperties(), "x=1;y=2;z=3;w=4");
    EXPECT_EQ(extra.y, Text("2"));

    Point q;
    q.x = "5";
    q.y = "6";
    EXPECT_EQ(SimpleDataSerializer::Serialize(q), "x=5;y=6");
    EXPECT_EQ(s.SerializeProperties(q.GetKeySerializableProperties(), u'&', u':'), "x:5&y:6");
    const Point back = SimpleDataSerializer::Deserialize<Point>("x=5;y=6");
    EXPECT_EQ(back.x, Text("5"));
    EXPECT_EQ(back.y, Text("6"));
}

TEST(SimpleDataSerializer, AReaderThatThrowsIsLoggedAndReadingGoesOn) {
    kelmo::test::LogCapture log;
    Text second;
    const std::vector<SimpleDataSerializer::SerializableProperty> properties = {
        {"bad", [] { return Text(); }, [](TextView) { throw std::runtime_error("boom"); }},
        {"good", [] { return Text(); }, [&](TextView v) { second = std::string(*v); }},
    };
    // The first property throws, which costs two log entries, one with the key and value and one
    // describing the exception; the second property is still read.
    SimpleDataSerializer().DeserializeProperties(properties, "bad=oops;good=ok");
    EXPECT_EQ(second, Text("ok"));
    EXPECT_TRUE(log.Contains(
        platform::LogType::Error,
        "[SimpleDataSerializer]  An exception was thrown in SerializableProperty._deserialize(): "
        "key = \"bad\", serialized value = \"oops\". The exception was:"));
    EXPECT_TRUE(
        log.Contains(platform::LogType::Error,
                     "[SimpleDataSerializer]  " + platform::DescribeException(std::runtime_error("boom"))));
    EXPECT_EQ(log.Count(platform::LogType::Error), 2u);
}

// One property k.
struct Item : SimpleDataSerializer::ISerializable {
    std::string k;
    std::vector<SimpleDataSerializer::SerializableProperty> GetKeySerializableProperties() override {
        return {{"k", [this] { return Text(k); }, [this](TextView v) { k = std::string(v.value_or("")); }}};
    }
};

TEST(SimpleDataSerializer, ListsUseTheNotSignBetweenItems) {
    std::vector<Item> items(2);
    items[0].k = "1";
    items[1].k = "2";
    const std::string text = SimpleDataSerializer::SerializeList(std::span<Item>(items));
    EXPECT_EQ(text, "k=1\xC2\xACk=2");
    const std::vector<Item> back = SimpleDataSerializer::DeserializeList<Item>(text);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].k, "1");
    EXPECT_EQ(back[1].k, "2");

    EXPECT_EQ(SimpleDataSerializer::SerializeList(std::span<Item>()), "");
    // Empty text means no items at all here, whereas for pairs it counts as one piece.
    EXPECT_TRUE(SimpleDataSerializer::DeserializeList<Item>("").empty());
    EXPECT_EQ(SimpleDataSerializer::SerializeList(std::span<Item>(items), u'&', u':', u'|'), "k:1|k:2");
    // The empty middle piece still counts as an item, so the size is 3 and not 2.
    EXPECT_EQ(SimpleDataSerializer::DeserializeList<Item>("k:1||k:3", u'&', u':', u'|').size(), 3u);
}

}  // namespace
