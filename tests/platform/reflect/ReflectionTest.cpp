/*
 * Inspects the type descriptions that classes and records build in their Reflect functions, and
 * reads and writes live objects through them. Listing goes from the base class down in
 * registration order, while lookup by name prefers the most derived match. The derived test class
 * therefore has a field with the same name as one in its base but of another type. Access to a
 * field needs the address of the part of the object that declares it, so InstanceAddress comes
 * before GetValue or SetValue. Writes demand the exact value type.
 */
#include <gtest/gtest.h>

#include "platform/reflect/Reflection.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/support/EngineHarness.h"

using namespace platform;

namespace {

// The trailing underscore avoids the NULL macro; the registered text is plain "NULL". The jump
// from 1 to 5 shows that names are found by value and not by position.
enum class Fruit { NULL_ = 0, APPLE = 1, PEAR = 5 };

}  // namespace

KELMO_ENUM(Fruit, "Tests.Fruit", {{Fruit::NULL_, "NULL"}, {Fruit::APPLE, "APPLE"}, {Fruit::PEAR, "PEAR"}})

namespace {

// A record used as a list element below, with an enum field for checking enum descriptions.
struct Crate {
    KELMO_RECORD(Crate, "Tests.Crate")
public:
    Fruit _fruit = Fruit::APPLE;
    int _count = 0;
    static void Reflect(TypeBuilder<Crate>& t) {
        t.Field("_fruit", &Crate::_fruit, kSerialized);
        t.Field("_count", &Crate::_count, kSerialized);
    }
};

// Its _label is registered without flags, so it appears among all fields but not among the
// serialized ones.
class BaseThing : public Component {
    KELMO_OBJECT(BaseThing, Component, "Tests.BaseThing")
public:
    int _hidden = 1;
    float _speed = 2.5f;
    std::string _label = "base";
    static void Reflect(TypeBuilder<BaseThing>& t) {
        t.Field("_hidden", &BaseThing::_hidden, kSerialized);
        t.Field("_speed", &BaseThing::_speed, kSerialized);
        t.Field("_label", &BaseThing::_label);
    }
};

// Has one field for most value kinds, a property that is backed by accessors, and a field that
// hides one of its base.
class DerivedThing : public BaseThing {
    KELMO_OBJECT(DerivedThing, BaseThing, "Tests.DerivedThing")
public:
    // A 64-bit integer where the base has an int, so the kind alone tells which of the two a
    // lookup found.
    std::int64_t _hidden = 99;  // hides the base field of the same name
    bool _flag = true;
    std::uint64_t _big = 0;
    double _ratio = 0.5;
    std::vector<Crate> _crates;
    std::vector<int> _numbers;
    Ref<SceneObject> _target;
    Ref<Transform> _anchor;
    // The accessors shift by one, so a test can tell a call through them from direct access to
    // _hidden: 99 in the field reads as 100.
    int value() const { return static_cast<int>(_hidden) + 1; }
    void SetValue(int v) { _hidden = v - 1; }
    static void Reflect(TypeBuilder<DerivedThing>& t) {
        t.Field("_hidden", &DerivedThing::_hidden, kSerialized);
        t.Field("_flag", &DerivedThing::_flag, kSerialized | kPublic);
        t.Field("_big", &DerivedThing::_big, kSerialized);
        t.Field("_ratio", &DerivedThing::_ratio, kSerialized);
        t.Field("_crates", &DerivedThing::_crates, kSerialized);
        t.Field("_numbers", &DerivedThing::_numbers, kSerialized);
        t.Field("_target", &DerivedThing::_target, kSerialized);
        t.Field("_anchor", &DerivedThing::_anchor, kSerialized);
        // A property goes through the same field list and lookup, but has no kSerialized flag and
        // so is left out of serialization.
        t.Property("_pValue", &DerivedThing::value, &DerivedThing::SetValue, kPublic);
        t.ExecutionOrder(-5);
    }
};

// Hiding does not remove the base's field from the list: both _hidden entries are there, told
// apart by their declaring type. The base contributes 2 serialized fields and the derived class 8.
TEST(Reflection, FieldsAcrossTheBaseChainInDeclaredOrder) {
    const TypeInfo& type = DerivedThing::StaticType();
    std::vector<std::string> names;
    for (const FieldInfo* f : SerializedFields(type))
        names.push_back(f->declaringType->simpleName + "." + f->name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"BaseThing._hidden", "BaseThing._speed", "DerivedThing._hidden",
                                        "DerivedThing._flag", "DerivedThing._big", "DerivedThing._ratio",
                                        "DerivedThing._crates", "DerivedThing._numbers",
                                        "DerivedThing._target", "DerivedThing._anchor"}));
    // 10 serialized fields plus these two make 12.
    EXPECT_EQ(AllFields(type).size(), names.size() + 2);  // _label and the property are not designer fields
    EXPECT_EQ(type.executionOrder, -5);
    EXPECT_EQ(type.base, &BaseThing::StaticType());
}

TEST(Reflection, LookupByNameFindsTheMostDerivedField) {
    kelmo::test::EngineHarness h;
    auto object = SceneObject::Create("A");
    auto thing = object->AddComponent<DerivedThing>();
    const FieldInfo* hidden = FindField(DerivedThing::StaticType(), "_hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->type->kind, ValueKind::Long);
    // GetValue takes an untyped address, so it must point to the part of the object that belongs
    // to the field's declaring type.
    void* instance = InstanceAddress(DerivedThing::StaticType(), *thing);
    EXPECT_EQ(std::any_cast<std::int64_t>(hidden->GetValue(instance)), 99);

    const FieldInfo* speed = FindField(DerivedThing::StaticType(), "_speed");
    ASSERT_NE(speed, nullptr);
    // _speed is declared by the base, so the address is taken for declaringType and not for the
    // type the lookup began with.
    void* baseInstance = InstanceAddress(*speed->declaringType, *thing);
    EXPECT_TRUE(speed->SetValue(baseInstance, 4.0f));
    EXPECT_FLOAT_EQ(thing->_speed, 4.0f);
    // The refused write leaves the field as it was, and the false result is the only sign of it.
    EXPECT_FALSE(speed->SetValue(baseInstance, 4.0));  // a double is not a float
    EXPECT_EQ(FindField(DerivedThing::StaticType(), "_missing"), nullptr);
}

TEST(Reflection, PropertiesReadAndWriteThroughTheirAccessors) {
    kelmo::test::EngineHarness h;
    auto thing = SceneObject::Create("A")->AddComponent<DerivedThing>();
    const FieldInfo* value = FindField(DerivedThing::StaticType(), "_pValue");
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(value->isProperty);
    void* instance = InstanceAddress(DerivedThing::StaticType(), *thing);
    // The getter adds 1 to the initial 99. Below, writing 11 goes through the setter, which stores
    // 11 - 1 = 10.
    EXPECT_EQ(std::any_cast<int>(value->GetValue(instance)), 100);
    EXPECT_TRUE(value->SetValue(instance, 11));
    EXPECT_EQ(thing->_hidden, 10);
}

TEST(Reflection, ValueKindsEnumsListsRecordsAndRefs) {
    const TypeInfo& type = DerivedThing::StaticType();
    struct Case {
        const char* field;
        ValueKind kind;
    };
    const Case cases[] = {{"_flag", ValueKind::Bool},       {"_big", ValueKind::ULong},
                          {"_ratio", ValueKind::Double},    {"_speed", ValueKind::Float},
                          {"_label", ValueKind::String},    {"_crates", ValueKind::List},
                          {"_target", ValueKind::ObjectRef}};
    // _speed and _label come from the base, so the lookup on the derived type has to walk up to
    // find them.
    for (const Case& c : cases) {
        const FieldInfo* f = FindField(type, c.field);
        ASSERT_NE(f, nullptr) << c.field;
        EXPECT_EQ(f->type->kind, c.kind) << c.field;
    }
    const ValueType& crates = *FindField(type, "_crates")->type;
    ASSERT_NE(crates.element, nullptr);
    EXPECT_EQ(crates.element->kind, ValueKind::Record);
    // A list's description leads to its element type, and from there to the record's own type, so
    // nested data can be walked without knowing the C++ types.
    EXPECT_EQ(crates.element->objectType(), &Crate::StaticType());
    const ValueType& fruit = *FindField(Crate::StaticType(), "_fruit")->type;
    EXPECT_EQ(fruit.kind, ValueKind::Enum);
    EXPECT_EQ(fruit.enumInfo->NameOf(5), "PEAR");
    std::int64_t parsed = 0;
    // Parsing uses the registered text. The result starts at 0, the same as the expected value, so
    // the returned true is what shows that the name was found.
    EXPECT_TRUE(fruit.enumInfo->TryParse("NULL", parsed));
    EXPECT_EQ(parsed, 0);
    EXPECT_EQ(FindField(type, "_anchor")->type->objectType(), &Transform::StaticType());
}

// SetRef receives an untyped address, so the target check has to happen at run time: a scene
// object is refused and its transform accepted.
TEST(Reflection, RefFieldsAcceptOnlyTheirTargetType) {
    kelmo::test::EngineHarness h;
    auto object = SceneObject::Create("A");
    auto thing = object->AddComponent<DerivedThing>();
    const ValueType& anchor = *FindField(DerivedThing::StaticType(), "_anchor")->type;
    EXPECT_FALSE(anchor.SetRef(&thing->_anchor, object.Get()));  // an object is not a Transform
    EXPECT_TRUE(anchor.SetRef(&thing->_anchor, &object->transform()));
    EXPECT_EQ(thing->_anchor, Ref<Transform>(object->transform()));
}

TEST(Reflection, TypesRegisteredAtStartUpAreFoundByName) {
    // Registered by the engine layer's own start-up registrations, before any code names them.
    ASSERT_NE(TypeRegistry::FindByName("platform.Transform"), nullptr);
    // The name without its namespace leads to the same type object, not to a copy.
    EXPECT_EQ(TypeRegistry::FindByName("Transform"), TypeRegistry::FindByName("platform.Transform"));
    // An unknown name gives null, so callers must check the result.
    EXPECT_EQ(TypeRegistry::FindByName("No.Such.Type"), nullptr);
}

}  // namespace
