/*
 * Exercises the JSON tree: parsing text into nodes, building and editing nodes by hand, reading
 * typed values, comparing trees and writing them back as compact or indented text. Many cases end
 * by comparing the written text, since it shows kind, order and value at once. Nodes are held by
 * shared pointers, so a lookup gives access to the tree itself, and a JSON null is a null pointer
 * and not a node. The nesting limit applies to parsing, writing and comparing alike.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/json/JsonLimits.h"
#include "platform/json/JsonNode.h"

namespace {

using platform::JsonNode;
using platform::JsonNodePtr;
using platform::JsonType;

TEST(JsonNode, EveryKindRoundTripsThroughCompactAndPrettyText) {
    struct Case {
        const char* text;
        JsonType type;
        const char* compact;
        const char* pretty;
    };
    // The numbers sit on the borders between kinds. -2147483648 is the lowest 32-bit value and
    // stays an Int, while 2147483648 is one too high and becomes a Long. 18446744073709551615 is
    // outside the signed 64-bit range, so it becomes the nearest double, 2 to the power of 64. A
    // whole double is written with ".0", as 3e0 gives 3.0, because a plain 3 would read back as an
    // Int.
    const Case cases[] = {
        {R"( { "b" : 1, "a" : [ true ] } )", JsonType::Object, R"({"b":1,"a":[true]})",
         "{\n    \"b\": 1,\n    \"a\": [\n        true\n    ]\n}"},
        {"{}", JsonType::Object, "{}", "{}"},
        {"[ 1, \"x\" ]", JsonType::Array, R"([1,"x"])", "[\n    1,\n    \"x\"\n]"},
        {"[]", JsonType::Array, "[]", "[]"},
        {R"("tab\there")", JsonType::String, R"("tab\there")", R"("tab\there")"},
        {"-2147483648", JsonType::Int, "-2147483648", "-2147483648"},
        {"2147483648", JsonType::Long, "2147483648", "2147483648"},
        {"-9223372036854775808", JsonType::Long, "-9223372036854775808", "-9223372036854775808"},
        {"2.50", JsonType::Double, "2.5", "2.5"},
        {"3e0", JsonType::Double, "3.0", "3.0"},
        {"18446744073709551615", JsonType::Double, "18446744073709551616.0", "18446744073709551616.0"},
        {"false", JsonType::Boolean, "false", "false"},
    };
    for (const Case& c : cases) {
        const JsonNodePtr node = JsonNode::Parse(c.text);
        ASSERT_TRUE(node) << c.text;
        EXPECT_EQ(node->type(), c.type) << c.text;
        EXPECT_EQ(node->ToJson(), c.compact) << c.text;
        EXPECT_EQ(node->ToPrettyJson(), c.pretty) << c.text;
        // Equality includes the kind, so reading the output back also proves that writing did not
        // turn, say, a Double into an Int.
        EXPECT_TRUE(JsonNode::Equals(JsonNode::Parse(node->ToJson()), node)) << c.text;
        EXPECT_TRUE(JsonNode::Equals(JsonNode::Parse(node->ToPrettyJson()), node)) << c.text;
    }

    // No text reads as an unset node; one is written as an empty object.
    const JsonNodePtr unset = JsonNode::Create();
    EXPECT_EQ(unset->type(), JsonType::None);
    EXPECT_EQ(unset->ToJson(), "{}");
    EXPECT_EQ(unset->ToPrettyJson(), "{}");
}

TEST(JsonNode, NullReadsAsAbsentNodeAndWritesBack) {
    // Because null and a missing key both give a null pointer from Find, ContainsKey is the way to
    // tell them apart: "a" is present with null, "z" is absent.
    EXPECT_EQ(JsonNode::Parse("null"), nullptr);
    const JsonNodePtr node = JsonNode::Parse(R"({"a":null,"b":[null,1,null]})");
    EXPECT_TRUE(node->ContainsKey("a"));
    EXPECT_EQ(node->Find("a"), nullptr);
    EXPECT_FALSE(node->ContainsKey("z"));
    const JsonNodePtr b = node->Find("b");
    // Nulls in an array keep their places and are counted, so the 1 stays at index 1.
    ASSERT_EQ(b->Count(), 3);
    EXPECT_EQ(b->At(0), nullptr);
    EXPECT_EQ(b->At(1)->GetInt(), 1);
    EXPECT_EQ(node->ToJson(), R"({"a":null,"b":[null,1,null]})");
}

TEST(JsonNode, MalformedTextFailsToParse) {
    for (const char* text : {"", "   ", "{", "[1,,2]", "{\"a\":}", "1 2", "[1]]", "{\"a\":1}x"}) {
        EXPECT_THROW((void)JsonNode::Parse(text), platform::FormatError) << text;
    }
    // One level more than the limit is refused although the brackets match; exactly the limit,
    // below, must still parse and write back.
    const std::string deep =
        std::string(platform::kJsonMaxDepth + 1, '[') + std::string(platform::kJsonMaxDepth + 1, ']');
    EXPECT_THROW((void)JsonNode::Parse(deep), platform::FormatError);
    const std::string limit =
        std::string(platform::kJsonMaxDepth, '[') + std::string(platform::kJsonMaxDepth, ']');
    EXPECT_EQ(JsonNode::Parse(limit)->ToJson(), limit);
}

TEST(JsonNode, DuplicateKeysKeepTheLastValueOrAreRefusedNamingTheirPlace) {
    const JsonNodePtr kept = JsonNode::Parse(R"({"a": 1, "b": 2, "a": 3})");
    // The repeated "a" takes its new value 3 but keeps its first position, ahead of "b".
    EXPECT_EQ(kept->ToJson(), R"({"a":3,"b":2})");

    struct Case {
        const char* text;
        const char* message;
    };
    // The message gives the path of the object that holds the repeated key. In the third case the
    // path enters "s", then "t", takes its second element and that array's first, giving
    // s.t[1][0]; the null value still counts as a duplicate. In the last case the nested objects
    // are already closed when the second "a" arrives, so the path must be back at the root.
    const Case cases[] = {
        {R"({"a": 1, "a": 1})", "Duplicate key 'a' in the root object"},
        {R"({"objects": [{"name": "A"}, {"name": "B", "tag": "x", "name": "C"}]})",
         "Duplicate key 'name' in objects[1]"},
        {R"({"s": {"t": [[], [{"k": 1, "k": null}]]}})", "Duplicate key 'k' in s.t[1][0]"},
        {R"({"a": {"b": {}}, "a": {}})", "Duplicate key 'a' in the root object"},
    };
    for (const Case& c : cases) {
        // The same texts parse without complaint by default, so refusing duplicates is a choice
        // made by the caller.
        EXPECT_NO_THROW((void)JsonNode::Parse(c.text)) << c.text;
        try {
            (void)JsonNode::Parse(c.text, platform::JsonDuplicateKeys::Refuse);
            // ADD_FAILURE records the failure and carries on, so the remaining texts are still
            // tried.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const platform::FormatError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // The same key in different objects is no duplicate.
    EXPECT_NO_THROW((void)JsonNode::Parse(R"({"a": {"a": 1}, "b": [{"a": 1}, {"a": 2}]})",
                                          platform::JsonDuplicateKeys::Refuse));
}

TEST(JsonNode, MembersKeepTheirInsertionOrder) {
    // Create without a kind gives an unset node; the first Set turns it into an object.
    const JsonNodePtr node = JsonNode::Create();
    node->Set("zeta", JsonNode::FromInt(1));
    node->Set("alpha", JsonNode::FromInt(2));
    node->Set("mid", JsonNode::FromInt(3));
    EXPECT_EQ(node->type(), JsonType::Object);
    node->Set("alpha", JsonNode::FromString("two"));  // replaced in place
    EXPECT_EQ(node->Keys(), (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_EQ(node->ToJson(), R"({"zeta":1,"alpha":"two","mid":3})");

    EXPECT_TRUE(node->Remove("zeta"));
    // Remove reports whether the key was there, so the second call returns false and does not
    // throw.
    EXPECT_FALSE(node->Remove("zeta"));
    node->Set("zeta", JsonNode::FromBoolean(true));  // a new key goes last
    EXPECT_EQ(node->ToJson(), R"({"alpha":"two","mid":3,"zeta":true})");

    // Text read keeps the text's order; a repeated key keeps its first place and last value.
    EXPECT_EQ(JsonNode::Parse(R"({"b":1,"a":2,"b":3,"c":4})")->ToJson(), R"({"b":3,"a":2,"c":4})");
}

// Uses enough members to test key lookup through removals, a replacement and an insertion.
// Positions shift with each removal, so a lookup that still relied on old positions would return
// the wrong member or none.
TEST(JsonNode, LargeObjectsFindEveryMemberAfterEdits) {
    const JsonNodePtr node = JsonNode::Create(JsonType::Object);
    for (int i = 0; i < 100; ++i) {
        node->Set("k" + std::to_string(i), JsonNode::FromInt(i));
    }
    // Removes k0, k3 and so on up to k99, which is 34 members.
    for (int i = 0; i < 100; i += 3) {
        EXPECT_TRUE(node->Remove("k" + std::to_string(i)));
    }
    node->RemoveAt(0);  // k1
    // 50 is not a multiple of 3, so k50 is still there and is replaced in place; the count does
    // not change.
    node->Set("k50", JsonNode::FromInt(-50));
    node->Set("new", JsonNode::FromInt(7));
    // 34 went in the loop and one by position, and only "new" was added: 66 members remain.
    ASSERT_EQ(node->Count(), 100 - 34 - 1 + 1);
    for (int i = 0; i < 100; ++i) {
        const std::string key = "k" + std::to_string(i);
        // The removed keys are the multiples of 3 and k1, which stood first once k0 was gone.
        const bool present = i % 3 != 0 && i != 1;
        ASSERT_EQ(node->ContainsKey(key), present) << key;
        if (present) {
            EXPECT_EQ(node->Find(key)->GetInt(), i == 50 ? -50 : i) << key;
        }
    }
    EXPECT_EQ(node->Keys().front(), "k2");
    EXPECT_EQ(node->Keys().back(), "new");
    EXPECT_EQ(node->Find("new")->GetInt(), 7);

    // Shrinking back to a few members keeps lookups right.
    while (node->Count() > 3) {
        // Removing from the front leaves the last three members. k99 was removed earlier as a
        // multiple of 3, so they are k97, k98 and new.
        node->RemoveAt(0);
    }
    EXPECT_EQ(node->ToJson(), R"({"k97":97,"k98":98,"new":7})");
    EXPECT_EQ(node->Find("k98")->GetInt(), 98);
}

TEST(JsonNode, LookupsGiveTheTreesOwnNodes) {
    const JsonNodePtr root = JsonNode::Parse(R"({"boat":{"hull":1},"list":[{"id":1}]})");
    // Find and At hand out the nodes held by the tree, so changing them changes what the root
    // writes. Code that needs an independent value must not edit the result of a lookup.
    root->Find("boat")->Set("hull", JsonNode::FromInt(2));
    root->Find("list")->At(0)->Set("name", JsonNode::FromString("net"));
    EXPECT_EQ(root->ToJson(), R"({"boat":{"hull":2},"list":[{"id":1,"name":"net"}]})");

    // One node in two places is shared, not copied.
    const JsonNodePtr shared = JsonNode::FromInt(5);
    const JsonNodePtr pair = JsonNode::Create();
    pair->Add(shared);
    pair->Add(shared);
    // The array holds the same node twice, so one change shows in both places.
    shared->SetInt(6);
    EXPECT_EQ(pair->ToJson(), "[6,6]");
    EXPECT_EQ(pair->At(0), pair->At(1));
}

TEST(JsonNode, ContainerOperationsFollowTheKind) {
    const JsonNodePtr array = JsonNode::Create();
    // The first Add makes the unset node an array, as the first Set makes one an object. From then
    // on the kind is fixed for these calls, and Set is refused.
    array->Add(JsonNode::FromInt(1));
    array->Add(nullptr);
    array->Add(JsonNode::FromInt(3));
    EXPECT_EQ(array->type(), JsonType::Array);
    array->RemoveAt(1);
    EXPECT_EQ(array->ToJson(), "[1,3]");
    EXPECT_THROW(array->Set("a", nullptr), platform::InvalidOperationError);
    EXPECT_THROW((void)array->At(2), platform::IndexOutOfRangeError);
    EXPECT_THROW(array->RemoveAt(-1), platform::IndexOutOfRangeError);
    // Asking an array for a key is allowed and simply finds nothing; only changing it by key
    // throws. "0" is treated as a key and not as an index.
    EXPECT_FALSE(array->ContainsKey("a"));
    EXPECT_EQ(array->Find("0"), nullptr);
    EXPECT_FALSE(array->Remove("a"));

    array->Clear();  // keeps the kind
    EXPECT_EQ(array->type(), JsonType::Array);
    EXPECT_EQ(array->Count(), 0);

    const JsonNodePtr object = JsonNode::Parse(R"({"a":1,"b":2})");
    EXPECT_THROW(object->Add(nullptr), platform::InvalidOperationError);
    // At also works on objects, where it takes the member's position: index 1 is "b".
    EXPECT_EQ(object->At(1)->GetInt(), 2);
    object->Clear();
    EXPECT_EQ(object->ToJson(), "{}");
    EXPECT_EQ(object->type(), JsonType::Object);

    const JsonNodePtr scalar = JsonNode::FromString("s");
    // A scalar has no count, not even zero, and cannot be cleared or filled. Its member and
    // element lists can still be read and are empty, so code may loop over them without checking
    // the kind first.
    EXPECT_THROW((void)scalar->Count(), platform::InvalidOperationError);
    EXPECT_THROW(scalar->Clear(), platform::InvalidOperationError);
    EXPECT_THROW(scalar->Add(nullptr), platform::InvalidOperationError);
    EXPECT_THROW(scalar->Set("a", nullptr), platform::InvalidOperationError);
    EXPECT_TRUE(scalar->members().empty());
    EXPECT_TRUE(scalar->elements().empty());

    const JsonNodePtr unset = JsonNode::Create();
    // An unset node counts as an empty container, yet it is neither an object nor an array.
    EXPECT_EQ(unset->Count(), 0);
    EXPECT_THROW((void)unset->At(0), platform::IndexOutOfRangeError);
    EXPECT_FALSE(unset->IsObject());
    EXPECT_FALSE(unset->IsArray());
}

TEST(JsonNode, SetTypeEmptiesTheNode) {
    const JsonNodePtr node = JsonNode::Parse("[1,2]");
    // Setting the kind the node already has still drops its contents.
    node->SetType(JsonType::Array);
    EXPECT_EQ(node->ToJson(), "[]");
    const struct {
        JsonType type;
        const char* text;
    } cases[] = {
        {JsonType::None, "{}"},     {JsonType::Object, "{}"},     {JsonType::Array, "[]"},
        {JsonType::String, "\"\""}, {JsonType::Int, "0"},         {JsonType::Long, "0"},
        {JsonType::Double, "0.0"},  {JsonType::Boolean, "false"},
    };
    for (const auto& c : cases) {
        node->SetType(c.type);
        EXPECT_EQ(node->type(), c.type);
        EXPECT_EQ(node->ToJson(), c.text) << platform::ToString(c.type);
    }
    // The loop left the node a Boolean; SetLong changes the kind together with the value.
    node->SetLong(1);
    EXPECT_EQ(node->type(), JsonType::Long);
}

TEST(JsonNode, TypedGettersConvertOnlyWithoutLoss) {
    const JsonNodePtr small = JsonNode::FromInt(-7);
    EXPECT_EQ(small->GetInt(), -7);
    EXPECT_EQ(small->GetLong(), -7);
    EXPECT_EQ(small->GetDouble(), -7.0);

    // A Long is given as an int when the value fits, as 40 does. 2147483648 is one above the int
    // maximum and throws OverflowError, whereas a kind that cannot be converted throws
    // InvalidOperationError.
    EXPECT_EQ(JsonNode::FromLong(40)->GetInt(), 40);
    EXPECT_THROW((void)JsonNode::FromLong(2147483648LL)->GetInt(), platform::OverflowError);
    // Reading a Long as a double may round and does not throw: 9007199254740993 is 2 to the power
    // of 53 plus 1, which a double cannot hold, so the result ends in 992.
    EXPECT_EQ(JsonNode::FromLong(9007199254740993LL)->GetDouble(), 9007199254740992.0);

    const JsonNodePtr real = JsonNode::FromDouble(3.99);
    EXPECT_EQ(real->GetDouble(), 3.99);
    // A Double is not cut down to an integer; the caller has to read it as a double and round it.
    EXPECT_THROW((void)real->GetInt(), platform::InvalidOperationError);
    EXPECT_THROW((void)real->GetLong(), platform::InvalidOperationError);

    // Strings are not parsed as numbers, and Booleans do not count as 0 or 1.
    EXPECT_THROW((void)JsonNode::FromString("1")->GetInt(), platform::InvalidOperationError);
    EXPECT_THROW((void)JsonNode::FromInt(1)->GetString(), platform::InvalidOperationError);
    EXPECT_THROW((void)JsonNode::FromInt(1)->GetBoolean(), platform::InvalidOperationError);
    EXPECT_THROW((void)JsonNode::FromBoolean(true)->GetInt(), platform::InvalidOperationError);
    EXPECT_THROW((void)JsonNode::Create()->GetString(), platform::InvalidOperationError);
    EXPECT_TRUE(JsonNode::FromBoolean(true)->GetBoolean());
}

TEST(JsonNode, OwnTextIsTheStringOrTheCompactJson) {
    // A string node gives its bare characters, without the quotes and escapes that its JSON would
    // have. Other kinds give the same text as ToJson.
    EXPECT_EQ(JsonNode::FromString("a \"b\"")->ToString(), "a \"b\"");
    EXPECT_EQ(JsonNode::FromInt(-3)->ToString(), "-3");
    EXPECT_EQ(JsonNode::FromLong(5000000000LL)->ToString(), "5000000000");
    EXPECT_EQ(JsonNode::FromDouble(2.0)->ToString(), "2.0");
    EXPECT_EQ(JsonNode::FromBoolean(true)->ToString(), "true");
    EXPECT_EQ(JsonNode::Parse(R"({"a":[1,"x"]})")->ToString(), R"({"a":[1,"x"]})");
    EXPECT_EQ(JsonNode::Create()->ToString(), "{}");
}

TEST(JsonNode, EqualityIsDeepAndKindExact) {
    EXPECT_TRUE(JsonNode::Equals(JsonNode::Parse(R"({"a":[1,{"b":null}]})"),
                                 JsonNode::Parse(R"({"a":[1,{"b":null}]})")));
    // Member order is part of equality, so the same members in another order make a different
    // object.
    EXPECT_FALSE(JsonNode::Equals(JsonNode::Parse(R"({"a":1,"b":2})"), JsonNode::Parse(R"({"b":2,"a":1})")));
    EXPECT_FALSE(JsonNode::Equals(JsonNode::FromInt(1), JsonNode::FromLong(1)));
    EXPECT_FALSE(JsonNode::Equals(JsonNode::FromInt(1), JsonNode::FromDouble(1.0)));
    // Doubles compare differently here than with ==: 0.0 and -0.0 are unequal, and a NaN equals a
    // NaN. That lets a tree holding a NaN equal its copy.
    EXPECT_FALSE(JsonNode::Equals(JsonNode::FromDouble(0.0), JsonNode::FromDouble(-0.0)));
    EXPECT_TRUE(JsonNode::Equals(JsonNode::FromDouble(std::nan("")), JsonNode::FromDouble(std::nan(""))));
    // These two write the same text but differ in kind, so comparing the texts would not replace
    // Equals.
    EXPECT_FALSE(JsonNode::Equals(JsonNode::Create(), JsonNode::Create(JsonType::Object)));
    EXPECT_FALSE(JsonNode::Equals(JsonNode::Parse("[1]"), nullptr));
    EXPECT_TRUE(JsonNode::Equals(nullptr, nullptr));
    // A null member is no node at all, and so differs from an empty object.
    EXPECT_FALSE(JsonNode::Equals(JsonNode::Parse(R"({"a":null})"), JsonNode::Parse(R"({"a":{}})")));
    EXPECT_TRUE(*JsonNode::FromString("x") == *JsonNode::FromString("x"));
}

TEST(JsonNode, BuildsARecordsCompactText) {
    const JsonNodePtr entry = JsonNode::Create();
    entry->Set("_type", JsonNode::FromInt(0));
    entry->Set("_amount", JsonNode::FromInt(3));
    // The arrays are created with their kind. "_fish" gets no elements, and left unset it would be
    // written as {} and not as [].
    const JsonNodePtr resources = JsonNode::Create(JsonType::Array);
    resources->Add(entry);
    const JsonNodePtr record = JsonNode::Create();
    record->Set("_resources", resources);
    record->Set("_fish", JsonNode::Create(JsonType::Array));
    EXPECT_EQ(record->ToJson(), R"({"_resources":[{"_type":0,"_amount":3}],"_fish":[]})");
}

TEST(JsonNode, VeryDeepOrSelfContainingTreesFailCleanly) {
    // A chain far deeper than any text may be: writing refuses it, dropping it is safe.
    JsonNodePtr chain = JsonNode::Create(JsonType::Array);
    JsonNode* tail = chain.get();
    for (int i = 0; i < 1'000'000; ++i) {
        JsonNodePtr next = JsonNode::Create(JsonType::Array);
        // The raw pointer is taken before the move, which leaves next empty. It stays valid
        // because the parent array now owns the node, and it lets the loop append at the end
        // without walking the chain.
        JsonNode* raw = next.get();
        tail->Add(std::move(next));
        tail = raw;
    }
    EXPECT_THROW((void)chain->ToJson(), platform::FormatError);
    // The chain and its first element have the same shape one level apart, so the comparison finds
    // no early difference and has to stop at the depth limit.
    EXPECT_THROW((void)JsonNode::Equals(chain, chain->At(0)), platform::FormatError);
    // Freeing a million nested nodes with one nested call per level could exhaust the stack, so
    // this line also tests how nodes are released.
    chain.reset();

    const JsonNodePtr loop = JsonNode::Create();
    // The node now holds a pointer to itself, so writing it would go on without end; the depth
    // limit turns that into an error.
    loop->Set("self", loop);
    EXPECT_THROW((void)loop->ToJson(), platform::FormatError);
    EXPECT_THROW((void)loop->ToPrettyJson(), platform::FormatError);
    loop->Clear();  // break the cycle so the node is freed
}

TEST(JsonNode, KindsHaveTheirNames) {
    const char* names[] = {"None", "Object", "Array", "String", "Int", "Long", "Double", "Boolean"};
    // Casting the index ties each name to the kind's numeric value, so reordering the enumeration
    // fails this test.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(platform::ToString(static_cast<JsonType>(i)), names[i]);
    }
}

}  // namespace
