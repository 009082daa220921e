/*
 * Checks two kinds of lookup table: scene objects found by a reference's name, and components or
 * data assets that carry a unique id text. References enter their table when they are added and
 * leave it when their object is destroyed, while ids are assigned at creation for assets and at
 * the first serialisation for components. Each test builds its own engine harness before it
 * creates any object, and reads refusals and inconsistencies from the harness log.
 */
#include <gtest/gtest.h>

#include "platform/content/Instantiate.h"
#include "platform/crypto/Guid.h"
#include "platform/reflect/RecordJson.h"
#include "platform/scene/Scene.h"
#include "runtime/objects/ObjectIdentity.h"
#include "runtime/objects/SceneObjectReference.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/Recorder.h"

using namespace platform;
using kelmo::test::Recorder;

namespace {

// The setup function fills the fields before the reference registers itself; set afterwards, the
// override would come too late to be the registered name. The Recorder is always added, but it
// becomes the chosen component only when asked for.
Ref<SceneObjectReference> MakeReference(const std::string& objectName, const std::string& nameOverride = "",
                                        bool pointAtRecorder = false) {
    auto object = SceneObject::Create(objectName);
    auto recorder = object->AddComponent<Recorder>();
    return object->AddComponent<SceneObjectReference>([&](SceneObjectReference& r) {
        r._nameOverride = nameOverride;
        if (pointAtRecorder) r._component = recorder;
    });
}

TEST(SceneObjectReference, RegistersUnderItsNameOrOverride) {
    kelmo::test::EngineHarness h;
    auto plain = MakeReference("Plain");
    auto named = MakeReference("Object", "Override");
    EXPECT_EQ(SceneObjectReference::FindSceneObject("Plain"), Ref<SceneObject>(plain->sceneObject()));
    EXPECT_EQ(SceneObjectReference::FindSceneObject("Override"), Ref<SceneObject>(named->sceneObject()));
    // An override replaces the object's own name instead of adding a second one.
    EXPECT_FALSE(SceneObjectReference::FindSceneObject("Object"));
    EXPECT_FALSE(SceneObjectReference::FindSceneObject(""));
    // With no component chosen, the reference counts as one to the scene object itself.
    EXPECT_TRUE(SceneObjectReference::DoesReferenceExactlyMatchType(*plain, SceneObject::StaticType()));
}

TEST(SceneObjectReference, FindComponentPrefersTheChosenComponentWhenItMatches) {
    kelmo::test::EngineHarness h;
    auto ref = MakeReference("WithComponent", "", true);
    EXPECT_EQ(SceneObjectReference::FindComponent<Recorder>("WithComponent"), ref->sceneObject().FindComponent<Recorder>());
    // This check accepts a base type: the chosen Recorder is also a Component.
    EXPECT_TRUE(SceneObjectReference::DoesReferenceMatchType(*ref, Component::StaticType()));
    // A component of another type than asked falls back to the first of that type.
    EXPECT_EQ(SceneObjectReference::FindComponent<Transform>("WithComponent"),
              Ref<Transform>(ref->sceneObject().transform()));
    EXPECT_FALSE(SceneObjectReference::FindComponent<SceneObjectReference>("Missing"));
}

TEST(SceneObjectReference, DuplicatesAreRefusedAndTheirDestroyKeepsTheFirst) {
    kelmo::test::EngineHarness h;
    auto first = MakeReference("Same");
    auto second = MakeReference("Same");
    EXPECT_TRUE(h.log().Contains(LogType::Error, "[SceneObjectReference] Already registered reference named 'Same'"));
    // Both share one name, so removal has to check who owns the entry; removing by name alone
    // would drop the first reference here.
    DestroyNow(second->sceneObject());
    EXPECT_EQ(SceneObjectReference::FindSceneObject("Same"), Ref<SceneObject>(first->sceneObject()));
    DestroyNow(first->sceneObject());
    EXPECT_FALSE(SceneObjectReference::FindSceneObject("Same"));
    auto orphan = MakeReference("Orphan");
    SceneObjectReference::UnregisterReference(*orphan);
    // The second call finds no entry and only logs a warning.
    SceneObjectReference::UnregisterReference(*orphan);
    EXPECT_TRUE(h.log().Contains(LogType::Warning, "[SceneObjectReference] Reference named 'Orphan' not registered"));
}

// A concrete asset type with nothing of its own, so the tests exercise the base class behaviour
// alone.
class Tagged : public DataAssetWithId {
    KELMO_OBJECT(Tagged, DataAssetWithId, "Tests.Tagged")
};

TEST(ObjectIdentity, ComponentGetsAnIdentityOnItsFirstSerialisationHook) {
    kelmo::test::EngineHarness h;
    auto object = SceneObject::Create("A");
    auto fresh = object->AddComponent<ComponentWithId>();
    auto preset = object->AddComponent<ComponentWithId>([](ComponentWithId& c) { c._id = "kept"; });
    // Adding the component does not assign an id; the JSON conversion below triggers it.
    EXPECT_TRUE(fresh->_pId().empty());
    (void)ObjectToJson(*fresh);
    // 32 hexadecimal digits and 4 hyphens make 36 characters.
    ASSERT_EQ(fresh->_pId().size(), 36u);
    EXPECT_EQ(fresh->_pId(), Guid::Parse(fresh->_pId()).ToString());  // lowercase hyphenated
    EXPECT_TRUE(fresh->_internalIdWasUpdated);
    EXPECT_GT(fresh->_createdAtTicks, 0);
    (void)ObjectToJson(*preset);
    EXPECT_EQ(preset->_pId(), "kept");
    // Two components have an id by now, but the table holds a single entry.
    EXPECT_EQ(ComponentWithId::_tables().stringToObject.size(), 1u);
    // A copy of a component with an identity carries the same identity text.
    auto copy = Instantiate(Ref<ComponentWithId>(fresh));
    EXPECT_EQ(copy->_pId(), fresh->_pId());
}

TEST(ObjectIdentity, DataAssetCopiesTakeAFreshIdentityAndDestroyUnregisters) {
    kelmo::test::EngineHarness h;
    Ref<Tagged> original = DataAsset::Create<Tagged>();
    // Unlike a component, an asset has its id as soon as it is created.
    ASSERT_EQ(original->_pId().size(), 36u);
    EXPECT_EQ(DataAssetWithId::GetObjectWithId(original->_pId()), Ref<DataAssetWithId>(original));
    Ref<Tagged> copy = Instantiate(original);
    ASSERT_TRUE(copy);
    // A copied asset must not keep the source's id, or two objects would claim one table entry.
    // The lookups below show that each id still leads to its own object.
    EXPECT_NE(copy->_pId(), original->_pId());
    EXPECT_EQ(DataAssetWithId::GetObjectWithId(copy->_pId()), Ref<DataAssetWithId>(copy));
    EXPECT_EQ(DataAssetWithId::GetObjectWithId(original->_pId()), Ref<DataAssetWithId>(original));

    // Taken before the destroy, since the copy can't be asked for its id afterwards.
    const std::string id = copy->_pId();
    Destroy(copy);
    h.Step();
    EXPECT_TRUE(h.log().Contains(LogType::Warning, "[DataAssetWithId]  Unexpected object destroyed. " + id));
    EXPECT_FALSE(DataAssetWithId::GetObjectWithId(id));
}

TEST(ObjectIdentity, AnInconsistentIdentityIsSetBack) {
    kelmo::test::EngineHarness h;
    Ref<Tagged> asset = DataAsset::Create<Tagged>();
    const std::string id = asset->_pId();
    // Writes the field directly, behind the back of the table; the serialisation hook notices the
    // mismatch, restores the registered id and logs an error.
    asset->_id = "changed";
    asset->BeforeSerialize();
    EXPECT_EQ(asset->_pId(), id);
    EXPECT_TRUE(h.log().Contains(LogType::Error, "[DataAssetWithId]  Inconsistency: "));
}

}  // namespace

// Stands outside the unnamed namespace, whose types can still be named from here.
KELMO_REGISTER_TYPE(Tagged)
