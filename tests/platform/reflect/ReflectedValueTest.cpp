/*
 * Exercises values whose type is known only at run time: boxed copies, references to a record in
 * place, and handles to engine objects. A value type describes how to unbox, count and create a
 * default; a reflected value pairs such a type with data. Mismatched types give null and do not
 * convert. Object values follow the life of their object and read as null once it is destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/reflect/ReflectedValue.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/EngineHarness.h"

using namespace platform;

namespace {

struct Pod {
    KELMO_RECORD(Pod, "Tests.Pod")
public:
    // Not zero, so a default made by running the initializer differs from cleared memory.
    int _n = 3;
    static void Reflect(TypeBuilder<Pod>& t) { t.Field("_n", &Pod::_n); }
};

}  // namespace

TEST(ReflectedValue, ValueTypesUnboxAndMakeDefaults) {
    std::any boxed = std::vector<int>{1, 2};
    const ValueType& listType = ValueTypeOf<std::vector<int>>();
    ASSERT_NE(listType.Unbox(boxed), nullptr);
    EXPECT_EQ(listType.Count(listType.Unbox(boxed)), 2u);
    // Asking for the wrong type gives a null pointer, so callers must check before use.
    EXPECT_EQ(ValueTypeOf<float>().Unbox(boxed), nullptr);
    EXPECT_EQ(std::any_cast<int>(ValueTypeOf<int>().Default()), 0);
    EXPECT_EQ(std::any_cast<Pod>(ValueTypeOf<Pod>().Default())._n, 3);
}

// InPlace keeps the caller's address, so it must not outlive the record. Box holds a copy at an
// address of its own.
TEST(ReflectedValue, BoxesCopiesAndRefersInPlace) {
    Pod pod;
    const ReflectedValue inPlace = ReflectedValue::InPlace(pod);
    EXPECT_EQ(inPlace.As<Pod>(), &pod);
    EXPECT_EQ(inPlace.memberClass(), &Pod::StaticType());
    EXPECT_EQ(inPlace.memberInstance(), &pod);
    const ReflectedValue copy = ReflectedValue::Box(pod);
    EXPECT_NE(copy.As<Pod>(), &pod);
    EXPECT_EQ(copy.As<Pod>()->_n, 3);
    EXPECT_EQ(copy.As<int>(), nullptr);
    EXPECT_EQ(std::any_cast<Pod>(copy.ToAny())._n, 3);
    // The any holds a double while an int is declared. That gives a null value, as an empty any
    // does.
    EXPECT_TRUE(ReflectedValue::Box(ValueTypeOf<int>(), std::any(1.0)).IsNull());
    EXPECT_TRUE(ReflectedValue::Box(ValueTypeOf<int>(), std::any()).IsNull());
}

TEST(ReflectedValue, TextForms) {
    EXPECT_EQ(ReflectedValue::Box(true).ToString(), "True");
    EXPECT_EQ(ReflectedValue::Box(12.5).ToString(), "12.5");
    EXPECT_EQ(ReflectedValue::Box(2.5f).ToString(), "2.5");
    // This is 2^64 - 1, which would print as -1 if it passed through a signed 64-bit integer.
    EXPECT_EQ(ReflectedValue::Box(std::uint64_t{18446744073709551615u}).ToString(), "18446744073709551615");
    EXPECT_EQ(ReflectedValue::Box(std::string("hi")).ToString(), "hi");
    EXPECT_EQ(ReflectedValue::Box(Pod{}).ToString(), "Tests.Pod");
    EXPECT_EQ(ReflectedValue().ToString(), "null");
    EXPECT_EQ(ReflectedType::Of<std::vector<Pod>>().ElementType(), ReflectedType::Of<Pod>());
    EXPECT_EQ(ReflectedType::Of<Pod>().FullName(), "Tests.Pod");
}

TEST(ReflectedValue, ObjectsAndReferencesReadNullOnceDestroyed) {
    kelmo::test::EngineHarness harness;
    auto object = SceneObject::Create("Gone");
    const ReflectedValue direct = ReflectedValue::OfObject(object.Get());
    // Boxing a reference looks through to its target: object() and the runtime type are those of
    // the scene object, not of the Ref.
    const ReflectedValue viaRef = ReflectedValue::Box(object);
    EXPECT_FALSE(direct.IsNull());
    EXPECT_EQ(viaRef.object(), object.Get());
    EXPECT_EQ(viaRef.runtimeType().memberClass(), &SceneObject::StaticType());
    EXPECT_EQ(direct.ToString(), object->ToString());
    // From here on both values must notice the destruction, including the one made from a raw
    // pointer.
    DestroyNow(object);
    EXPECT_TRUE(direct.IsNull());
    EXPECT_TRUE(viaRef.IsNull());
    EXPECT_EQ(direct.memberClass(), nullptr);
    EXPECT_TRUE(ReflectedValue::OfObject(nullptr).IsNull());
    EXPECT_TRUE(ReflectedValue::Box(Ref<SceneObject>()).IsNull());
}
