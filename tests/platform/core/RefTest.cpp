/*
 * Checks how a Ref tells three states apart: empty, alive and pointing to an object that has been
 * destroyed. A Ref does not own its object, so the tests hold the object in a unique_ptr and reset
 * it to make the Ref dead. The last test covers type names and the text form of an object.
 */
#include <gtest/gtest.h>

#include "platform/core/Ref.h"

namespace {

class Thing : public platform::Object {
    KELMO_OBJECT(Thing, platform::Object, "Tests.Thing")
public:
    Thing() = default;
    int value = 7;
};

TEST(Ref, EmptyRefIsNotSetAndThrowsNullReference) {
    platform::Ref<Thing> empty;
    EXPECT_FALSE(empty);
    EXPECT_FALSE(empty.IsSet());
    EXPECT_THROW((void)empty->value, platform::NullReferenceError);
}

TEST(Ref, DestroyedObjectReadsEmptyButKeepsIdentity) {
    auto thing = std::make_unique<Thing>();
    platform::Ref<Thing> ref(thing.get());
    const auto id = ref.InstanceId();
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->value, 7);
    thing.reset();
    EXPECT_FALSE(ref);
    // Set but dead: the Ref converts to false like an empty one, yet keeps its id and does not
    // equal an empty Ref.
    EXPECT_TRUE(ref.IsSet());
    EXPECT_TRUE(ref.IsDead());
    EXPECT_EQ(ref.InstanceId(), id);
    EXPECT_FALSE(ref == platform::Ref<Thing>());
    EXPECT_THROW((void)ref->value, platform::DeadReferenceError);
}

TEST(Ref, RecycledSlotNeverRevivesAnOldRef) {
    auto first = std::make_unique<Thing>();
    platform::Ref<Thing> old(first.get());
    first.reset();
    // The freed slot is reused by the next object; the old handle must stay dead.
    auto second = std::make_unique<Thing>();
    platform::Ref<Thing> fresh(second.get());
    // The slot must really be shared, or the checks below would not show that reuse is handled.
    // Since the slots match, something else in the identity has to tell the two objects apart.
    EXPECT_EQ(old.handle().slot, fresh.handle().slot);
    EXPECT_FALSE(old);
    EXPECT_TRUE(fresh);
    EXPECT_FALSE(old == fresh);
    EXPECT_NE(old.InstanceId(), fresh.InstanceId());
}

TEST(TypeName, QualifiedAndSimpleNamesAndTextForm) {
    Thing thing;
    thing.SetName("Crate");
    EXPECT_EQ(platform::TypeName<Thing>(), "Tests.Thing");
    EXPECT_EQ(platform::SimpleTypeName<Thing>(), "Thing");
    // The text form is the object's name followed by the qualified type name in brackets.
    EXPECT_EQ(thing.ToString(), "Crate (Tests.Thing)");
    EXPECT_TRUE(Thing::StaticType().IsA(platform::Object::StaticType()));
}

}  // namespace
