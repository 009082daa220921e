/*
 * Checks two small wrappers, each inside an engine harness. The weak reference must read as none
 * both before assignment and after its target is destroyed. The data asset must let its wrapped
 * int be written through reflection and read back through its getter.
 */
#include <gtest/gtest.h>

#include "foundation/utilities/NullableWeakRef.h"
#include "foundation/utilities/SerializableWrapper.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/EngineHarness.h"

namespace {
class WrappedNumber : public VeskaEngine::SerializableWrapper<int> {
    KELMO_OBJECT(WrappedNumber, platform::DataAsset, "Tests.WrappedNumber")
public:
    // Forwards to ReflectData, which registers the "_data" field that the test below finds by
    // name.
    static void Reflect(platform::TypeBuilder<WrappedNumber>& t) { ReflectData(t); }
};
}  // namespace

TEST(NullableWeakRef, ReadsNoneUntilAssignedAndAfterTheTargetDies) {
    kelmo::test::EngineHarness h;
    NullableWeakRef<platform::SceneObject> weak;
    EXPECT_FALSE(weak._pTarget());
    EXPECT_FALSE(weak._pTarget().IsSet());
    platform::Ref<platform::SceneObject> target = platform::SceneObject::Create("Target");
    weak._pTarget(target);
    EXPECT_EQ(weak._pTarget(), target);
    // The local Ref still holds the object here, so the weak side has to notice the destruction
    // itself and cannot wait for the last reference to go.
    platform::DestroyNow(target);
    EXPECT_FALSE(weak._pTarget());
    EXPECT_FALSE(weak._pTarget().IsSet()) << "a dead target reads as none";
}

TEST(SerializableWrapper, ExposesItsDesignerValue) {
    kelmo::test::EngineHarness h;
    platform::Ref<WrappedNumber> wrapped = platform::DataAsset::Create<WrappedNumber>();
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->_pData(), 0);
    const platform::FieldInfo* field = nullptr;
    for (const auto& f : WrappedNumber::StaticType().fields) {
        if (f->name == "_data")
            field = f.get();
    }
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->SetValue(wrapped.Get(), std::any(42)));
    EXPECT_EQ(wrapped->_pData(), 42);
}
