/*
 * Checks reading, storing and querying of members by name on reflected values, and access to list
 * elements by index. The fixture creates a DerivedHolder on a scene object called "Holder" and
 * wraps it in place, so a store through the helpers can be verified directly on the C++ fields.
 * Operations that don't apply are not expected to throw: they give a null or false result or
 * change nothing, and a final true argument makes the member helpers log an error. That is why
 * many tests end by inspecting or counting log entries. The list test wraps plain values and needs
 * no scene or fixture.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/extensions/ReflectionExtensions.h"
#include "platform/scene/SceneObject.h"
#include "tests/foundation/support/ReflectedGraph.h"
#include "tests/support/EngineHarness.h"

using platform::ReflectedType;
using platform::ReflectedValue;
using namespace kelmo::test;

namespace {

class ReflectionExtensionsObjects : public ::testing::Test {
protected:
    void SetUp() override {
        holder_ = platform::SceneObject::Create("Holder")->AddComponent<DerivedHolder>();
    }

    DerivedHolder& holder() { return *holder_; }
    ReflectedValue target() { return ReflectedValue::InPlace(*holder_); }

    // Declared before holder_, so it is constructed first and destroyed last, and the reference
    // never outlives the harness.
    EngineHarness harness_;
    platform::Ref<DerivedHolder> holder_;
};

using ReflectionExtensions = ReflectionExtensionsObjects;

}  // namespace

TEST_F(ReflectionExtensions, BaseClassFieldHidesTheDerivedOne) {
    // Both classes declare a _secret, 1 in the base and 2 in the derived class. The lookup by name
    // finds the base field, the reverse of normal C++ name hiding.
    const ReflectedValue secret = Extensions::GetFieldOrProperty(target(), "_secret", true);
    ASSERT_NE(secret.As<int>(), nullptr);
    EXPECT_EQ(*secret.As<int>(), 1);
    EXPECT_EQ(Extensions::GetFieldOrPropertyType(target(), "_secret", true), ReflectedType::Of<int>());
    // Stores must resolve the name as reads do: 7 goes to the base field and the derived one keeps
    // its 2.
    Extensions::SetFieldOrProperty(target(), "_secret", ReflectedValue::Box(7), true);
    EXPECT_EQ(holder().BaseHolder::_secret, 7);
    EXPECT_EQ(holder()._secret, 2);
    EXPECT_TRUE(harness_.log().entries().empty()) << harness_.log().Dump();
}

TEST_F(ReflectionExtensions, FieldComesBeforePropertyButEachMeetsItsOwnTest) {
    // A plain read takes the field, an int of 3. A type test is put to field and property
    // separately, so float still matches through the property, and double matches neither.
    EXPECT_EQ(*Extensions::GetFieldOrProperty(target(), "_twin", false).As<int>(), 3);
    EXPECT_TRUE(Extensions::HasFieldOrProperty(target(), "_twin", ReflectedType::Of<float>()));
    EXPECT_TRUE(Extensions::HasFieldOrProperty(target(), "_twin", ReflectedType::Of<int>()));
    EXPECT_FALSE(Extensions::HasFieldOrProperty(target(), "_twin", ReflectedType::Of<double>()));
    // An empty type sets no condition, so the existence of the name is enough.
    EXPECT_TRUE(Extensions::HasFieldOrProperty(target(), "_twin", ReflectedType()));
    // A rejected base field is not replaced by the derived field of the same name.
    EXPECT_FALSE(Extensions::HasFieldOrProperty(target(), "_secret", ReflectedType::Of<std::int64_t>()));
    // Names are case-sensitive: "_Twin" is not found although no filter is given.
    EXPECT_FALSE(Extensions::HasFieldOrProperty(target(), "_Twin", {}, {}));
    const ReflectedType type = ReflectedType::OfClass(DerivedHolder::StaticType());
    // The first filter rejects fields and the second accepts properties, so a true result can only
    // come from the property.
    EXPECT_TRUE(Extensions::HasFieldOrProperty(
        type, "_twin", [](const platform::FieldInfo&) { return false; },
        [](const platform::FieldInfo& p) { return p.isProperty; }));
}

TEST_F(ReflectionExtensions, MissingMembersAreLoggedOnlyWhenAsked) {
    EXPECT_TRUE(Extensions::GetFieldOrProperty(target(), "_nope", false).IsNull());
    EXPECT_FALSE(Extensions::GetFieldOrPropertyType(ReflectedType::Of<Branch>(), "_nope", false));
    Extensions::SetFieldOrProperty(target(), "_nope", ReflectedValue::Box(1), false);
    EXPECT_TRUE(harness_.log().entries().empty());

    EXPECT_TRUE(Extensions::GetFieldOrProperty(target(), "_nope", true).IsNull());
    // With an object at hand the message names the object and its class. The lookup on a bare type
    // below can name only the type.
    EXPECT_TRUE(harness_.log().Contains(platform::LogType::Error,
                                        "Property \"_nope\" not found on Holder (Tests.DerivedHolder)!"));
    Extensions::GetFieldOrPropertyType(ReflectedType::Of<Branch>(), "_nope", true);
    EXPECT_TRUE(harness_.log().Contains(platform::LogType::Error,
                                        "Property \"_nope\" not found on type Tests.Branch!"));
    EXPECT_EQ(harness_.log().Count(platform::LogType::Error), 2u);
}

TEST_F(ReflectionExtensions, StoresFollowTheListRules) {
    holder()._branch._leaf._numbers = {1, 2};
    const ReflectedValue leaf = ReflectedValue::InPlace(holder()._branch._leaf);
    // The address is kept to prove later that the store filled the existing vector and did not put
    // another one in its place.
    const std::vector<int>* numbers = &holder()._branch._leaf._numbers;

    // A list into a list member replaces its elements; the member keeps its own list.
    std::vector<int> given = {7, 8, 9};
    Extensions::SetFieldOrProperty(leaf, "_numbers", ReflectedValue::InPlace(given), true);
    // Changing the source after the store shows that the elements were copied.
    given[0] = 100;
    EXPECT_EQ(holder()._branch._leaf._numbers, (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(&holder()._branch._leaf._numbers, numbers);
    // The member's own list stored into it leaves it unchanged.
    Extensions::SetFieldOrProperty(leaf, "_numbers", Extensions::GetFieldOrProperty(leaf, "_numbers", true),
                                   true);
    EXPECT_EQ(holder()._branch._leaf._numbers, (std::vector<int>{7, 8, 9}));
    // Null assigns the member's default.
    Extensions::SetFieldOrProperty(leaf, "_numbers", ReflectedValue(), true);
    EXPECT_TRUE(holder()._branch._leaf._numbers.empty());
    holder()._count = 5;
    Extensions::SetFieldOrProperty(target(), "_count", ReflectedValue(), true);
    EXPECT_EQ(holder()._count, 0);
    EXPECT_TRUE(harness_.log().entries().empty()) << harness_.log().Dump();

    // A list into a member that is no list assigns nothing.
    holder()._count = 4;
    // A list offered to a non-list member gets a message of its own, different from the one for a
    // value whose type doesn't fit.
    Extensions::SetFieldOrProperty(target(), "_count", ReflectedValue::Box(std::vector<int>{1}), true);
    EXPECT_EQ(holder()._count, 4);
    EXPECT_TRUE(harness_.log().Contains(
        platform::LogType::Error,
        "Member is not array/list!, Field=_count, Target=Holder (Tests.DerivedHolder)"));
    // A value of another type assigns nothing either.
    Extensions::SetFieldOrProperty(target(), "_count", ReflectedValue::Box(std::string("x")), true);
    EXPECT_EQ(holder()._count, 4);
    EXPECT_TRUE(harness_.log().Contains(
        platform::LogType::Error,
        "Value does not fit member type!, Field=_count, Target=Holder (Tests.DerivedHolder)"));
    // The same kind of mismatch with logging turned off: the error count stays at the two from
    // above.
    Extensions::SetFieldOrProperty(target(), "_count", ReflectedValue::Box(std::vector<float>{1}), false);
    EXPECT_EQ(harness_.log().Count(platform::LogType::Error), 2u);
}

TEST_F(ReflectionExtensions, ReferencesAndProperties) {
    const platform::Ref<DerivedHolder> other =
        platform::SceneObject::Create("Other")->AddComponent<DerivedHolder>();
    Extensions::SetFieldOrProperty(target(), "_next", ReflectedValue::OfObject(other.Get()), true);
    EXPECT_EQ(holder()._next, other);
    const ReflectedValue next = Extensions::GetFieldOrProperty(target(), "_next", true);
    EXPECT_EQ(next.object(), other.Get());
    EXPECT_EQ(next.memberClass(), &DerivedHolder::StaticType());
    // A value read from a reference member can itself be the target of a lookup. Nothing here sets
    // _count on the other holder, so 4 is what a new one starts with.
    EXPECT_EQ(*Extensions::GetFieldOrProperty(next, "_count", true).As<int>(), 4);
    Extensions::SetFieldOrProperty(target(), "_next", ReflectedValue(), true);
    EXPECT_FALSE(holder()._next.IsSet());
    // An object of another class does not fit the reference.
    Extensions::SetFieldOrProperty(target(), "_next", ReflectedValue::OfObject(&holder_->sceneObject()),
                                   true);
    EXPECT_FALSE(holder()._next.IsSet());
    EXPECT_EQ(harness_.log().Count(platform::LogType::Error), 1u);

    Branch branch = MakeBranch();
    const ReflectedValue branchValue = ReflectedValue::InPlace(branch);
    EXPECT_FLOAT_EQ(*Extensions::GetFieldOrProperty(branchValue, "_pScaleTwice", true).As<float>(), 3.0f);
    // Storing through the property runs the conversion backwards: 5.0 leaves 5.0 / 2 = 2.5 in
    // _scale.
    Extensions::SetFieldOrProperty(branchValue, "_pScaleTwice", ReflectedValue::Box(5.0f), true);
    EXPECT_FLOAT_EQ(branch._scale, 2.5f);
    // A read-only property refuses stores.
    Extensions::SetFieldOrProperty(target(), "_pBranchCopy", ReflectedValue::Box(branch), true);
    EXPECT_TRUE(harness_.log().Contains(platform::LogType::Error,
                                        "Value does not fit member type!, Field=_pBranchCopy"));
}

TEST(ReflectionExtensionsLists, ElementsSizesAndTypes) {
    Branch branch = MakeBranch();
    const ReflectedValue leaves = ReflectedValue::InPlace(branch._leaves);
    const ReflectedValue name = ReflectedValue::InPlace(branch._name);
    EXPECT_TRUE(Extensions::IsArrayOrList(leaves));
    EXPECT_FALSE(Extensions::IsArrayOrList(name));
    EXPECT_EQ(Extensions::GetArrayOrListSize(leaves), 2);
    EXPECT_EQ(Extensions::GetArrayOrListSize(name), 0);
    EXPECT_TRUE(Extensions::GetArrayOrListElement(name, 0).IsNull());
    // The list has two elements, so 2 is the first index past its end. Reads there give null, and
    // stores are dropped without growing the list, as the size check below confirms.
    for (int outside : {-1, 2, 1000}) {
        EXPECT_TRUE(Extensions::GetArrayOrListElement(leaves, outside).IsNull()) << outside;
        Extensions::SetArrayOrListElement(leaves, outside, ReflectedValue::Box(Leaf{}));
    }
    const ReflectedValue second = Extensions::GetArrayOrListElement(leaves, 1);
    // The element is a view of the list's own storage, not a copy, so the addresses match.
    EXPECT_EQ(second.As<Leaf>(), &branch._leaves[1]);

    Leaf replacement;
    replacement._value = 99;
    Extensions::SetArrayOrListElement(leaves, 0, ReflectedValue::InPlace(replacement));
    EXPECT_EQ(branch._leaves[0]._value, 99);
    Extensions::SetArrayOrListElement(leaves, 0, ReflectedValue::Box(3));  // does not fit: nothing stored
    EXPECT_EQ(branch._leaves[0]._value, 99);
    EXPECT_EQ(branch._leaves.size(), 2u);

    // The type form refuses a value that is not of the given list type.
    EXPECT_EQ(Extensions::GetArrayOrListSize(ReflectedType::Of<std::vector<int>>(), leaves), 0);
    EXPECT_EQ(Extensions::GetArrayOrListElementType(ReflectedType::Of<std::vector<Leaf>>()),
              ReflectedType::Of<Leaf>());
    // A type that is no list has no element type, and the result is an empty type that tests as
    // false.
    EXPECT_FALSE(Extensions::GetArrayOrListElementType(ReflectedType::Of<Leaf>()));
}
