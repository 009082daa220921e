/*
 * Checks a tree node that is null, a simple string, an array or an object, and whose kind decides
 * which operations work. Asking the wrong kind either throws or, for the Try look-ups, returns
 * false. Arrays are used as lists and objects as dictionaries that keep insertion order. Look-ups
 * hand out nodes inside the tree, so edits through them change it, while copying a node duplicates
 * everything below it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/values/AnyValue.h"

using testing::ElementsAre;
using VeskaEngine::AnyValue;
using VeskaEngine::AnyValueExtensions;
using VeskaEngine::EAnyValueType;

TEST(AnyValue, NewNodeIsNullAndRefusesCounting) {
    AnyValue node;
    EXPECT_EQ(node._pType(), EAnyValueType::NULL_);
    EXPECT_THROW(node.Count(), platform::NotSupportedError);
    EXPECT_THROW(node.Clear(), platform::NotSupportedError);
    EXPECT_THROW(node.elements(), platform::NotSupportedError);
    // Starts at 7 so that the check for 0 proves a failed look-up overwrites the output.
    int length = 7;
    EXPECT_FALSE(node.TryGetArrayLength(length));
    EXPECT_EQ(length, 0);
    std::string text = "x";
    EXPECT_FALSE(node.TryGetSimpleValue(text));
    EXPECT_FALSE(node.IsReadOnly());
    AnyValue simple = AnyValue::NewSimple("s");
    EXPECT_THROW(simple.Count(), platform::NotSupportedError);
}

TEST(AnyValue, SimpleValues) {
    AnyValue node = AnyValue::NewSimple("12");
    std::string text;
    ASSERT_TRUE(node.TryGetSimpleValue(text));
    EXPECT_EQ(text, "12");
    node._pSimpleValue("13");
    EXPECT_EQ(node._pSimpleValue(), "13");
    AnyValue* field = nullptr;
    // A simple node answers a field look-up with false instead of throwing, unlike Count.
    EXPECT_FALSE(node.TryGetObjectField("a", field));
}

TEST(AnyValue, ArraysAsLists) {
    AnyValue array = AnyValue::NewArray();
    array.Add(AnyValue::NewSimple("a"));
    array.Add(AnyValue::NewSimple("c"));
    array.Insert(1, AnyValue::NewSimple("b"));
    EXPECT_EQ(array.Count(), 3);
    int length = 0;
    ASSERT_TRUE(array.TryGetArrayLength(length));
    EXPECT_EQ(length, 3);
    EXPECT_EQ(array[1]._pSimpleValue(), "b");
    // The argument is a newly built node, so the search has to compare by content and not by
    // identity.
    EXPECT_EQ(array.IndexOf(AnyValue::NewSimple("c")), 2);
    EXPECT_TRUE(array.Contains(AnyValue::NewSimple("a")));
    EXPECT_TRUE(array.Remove(AnyValue::NewSimple("a")));
    EXPECT_FALSE(array.Remove(AnyValue::NewSimple("zzz")));
    // Removing "a" left "b" and "c", so dropping index 0 leaves just "c".
    array.RemoveAt(0);
    ASSERT_EQ(array.Count(), 1);
    std::vector<AnyValue> copy(2);
    // The destination must already have room from the start index on: one element fits at index 1
    // of a vector of two, but not at index 2.
    array.CopyTo(copy, 1);
    EXPECT_EQ(copy[1]._pSimpleValue(), "c");
    EXPECT_THROW(array.CopyTo(copy, 2), platform::ArgumentError);
    array.Clear();
    EXPECT_EQ(array.Count(), 0);
    EXPECT_THROW(array.RemoveAt(0), platform::ArgumentOutOfRangeError);
}

TEST(AnyValue, ArrayElementLookUpChecksTheIndex) {
    AnyValue array = AnyValue::NewArray();
    array.Add(AnyValue::NewSimple("only"));
    AnyValue* element = nullptr;
    // With one element, -1 and 1 are the nearest indexes on either side of the valid 0.
    for (int index : {-1, 1}) {
        EXPECT_FALSE(array.TryGetArrayElement(index, element)) << index;
        EXPECT_EQ(element, nullptr);
    }
    ASSERT_TRUE(array.TryGetArrayElement(0, element));
    element->_pSimpleValue("changed");
    EXPECT_EQ(array[0]._pSimpleValue(), "changed") << "the look-up hands out the node in the tree";
}

TEST(AnyValue, ObjectsAsDictionaries) {
    AnyValue object = AnyValue::NewObject();
    object.Add("b", AnyValue::NewSimple("2"));
    object.Add("a", AnyValue::NewSimple("1"));
    // Add refuses a key that is already present, while Set below replaces its value.
    EXPECT_THROW(object.Add("a", AnyValue()), platform::ArgumentError);
    object.Set("c", AnyValue::NewArray());
    // Replacing a value keeps the key's place, so "b" still comes first in Keys.
    object.Set("b", AnyValue::NewSimple("two"));
    EXPECT_EQ(object.Count(), 3);
    EXPECT_THAT(object.Keys(), ElementsAre("b", "a", "c")) << "insertion order";
    EXPECT_EQ(object.Get("b")._pSimpleValue(), "two");
    EXPECT_THROW(object.Get("zz"), platform::KeyNotFoundError);
    EXPECT_TRUE(object.ContainsKey("c"));
    EXPECT_EQ(object.Values()[2]._pType(), EAnyValueType::ARRAY);

    AnyValue* field = nullptr;
    ASSERT_TRUE(object.TryGetObjectField("a", field));
    EXPECT_EQ(field->_pSimpleValue(), "1");
    // The pointer still holds the node for "a" from the look-up above; a miss must reset it to
    // null so that a stale node is not used.
    EXPECT_FALSE(object.TryGetObjectField("zz", field));
    EXPECT_EQ(field, nullptr);
    ASSERT_TRUE(object.TryGetValue("c", field));

    const AnyValue::Field pair{"a", AnyValue::NewSimple("1")};
    // A pair matches only when both key and value agree, so the same key with "x" is not
    // contained.
    EXPECT_TRUE(object.Contains(pair));
    EXPECT_FALSE(object.Contains(AnyValue::Field{"a", AnyValue::NewSimple("x")}));
    std::vector<AnyValue::Field> pairs(3);
    object.CopyTo(pairs, 0);
    EXPECT_EQ(pairs[1].first, "a");
    EXPECT_TRUE(object.Remove(pair));
    // The pair removal above already took "a", so removing by key finds nothing. The explicit
    // string_view selects the overload that takes a key.
    EXPECT_FALSE(object.Remove(std::string_view("a")));
    object.Add(AnyValue::Field{"d", AnyValue()});
    EXPECT_THAT(object.Keys(), ElementsAre("b", "c", "d"));
    object.Clear();
    EXPECT_EQ(object.Count(), 0);
}

TEST(AnyValue, FieldLookUpOnAnArrayFindsNothing) {
    AnyValue array = AnyValue::NewArray();
    array.Add(AnyValue::NewSimple("a"));
    AnyValue* field = nullptr;
    // Neither an index written as text nor an element's own value works as a field name on an
    // array.
    EXPECT_FALSE(array.TryGetObjectField("0", field));
    EXPECT_FALSE(array.TryGetObjectField("a", field));
    // Using an array as an object, or the reverse, throws InvalidOperationError, whereas counting
    // a null or simple node throws NotSupportedError.
    EXPECT_THROW(array.Add("k", AnyValue()), platform::InvalidOperationError);
    AnyValue object = AnyValue::NewObject();
    EXPECT_THROW(object.Add(AnyValue()), platform::InvalidOperationError);
    EXPECT_THROW(object[0], platform::InvalidOperationError);
}

TEST(AnyValue, CopiesAreDeep) {
    AnyValue tree = AnyValue::NewObject();
    tree.Add("list", AnyValue::NewArray());
    tree.Get("list").Add(AnyValue::NewSimple("x"));
    AnyValue copy = tree;
    // Get returns the stored node, so this adds to the copy's own list; a shared list would make
    // the original count 2 as well.
    copy.Get("list").Add(AnyValue::NewSimple("y"));
    EXPECT_EQ(tree.Get("list").Count(), 1);
    EXPECT_EQ(copy.Get("list").Count(), 2);
    EXPECT_FALSE(copy == tree);
    copy.Get("list").RemoveAt(1);
    // With "y" gone both trees hold the same content again, and equality follows content although
    // the nodes are separate.
    EXPECT_TRUE(copy == tree);
}

TEST(AnyValueExtensions, KindTests) {
    EXPECT_TRUE(AnyValueExtensions::IsSimple(EAnyValueType::SIMPLE));
    EXPECT_FALSE(AnyValueExtensions::IsSimple(EAnyValueType::NULL_));
    EXPECT_TRUE(AnyValueExtensions::IsArray(EAnyValueType::ARRAY));
    EXPECT_FALSE(AnyValueExtensions::IsArray(EAnyValueType::OBJECT));
    EXPECT_TRUE(AnyValueExtensions::IsObject(EAnyValueType::OBJECT));
    EXPECT_FALSE(AnyValueExtensions::IsObject(EAnyValueType::SIMPLE));
}
