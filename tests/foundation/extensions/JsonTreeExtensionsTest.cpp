/*
 * Exercises the JSON tree helpers and compares their output text, messages, logs and errors with
 * exact expectations. The streaming tests open a scope with BeginJson, write through the returned
 * writer and collect the text with EndJson. One scope can be open at a time, and the state
 * outlives a single call, so a test has to leave it closed or the next BeginJson is refused.
 * SafeToJson opens and closes a scope of its own, which is why EndJson is expected to find nothing
 * afterwards. The remaining tests parse small trees, merge, copy, edit or print them, and compare
 * node pointers where shared and copied nodes must be told apart.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "foundation/extensions/JsonTreeExtensions.h"
#include "platform/core/Errors.h"
#include "platform/json/JsonLimits.h"
#include "tests/foundation/support/ReflectedGraph.h"
#include "tests/support/LogCapture.h"

using platform::JsonNode;
using platform::JsonNodePtr;
using platform::JsonType;

namespace {

// Only 0 and 1 have names. The cast of 7 in the value test therefore has no name to write and
// comes out as the text "7", while HIGH comes out as "HIGH".
enum class Tide { LOW = 0, HIGH = 1 };

JsonNodePtr Json(std::string_view text) {
    return JsonNode::Parse(text);
}

// Collects the messages of a SafeToJson call.
struct Messages {
    std::vector<std::string> list;
    // The lambda captures this, so the Messages object must stay alive and in place for as long as
    // the handler can be called.
    Extensions::JsonErrorHandler handler() {
        return [this](const std::string& m) { list.push_back(m); };
    }
};

}  // namespace

KELMO_ENUM(Tide, "Tests.Tide", {{Tide::LOW, "LOW"}, {Tide::HIGH, "HIGH"}})

TEST(JsonTreeExtensions, WriteScopeBeginsAndEndsOnce) {
    kelmo::test::LogCapture log;
    // Ending without a scope is reported in the log and by nullopt, not by an exception. This is
    // the first of the two errors counted at the end.
    EXPECT_EQ(Extensions::EndJson(), std::nullopt);
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "EndJson: need to BeginJson() first!"));

    // With true as the first argument the root object is already open: members can be written at
    // once, and the braces in the result need no call from the test.
    const auto writer = Extensions::BeginJson(true, false);
    ASSERT_NE(writer, nullptr);
    // The refused second begin must leave the first scope in place, otherwise the member written
    // next would not reach the final text.
    EXPECT_EQ(Extensions::BeginJson(true, true), nullptr);
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "BeginJson: need to EndJson() first!"));
    Extensions::WriteValue(*writer, "a", 1);
    EXPECT_EQ(Extensions::EndJson(), R"({"a":1})");
    EXPECT_EQ(log.Count(platform::LogType::Error), 2u);
}

TEST(JsonTreeExtensions, WritesValuesByTypeArraysAndLists) {
    const auto writer = Extensions::BeginJson(true, true);
    Extensions::WriteValue(*writer, "b", true);
    Extensions::WriteValue(*writer, "d", 0.1);
    // This value needs more than 32 bits, and the next one is the largest unsigned 64-bit number,
    // so narrowing or a detour through a signed type would change the digits.
    Extensions::WriteValue(*writer, "l", std::int64_t{-5000000000});
    Extensions::WriteValue(*writer, "u", std::uint64_t{18446744073709551615u});
    Extensions::WriteValue(*writer, "s", "q\"");
    Extensions::WriteValue(*writer, "e", Tide::HIGH);
    Extensions::WriteValue(*writer, "e2", static_cast<Tide>(7));
    // Boxed values are written by the type they hold: an integer as a number, a float as quoted
    // text, and a reflected class as its type name, not its contents.
    Extensions::WriteValue(*writer, "o1", platform::ReflectedValue::Box(std::uint64_t{3}));
    Extensions::WriteValue(*writer, "o2", platform::ReflectedValue::Box(2.5f));  // floats go as text
    Extensions::WriteValue(*writer, "o3", platform::ReflectedValue::Box(kelmo::test::Leaf{}));
    Extensions::WriteArray(*writer, "ai", std::array<std::int32_t, 2>{1, 2});
    Extensions::WriteArray(*writer, "as", std::vector<std::string>{"x"});
    Extensions::WriteArray(*writer, "ab", std::array<bool, 1>{false});
    Extensions::WriteList(*writer, "li", std::vector<std::int32_t>{});
    // std::vector<bool> hands out proxy objects instead of bool references, so it covers element
    // access that the other lists don't.
    Extensions::WriteList(*writer, "lb", std::vector<bool>{true, false});
    // The null value has to be rejected before the name "n" is written. The scope stays open and
    // the final text shows no trace of the member.
    EXPECT_THROW(Extensions::WriteValue(*writer, "n", platform::ReflectedValue()),
                 platform::ArgumentNullError);
    EXPECT_EQ(
        Extensions::EndJson(),
        R"({"b":true,"d":0.1,"l":-5000000000,"u":18446744073709551615,"s":"q\"","e":"HIGH","e2":"7",)"
        R"("o1":3,"o2":"2.5","o3":"Tests.Leaf","ai":[1,2],"as":["x"],"ab":[false],"li":[],"lb":[true,false]})");
}

TEST(JsonTreeExtensions, AFailedWriteClosesTheScope) {
    kelmo::test::LogCapture log;
    const auto writer = Extensions::BeginJson(false, true);
    // A member name at the root is refused by the validating writer.
    EXPECT_THROW(Extensions::WriteValue(*writer, "a", 1), platform::InvalidOperationError);
    // This succeeds only because the throwing write closed the scope. If it were still open,
    // BeginJson would return nullptr and log an error, and the empty log is checked below.
    const auto next = Extensions::BeginJson(false, true);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(Extensions::WriteJsonData(*next, Json("[1]"), nullptr));
    EXPECT_EQ(Extensions::EndJson(), "[1]");
    EXPECT_TRUE(log.entries().empty()) << log.Dump();
    // The first writer is still safe to hold and use, detached from any scope.
    EXPECT_NO_THROW(writer->WriteArrayStart());
}

TEST(JsonTreeExtensions, SafeToJsonReportsTheFirstErrorAndFailure) {
    // Pairs a tree with the messages expected in order: first the precise cause, then the general
    // failure.
    struct FailCase {
        JsonNodePtr tree;
        std::vector<std::string> messages;
    };
    JsonNodePtr nullMember = Json(R"({"a": 1})");
    nullMember->Set("b", nullptr);
    JsonNodePtr unsetInside = Json("[1]");
    // Create() without a type gives a node of type None. A tree can hold it, but the checked
    // writer refuses it, both nested and as the root.
    unsetInside->Add(JsonNode::Create());
    const std::vector<FailCase> cases = {
        {Json("[1, null, 2]"), {"Null array element", "Failed to write json"}},
        {nullMember, {"Null or invalid object value", "Failed to write json"}},
        {unsetInside, {"Invalid JsonData", "Failed to write json"}},
        {JsonNode::Create(), {"Invalid JsonData", "Failed to write json"}},
    };
    for (const FailCase& c : cases) {
        Messages messages;
        EXPECT_EQ(Extensions::SafeToJson(c.tree, messages.handler()), "");
        EXPECT_EQ(messages.list, c.messages);
        EXPECT_EQ(Extensions::EndJson(), std::nullopt);  // the scope was closed
    }
    Messages none;
    // A null tree is not treated as an error: the handler hears nothing, whereas an unset node
    // produces two messages.
    EXPECT_EQ(Extensions::SafeToJson(nullptr, none.handler()), "");
    EXPECT_TRUE(none.list.empty());
    EXPECT_EQ(Extensions::SafeToJson(Json(R"({"a": [1, "x", {"b": false}], "d": 1.5})"), none.handler()),
              R"({"a":[1,"x",{"b":false}],"d":1.5})");
    // The handler is optional even when the tree does contain something to report.
    EXPECT_EQ(Extensions::SafeToJson(Json("[1, null]"), nullptr), "");
}

TEST(JsonTreeExtensions, SafeToJsonLeavesAnOpenScopeAlone) {
    kelmo::test::LogCapture log;
    const auto writer = Extensions::BeginJson(true, false);
    Messages messages;
    // SafeToJson needs its own scope and cannot get one here, so it gives up with a single
    // message. It must not close the scope on its way out, because it belongs to the caller.
    EXPECT_EQ(Extensions::SafeToJson(Json("[1]"), messages.handler()), "");
    EXPECT_EQ(messages.list, std::vector<std::string>{"Cannot write json"});
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "BeginJson: need to EndJson() first!"));
    Extensions::WriteValue(*writer, "k", "v");
    EXPECT_EQ(Extensions::EndJson(), R"({"k":"v"})");
}

TEST(JsonTreeExtensions, HandlerThatGoesOnLeavesItsLevelUnfinished) {
    // The text expected at the end is unbalanced, so this test takes the writer without
    // validation.
    const auto writer = Extensions::BeginJson(false, false);
    int calls = 0;
    EXPECT_TRUE(Extensions::WriteJsonData(*writer, Json("[[1, null, 2], 3]"),
                                          [&](const JsonNodePtr& node, const std::string& m) {
                                              ++calls;
                                              EXPECT_EQ(m, "Null array element");
                                              // The handler receives the array that contains the
                                              // null, not the null element.
                                              EXPECT_EQ(node->ToJson(), "[1,null,2]");
                                              // Returning true tells the walk to go on, and the
                                              // whole write then counts as successful.
                                              return true;
                                          }));
    EXPECT_EQ(calls, 1);
    // Traced: "[[1" is written, the null is reported, and the inner level is left at once, without
    // its 2 and its closing bracket. The outer level goes on with ",3" and its own "]".
    EXPECT_EQ(Extensions::EndJson(), "[[1,3]");
}

TEST(JsonTreeExtensions, DeepAndCyclicTreesAreRefused) {
    // One cycle runs through an array that contains itself, the other through a nested object that
    // points back to its root, so both kinds of container are walked.
    JsonNodePtr cycle = JsonNode::Create(JsonType::Array);
    cycle->Add(JsonNode::FromInt(1));
    cycle->Add(cycle);
    JsonNodePtr objectCycle = Json(R"({"a": {"b": 1}})");
    objectCycle->Find("a")->Set("self", objectCycle);

    Messages messages;
    // Excessive depth is thrown, not passed to the handler, so a caller has to be ready for both
    // ways of failing.
    EXPECT_THROW(Extensions::SafeToJson(cycle, messages.handler()), platform::FormatError);
    EXPECT_EQ(Extensions::EndJson(), std::nullopt);  // closed by the failed write
    EXPECT_NE(Extensions::BeginJson(false, false), nullptr);
    EXPECT_TRUE(Extensions::EndJson().has_value());
    EXPECT_THROW(Extensions::DeepCopyJson(cycle), platform::FormatError);
    EXPECT_THROW(Extensions::ToDebug(cycle, std::nullopt), platform::FormatError);
    // Here both sides have an object "a", so the merge descends into it before it meets the cycle.
    // The next call has an empty target, so "a" has to be copied as a whole.
    EXPECT_THROW(Extensions::MergeJsonObjects(Json(R"({"a": {}})"), objectCycle), platform::FormatError);
    EXPECT_THROW(Extensions::MergeJsonObjectChildren(JsonNode::Create(JsonType::Object), objectCycle),
                 platform::FormatError);
    EXPECT_THROW(Extensions::PrettyPrint(cycle), platform::FormatError);
    // A self-merge terminates.
    const JsonNodePtr self = Json(R"({"a": {"b": [1]}, "c": 2})");
    // Target and source are the same tree, so members are stored into an object that is also being
    // read. The content must come out unchanged.
    EXPECT_TRUE(Extensions::MergeJsonObjectChildren(self, self));
    EXPECT_EQ(self->ToJson(), R"({"a":{"b":[1]},"c":2})");

    // Break the cycles so the trees can be freed.
    cycle->Clear();
    objectCycle->Find("a")->Remove("self");

    // Depth exactly at the limit is fine.
    JsonNodePtr deep = JsonNode::Create(JsonType::Array);
    JsonNodePtr innermost = deep;
    // The count starts at 1 because the outermost array is already one level. With a limit of 3
    // the loop would run twice and give [[[]]].
    for (int level = 1; level < platform::kJsonMaxDepth; ++level) {
        JsonNodePtr next = JsonNode::Create(JsonType::Array);
        innermost->Add(next);
        innermost = next;
    }
    EXPECT_NE(Extensions::SafeToJson(deep, nullptr), "");
    EXPECT_NE(Extensions::DeepCopyJson(deep), nullptr);
    // One more array puts the tree a single level past the limit, so the calls that must succeed
    // have to come before this.
    innermost->Add(JsonNode::Create(JsonType::Array));
    EXPECT_THROW(Extensions::SafeToJson(deep, nullptr), platform::FormatError);
}

TEST(JsonTreeExtensions, MergeCopiesAndMergesObjectsMemberByMember) {
    const JsonNodePtr a = Json(R"({"a": {"x": 1, "y": 2}, "b": [1]})");
    const JsonNodePtr b = Json(R"({"a": {"y": 3}, "b": [2, 3], "c": true})");
    const JsonNodePtr merged = Extensions::MergeJsonObjects(a, b);
    // Objects on both sides are merged, so "a" keeps x and takes the new y. Arrays are not joined:
    // [2,3] replaces [1].
    EXPECT_EQ(merged->ToJson(), R"({"a":{"x":1,"y":3},"b":[2,3],"c":true})");
    EXPECT_EQ(a->ToJson(), R"({"a":{"x":1,"y":2},"b":[1]})");
    EXPECT_EQ(b->ToJson(), R"({"a":{"y":3},"b":[2,3],"c":true})");
    EXPECT_NE(merged->Find("b"), b->Find("b"));  // copied, not shared

    // MergeJsonObjects treats a side that is null or not an object as having no members, so the
    // result is still an object. MergeJsonObjectChildren returns false for such a side instead.
    EXPECT_EQ(Extensions::MergeJsonObjects(Json("[1]"), Json("2"))->ToJson(), "{}");
    EXPECT_EQ(Extensions::MergeJsonObjects(nullptr, nullptr)->type(), JsonType::Object);
    EXPECT_EQ(Extensions::MergeJsonObjects(Json("[1]"), b)->ToJson(), b->ToJson());
    EXPECT_EQ(Extensions::MergeJsonObjects(a, Json("[1]"))->ToJson(), a->ToJson());
    EXPECT_FALSE(Extensions::MergeJsonObjectChildren(a, Json("[1]")));
    EXPECT_FALSE(Extensions::MergeJsonObjectChildren(JsonNode::Create(), b));

    // A null member of the second object replaces; an object over a null member is copied in.
    JsonNodePtr withNull = Json(R"({"a": 1})");
    withNull->Set("b", nullptr);
    const JsonNodePtr target = Json(R"({"a": {"k": 1}})");
    target->Set("b", nullptr);
    EXPECT_TRUE(Extensions::MergeJsonObjectChildren(target, withNull));
    EXPECT_EQ(target->ToJson(), R"({"a":1,"b":null})");
    EXPECT_TRUE(Extensions::MergeJsonObjectChildren(target, Json(R"({"b": {"z": 0}})")));
    EXPECT_EQ(target->ToJson(), R"({"a":1,"b":{"z":0}})");
}

TEST(JsonTreeExtensions, EditsCopyShareAndRemove) {
    const JsonNodePtr source =
        Json(R"({"a": [1, {"b": 2}], "c": "x", "l": 4294967296, "d": 0.5, "t": false})");
    source->Set("u", JsonNode::Create());
    const JsonNodePtr copy = Extensions::DeepCopyJson(source);
    EXPECT_TRUE(JsonNode::Equals(copy, source));
    EXPECT_NE(copy->Find("a"), source->Find("a"));
    EXPECT_EQ(copy->Find("u")->type(), JsonType::None);
    // Growing the nested array of the copy and finding two elements in the source shows that the
    // copy goes below the top level.
    copy->Find("a")->Add(JsonNode::FromInt(3));
    EXPECT_EQ(source->Find("a")->Count(), 2);
    EXPECT_EQ(Extensions::DeepCopyJson(nullptr), nullptr);

    const JsonNodePtr data = Json(R"({"c": 0, "z": 1})");
    Extensions::AddChildren(data, source);
    // "c" exists on both sides and keeps its place. The names that are new to the target follow in
    // the order of the source.
    EXPECT_EQ(data->Keys(), (std::vector<std::string>{"c", "z", "a", "l", "d", "t", "u"}));
    EXPECT_EQ(data->Find("a"), source->Find("a"));  // shared
    Extensions::AddChildren(data, Json("[1]"));     // no members: nothing
    EXPECT_THROW(Extensions::AddChildren(nullptr, source), platform::ArgumentNullError);

    std::vector<std::string> keys;
    Extensions::Enumerate(data, [&](const std::string& key, const JsonNodePtr&) {
        keys.push_back(key);
        Extensions::TryRemove(data, key);  // editing while enumerating is safe
    });
    // Each callback removed the member it was called for, yet no key was skipped, so the keys to
    // visit can't depend on the object's current content.
    EXPECT_EQ(keys, (std::vector<std::string>{"c", "z", "a", "l", "d", "t", "u"}));
    EXPECT_EQ(data->Count(), 0);
    // The object is empty by now, so the missing callback is refused even when there is nothing to
    // visit.
    EXPECT_THROW(Extensions::Enumerate(data, nullptr), platform::ArgumentNullError);

    const JsonNodePtr array = Json("[1, 2, 1]");
    Extensions::TryRemove(array, JsonNode::FromInt(1));  // equal, but not that node
    EXPECT_EQ(array->Count(), 3);
    // Removal goes by node identity. The last 1 is taken out and the equal first one stays, giving
    // [1,2].
    Extensions::TryRemove(array, array->At(2));
    EXPECT_EQ(array->ToJson(), "[1,2]");
    const JsonNodePtr object = Json(R"({"a": 1, "b": 2})");
    Extensions::TryRemove(object, object->Find("b"));
    // Unknown names, and a name given for an array, are ignored without an error.
    Extensions::TryRemove(object, "missing");
    Extensions::TryRemove(Json("[1]"), "0");
    EXPECT_EQ(object->ToJson(), R"({"a":1})");
    Extensions::TryRemove(object, "a");
    EXPECT_EQ(object->Count(), 0);
}

TEST(JsonTreeExtensions, ReadsAndPrintsText) {
    EXPECT_EQ(Extensions::LoadJson(""), nullptr);
    // A null member turns into the text "Null", while a null array element is dropped and the
    // later elements move up.
    EXPECT_EQ(Extensions::LoadJson(R"({"a": null, "b": [null, 1], "c": {}})")->ToJson(),
              R"({"a":"Null","b":[1],"c":{}})");
    EXPECT_THROW(Extensions::LoadJson("{\"a\":"), platform::FormatError);
    EXPECT_EQ(Extensions::PrettyPrint(Json(R"({"a": [1], "b": {}})")),
              "{\n    \"a\": [\n        1\n    ],\n    \"b\": {}\n}");
    EXPECT_EQ(Extensions::PrettyPrint(JsonNode::Create()), "{}");
    EXPECT_THROW(Extensions::PrettyPrint(nullptr), platform::ArgumentNullError);

    // The dump has one line per node in document order, with the type name right-aligned to 14
    // characters. It shows neither member names nor depth, and without a label the first line is
    // left out.
    EXPECT_EQ(Extensions::ToDebug(Json(R"({"s": "x", "a": [1, 2]})"), "T"),
              "T:\n        Object\n        String\n         Array\n           Int\n           Int\n");
    JsonNodePtr withNull = Json("[true]");
    withNull->Add(nullptr);
    EXPECT_EQ(Extensions::ToDebug(withNull, std::nullopt),
              "         Array\n       Boolean\n          Null\n");
}

TEST(JsonTreeExtensions, MapperLossesShowInARoundTrip) {
    // Empty objects read back as unset nodes, which the checked tree writer refuses; nulls in
    // objects come back as the text "Null" and nulls in arrays are gone.
    const JsonNodePtr loaded = Extensions::LoadJson(R"({"a": null, "b": [null, 1]})");
    EXPECT_EQ(Extensions::SafeToJson(loaded, nullptr), R"({"a":"Null","b":[1]})");
    Messages messages;
    EXPECT_EQ(Extensions::SafeToJson(Extensions::LoadJson(R"({"e": {}})"), messages.handler()), "");
    EXPECT_EQ(messages.list, (std::vector<std::string>{"Invalid JsonData", "Failed to write json"}));
    // At the root, an empty object gives no node at all, so callers must expect nullptr from valid
    // text too.
    EXPECT_EQ(Extensions::LoadJson("{}"), nullptr);
}
