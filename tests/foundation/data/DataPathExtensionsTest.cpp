/*
 * Checks how a DataPath is resolved against reflected data: reading a value, finding a declared
 * type and storing a value. The walk starts at a root and takes one path segment at a time,
 * through record members, list elements and object references. A segment that cannot be followed
 * ends a read in a null value, a type lookup in an empty type and a store in no change, with no
 * exception. Type lookup needs no instance, so it ignores list bounds and null references.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/data/DataPathExtensions.h"
#include "platform/scene/SceneObject.h"
#include "tests/foundation/support/ReflectedGraph.h"
#include "tests/support/EngineHarness.h"

using platform::ReflectedType;
using platform::ReflectedValue;
using VeskaEngine::DataPath;
using VeskaEngine::DataPathExtensions;
using namespace kelmo::test;

TEST(DataPathExtensions, LastSegment) {
    // The element keeps its text, "02", while the index is the parsed number 2. A last segment
    // that is a name has no index, and a path without segments gives an empty string and no index.
    EXPECT_EQ(DataPathExtensions::GetLastElement(DataPath("a.b[02]")), "02");
    EXPECT_EQ(DataPathExtensions::GetLastIndex(DataPath("a.b[02]")), 2);
    EXPECT_EQ(DataPathExtensions::GetLastIndex(DataPath("a.b")), std::nullopt);
    EXPECT_EQ(DataPathExtensions::GetLastElement(DataPath()), "");
    EXPECT_EQ(DataPathExtensions::GetLastIndex(DataPath()), std::nullopt);
}

TEST(DataPathExtensions, ReadsValuesThroughRecordsAndLists) {
    Branch branch = MakeBranch();
    const ReflectedValue root = ReflectedValue::InPlace(branch);
    struct IntCase {
        const char* path;
        const int* expected;  // null: the walk gives null
    };
    // Expected values are addresses inside branch, so a match proves that the walk reached the
    // member itself and not a copy. "_leaves.0" and "_leaves[0]" address the same element because
    // a numeric segment counts as an index in either spelling.
    const std::vector<IntCase> cases = {
        {"_leaf._value", &branch._leaf._value},
        {"_leaves[1]._value", &branch._leaves[1]._value},
        {"_leaves.0._value", &branch._leaves[0]._value},
        {"_leaf._numbers[2]", &branch._leaf._numbers[2]},
        {"_leaves[2]._value", nullptr},   // past the end
        {"_leaves[-1]._value", nullptr},  // before the start
        {"_name[0]", nullptr},            // an index on something that is no list
        {"_leaf[0]", nullptr},
        {"_missing._value", nullptr},
        {"_leaf._Value", nullptr},  // names match exactly
        {"", nullptr},              // one empty name finds no member
        {"[0]", nullptr},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(c.path);
        const ReflectedValue value = DataPathExtensions::GetValue(DataPath(c.path), root);
        if (c.expected) {
            EXPECT_EQ(value.As<int>(), c.expected);
        } else {
            EXPECT_TRUE(value.IsNull());
        }
    }
    // A path with no segments returns the root, unlike the path parsed from "", which holds one
    // empty name and finds nothing.
    EXPECT_EQ(DataPathExtensions::GetValue(DataPath(), root).As<Branch>(), &branch);
    EXPECT_EQ(DataPathExtensions::GetValue(DataPath("_leaves"), root).As<std::vector<Leaf>>(),
              &branch._leaves);
    // Compared by value and not by address, unlike the members above.
    EXPECT_FLOAT_EQ(*DataPathExtensions::GetValue(DataPath("_pScaleTwice"), root).As<float>(), 3.0f);
    // A null root gives null even for a member name that exists on Branch.
    EXPECT_TRUE(DataPathExtensions::GetValue(DataPath("_leaf"), ReflectedValue()).IsNull());
}

TEST(DataPathExtensions, FollowsDeclaredTypes) {
    const ReflectedType root = ReflectedType::Of<Branch>();
    struct TypeCase {
        const char* path;
        ReflectedType expected;
    };
    // The default ReflectedType stands for "no such type": an index on a string, an unknown member
    // and an empty name all end there.
    const std::vector<TypeCase> cases = {
        {"_leaf", ReflectedType::Of<Leaf>()},
        {"_leaves", ReflectedType::Of<std::vector<Leaf>>()},
        {"_leaves[7]._numbers[3]", ReflectedType::Of<int>()},  // types know no bounds
        {"_pScaleTwice", ReflectedType::Of<float>()},
        {"_name[0]", ReflectedType()},
        {"_leaf._nope", ReflectedType()},
        {"", ReflectedType()},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(DataPathExtensions::GetType(DataPath(c.path), root), c.expected);
    }
    EXPECT_EQ(DataPathExtensions::GetType(DataPath(), root), root);
    const ReflectedType holder = ReflectedType::OfClass(DerivedHolder::StaticType());
    // No holder exists here. The walk passes the _next reference by its declared type alone, where
    // a value walk would need an object behind it.
    EXPECT_EQ(DataPathExtensions::GetType(DataPath("_next._branch._leaf._value"), holder),
              ReflectedType::Of<int>());
    EXPECT_EQ(DataPathExtensions::GetType(DataPath("_secret"), holder), ReflectedType::Of<int>());
}

TEST(DataPathExtensions, StoresAtTheEndOfThePathOnly) {
    Branch branch = MakeBranch();
    const ReflectedValue root = ReflectedValue::InPlace(branch);
    // The value arrives boxed, and the store goes through the in-place root into branch, so the
    // plain members can be checked directly afterwards.
    DataPathExtensions::SetValue(DataPath("_leaves[1]._value"), root, ReflectedValue::Box(7));
    EXPECT_EQ(branch._leaves[1]._value, 7);
    DataPathExtensions::SetValue(DataPath("_leaf._numbers[0]"), root, ReflectedValue::Box(42));
    EXPECT_EQ(branch._leaf._numbers, (std::vector<int>{42, 2, 3}));
    // A path that ends on the list replaces it whole. It now has one element, which puts
    // "_leaf._numbers[1]" in the loop below just past the end.
    DataPathExtensions::SetValue(DataPath("_leaf._numbers"), root, ReflectedValue::Box(std::vector<int>{9}));
    EXPECT_EQ(branch._leaf._numbers, (std::vector<int>{9}));

    const Branch before = branch;
    // Each store must leave the branch as it was. "_leaves[2]" is one past the last element and
    // must not append, and "_leaves" exists but cannot take an int.
    for (const char* path : {"_leaves[5]._value", "_leaves[2]", "_leaf._numbers[1]", "_name[0]",
                             "_missing._value", "_leaf._missing", "", "_leaves"}) {
        SCOPED_TRACE(path);
        DataPathExtensions::SetValue(DataPath(path), root, ReflectedValue::Box(1));
        EXPECT_EQ(branch._leaves.size(), before._leaves.size());
        EXPECT_EQ(branch._leaf._numbers, before._leaf._numbers);
        EXPECT_EQ(branch._name, before._name);
    }
    // With no segment there is no member to store into, so the root is not replaced by the boxed
    // Branch and keeps its two leaves.
    DataPathExtensions::SetValue(DataPath(), root, ReflectedValue::Box(Branch{}));
    EXPECT_EQ(branch._leaves.size(), 2u);
}

TEST(DataPathExtensions, WalksThroughObjectReferences) {
    // Declared ahead of the two holders, so it is destroyed after them. Its log is read at the end
    // to show that none of the steps reported anything.
    EngineHarness harness;
    auto first = platform::SceneObject::Create("First")->AddComponent<DerivedHolder>();
    auto second = platform::SceneObject::Create("Second")->AddComponent<DerivedHolder>();
    first->_next = second;
    const ReflectedValue root = ReflectedValue::InPlace(*first);

    // Starting at first, the path crosses _next into second, so the 11 lands in the other object's
    // branch.
    DataPathExtensions::SetValue(DataPath("_next._branch._leaf._value"), root, ReflectedValue::Box(11));
    EXPECT_EQ(second->_branch._leaf._value, 11);
    EXPECT_EQ(*DataPathExtensions::GetValue(DataPath("_next._branch._leaf._value"), root).As<int>(), 11);
    // A store below a property reaches only the property's copy.
    DataPathExtensions::SetValue(DataPath("_next._pBranchCopy._leaf._value"), root, ReflectedValue::Box(12));
    EXPECT_EQ(second->_branch._leaf._value, 11);

    // A null reference on the way stores nothing and reports nothing.
    DataPathExtensions::SetValue(DataPath("_next._next._count"), root, ReflectedValue::Box(1));
    // second->_next was not assigned, so the walk stops there: reading the reference gives null,
    // and so does reading a member behind it.
    EXPECT_TRUE(DataPathExtensions::GetValue(DataPath("_next._next"), root).IsNull());
    EXPECT_TRUE(DataPathExtensions::GetValue(DataPath("_next._next._count"), root).IsNull());
    // first->_next still refers to the destroyed component. The walk has to treat it like a null
    // reference, both when reading _count and when storing to it.
    platform::DestroyNow(second);
    EXPECT_TRUE(DataPathExtensions::GetValue(DataPath("_next._count"), root).IsNull());
    DataPathExtensions::SetValue(DataPath("_next._count"), root, ReflectedValue::Box(1));
    EXPECT_TRUE(harness.log().entries().empty()) << harness.log().Dump();
}
