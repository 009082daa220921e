/*
 * Checks a joint's connected body from two sides: the reflected field that describes it, and the
 * live reference read through the joint. The first test needs only static type data, while the
 * second runs an engine so that destroying the door shows up in the joint on the hinge.
 */
#include "platform/physics/Joint.h"

#include <gtest/gtest.h>

#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/EngineHarness.h"

using namespace platform;

namespace {

TEST(Joint, ConnectedBodyIsADesignerReferenceToARigidbody) {
    EXPECT_EQ(TypeName<Joint>(), "platform.Joint");
    EXPECT_EQ(TypeName<Rigidbody>(), "platform.Rigidbody");
    EXPECT_TRUE(Joint::StaticType().IsA(Component::StaticType()));
    EXPECT_NE(TypeRegistry::FindByName("platform.Joint"), nullptr);
    EXPECT_NE(TypeRegistry::FindByName("platform.Rigidbody"), nullptr);

    const FieldInfo* field = FindField(Joint::StaticType(), "connectedBody");
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->serialized);
    EXPECT_EQ(field->type->kind, ValueKind::ObjectRef);
    EXPECT_EQ(field->type->objectType(), &Rigidbody::StaticType());
}

TEST(Joint, ConnectedBodyReadsAbsentOnceTheBodyIsDestroyed) {
    kelmo::test::EngineHarness h;
    auto hinge = SceneObject::Create("Hinge");
    auto door = SceneObject::Create("Door");
    Ref<Rigidbody> body = door->AddComponent<Rigidbody>();
    Ref<Joint> joint = hinge->AddComponent<Joint>([&](Joint& j) { j.SetConnectedBody(body); });
    EXPECT_EQ(joint->connectedBody(), body);
    EXPECT_TRUE(joint->connectedBody());

    h.engine().DestroyNow(door);
    EXPECT_FALSE(joint->connectedBody());
    // The reference converts to false once the door is gone, yet IsSet still holds, so a destroyed
    // body can be told from one that was not assigned.
    EXPECT_TRUE(joint->connectedBody().IsSet());
}

}  // namespace
