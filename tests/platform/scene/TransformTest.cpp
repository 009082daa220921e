/*
 * Checks the transform hierarchy: lifetime, world and local placement, reparenting, child lookup
 * and sibling order. The tests build small trees, change one transform and read the effect on it
 * or on its descendants, with vectors compared within a small tolerance. Positions are chosen so
 * that the results can be worked out by hand from scale, then rotation, then the parent's offset.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/Recorder.h"

using namespace platform;

namespace {

class TransformTest : public testing::Test {
protected:
    kelmo::test::EngineHarness h;

    // Returns a plain reference although the Ref from Create is dropped here; the object lies in
    // the scene, which keeps it alive until it is destroyed. A null parent makes it a root.
    Transform& Make(const char* name, Transform* parent = nullptr) {
        return SceneObject::Create(name, Ref<Transform>(parent))->transform();
    }
};

// Copies each argument once, so an expression with a cost or side effect is not repeated per axis.
// The do/while makes the macro a single statement. Expected values are written as Vector3(...)
// because the commas of a bare braced list would split it into several macro arguments.
#define EXPECT_VEC_NEAR(a, b)                 \
    do {                                      \
        const Vector3 va = (a), vb = (b);     \
        EXPECT_NEAR(va.x, vb.x, 1e-4f) << #a; \
        EXPECT_NEAR(va.y, vb.y, 1e-4f) << #a; \
        EXPECT_NEAR(va.z, vb.z, 1e-4f) << #a; \
    } while (0)

TEST_F(TransformTest, TheTransformIsTheFirstComponentAndEndsOnlyWithItsObject) {
    auto boat = SceneObject::Create("Boat");
    Ref<Transform> transform(boat->transform());
    Ref<Transform> mast(SceneObject::Create("Mast", transform)->transform());
    EXPECT_EQ(&boat->GetComponentAt(0), transform.Get());
    EXPECT_EQ(&transform->sceneObject(), boat.Get());

    // Destroying the transform alone is refused with a logged error, and the reference stays live
    // after the step.
    Destroy(transform);
    h.Step();
    EXPECT_TRUE(h.log().Contains(LogType::Error, "A transform cannot be destroyed"));
    EXPECT_TRUE(transform);

    Destroy(boat);
    h.Step();
    EXPECT_TRUE(transform.IsDead());
    // The mast was never destroyed by name; it goes because it is a child of the boat.
    EXPECT_TRUE(mast.IsDead());

    // A template dropped without ever lying in a scene takes its transforms with it.
    Ref<Transform> part;
    {
        // This Ref goes out of scope at the closing brace, and the template and its part go with
        // it.
        auto detached = SceneObject::CreateDetached("Template");
        part = SceneObject::Create("Part", Ref<Transform>(detached->transform()))->transform();
        EXPECT_TRUE(part);
    }
    EXPECT_TRUE(part.IsDead());
}

TEST_F(TransformTest, WorldPlacementComposesThroughTheParents) {
    Transform& parent = Make("P");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& child = Make("C", &parent);
    child.SetLocalPosition({0, 0, 1});
    // +Z turned 90 degrees about Y is +X; scaled by 2; offset by the parent.
    EXPECT_VEC_NEAR(child.position(), Vector3(12, 0, 0));
    EXPECT_VEC_NEAR(child.forward(), Vector3(1, 0, 0));
    EXPECT_VEC_NEAR(child.worldScale(), Vector3(2, 2, 2));
    EXPECT_VEC_NEAR(parent.InverseTransformPoint(child.position()), Vector3(0, 0, 1));
    EXPECT_VEC_NEAR(parent.TransformDirection({0, 0, 1}), Vector3(1, 0, 0));
    // Both calls leave out the parent's position, but only TransformVector applies the scale:
    // length 2 here against length 1 for TransformDirection.
    EXPECT_VEC_NEAR(parent.TransformVector({0, 0, 1}), Vector3(2, 0, 0));

    child.SetPosition({10, 5, 0});
    // The offset from the parent is (0, 5, 0). The turn about Y leaves it alone and the parent's
    // scale of 2 halves it to 2.5.
    EXPECT_VEC_NEAR(child.localPosition(), Vector3(0, 2.5f, 0));
    child.SetRotation(Quaternion::identity());
    EXPECT_TRUE(child.rotation() == Quaternion::identity());
    // To face along the world axes, the child must undo the parent's 90 degree turn.
    EXPECT_TRUE(child.localRotation() == Quaternion::Euler(0, -90, 0));
}

// World values are cached once read; every kind of change below must reach the readers of the
// object and of its descendants.
TEST_F(TransformTest, WorldPlacementFollowsEveryChangeAfterItWasRead) {
    Transform& root = Make("Root");
    Transform& mid = Make("Mid", &root);
    Transform& leaf = Make("Leaf", &mid);
    leaf.SetLocalPosition({0, 0, 1});
    Transform& other = Make("Other");
    other.SetLocalPosition({0, 100, 0});
    // This read matters: it fills the cached values, so a change below that failed to invalidate
    // them would show up as a stale position.
    EXPECT_VEC_NEAR(leaf.position(), Vector3(0, 0, 1));

    root.SetLocalPosition({5, 0, 0});
    EXPECT_VEC_NEAR(leaf.position(), Vector3(5, 0, 1));
    mid.SetLocalEulerAngles({0, 90, 0});
    EXPECT_VEC_NEAR(leaf.position(), Vector3(6, 0, 0));
    EXPECT_VEC_NEAR(leaf.forward(), Vector3(1, 0, 0));
    root.SetLocalScale({3, 3, 3});
    // The leaf's offset of 1 along X is tripled and added to the root's 5, which gives 8.
    EXPECT_VEC_NEAR(leaf.position(), Vector3(8, 0, 0));
    EXPECT_VEC_NEAR(leaf.worldScale(), Vector3(3, 3, 3));
    mid.Rotate({0, -90, 0});
    // The turn back by 90 degrees cancels the mid object's rotation, so the tripled offset points
    // along Z again.
    EXPECT_VEC_NEAR(leaf.position(), Vector3(5, 0, 3));
    root.SetPosition({0, 0, 0});
    EXPECT_VEC_NEAR(leaf.toWorldMatrix().MultiplyPoint3x4(Vector3::zero()), Vector3(0, 0, 3));

    // Moving the middle object under another parent, keeping its local placement.
    mid.SetParent(&other, false);
    // The mid object now has no offset, rotation or scale of its own, so the leaf lies at other's
    // (0, 100, 0) plus its own (0, 0, 1). The root's scale of 3 no longer applies.
    EXPECT_VEC_NEAR(leaf.position(), Vector3(0, 100, 1));
    EXPECT_VEC_NEAR(leaf.worldScale(), Vector3(1, 1, 1));
    other.SetLocalPosition({0, 50, 0});
    EXPECT_VEC_NEAR(leaf.position(), Vector3(0, 50, 1));
    root.SetLocalPosition({-9, -9, -9});
    // Moving the former root must no longer reach the leaf.
    EXPECT_VEC_NEAR(leaf.position(), Vector3(0, 50, 1));
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementOrLocalPlacement) {
    Transform& a = Make("A");
    a.SetLocalPosition({1, 2, 3});
    a.SetLocalEulerAngles({0, 45, 0});
    a.SetLocalScale({2, 2, 2});
    Transform& b = Make("B");
    b.SetLocalPosition({-4, 0, 7});
    b.SetLocalEulerAngles({30, 10, 0});

    const Vector3 pos = b.position();
    const Quaternion rot = b.rotation();
    b.SetParent(&a, true);
    EXPECT_EQ(b.parent(), &a);
    EXPECT_VEC_NEAR(b.position(), pos);
    EXPECT_TRUE(b.rotation() == rot);
    EXPECT_VEC_NEAR(b.worldScale(), Vector3(1, 1, 1));
    // Keeping a world scale of 1 under a parent scaled by 2 takes a local scale of 0.5.
    EXPECT_VEC_NEAR(b.localScale(), Vector3(0.5f, 0.5f, 0.5f));

    Transform& c = Make("C");
    c.SetLocalPosition({1, 0, 0});
    c.SetParent(&a, false);
    EXPECT_VEC_NEAR(c.localPosition(), Vector3(1, 0, 0));
    // With the local placement kept, the world position moves: (1, 0, 0) is doubled, turned 45
    // degrees and offset to about (2.41, 2, 1.59).
    EXPECT_VEC_NEAR(c.position(), a.TransformPoint({1, 0, 0}));

    b.SetParent(nullptr, true);
    EXPECT_EQ(b.parent(), nullptr);
    EXPECT_VEC_NEAR(b.position(), pos);
    EXPECT_EQ(b.GetSiblingIndex(), 1);  // a root of the scene again, after A
}

TEST_F(TransformTest, ParentingUnderItselfOrADescendantIsRefused) {
    Transform& a = Make("A");
    Transform& b = Make("B", &a);
    a.SetParent(&b);
    a.SetParent(&a);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
    // One error for each refused call; the existing parent links are left as they were.
    EXPECT_EQ(h.log().Count(LogType::Error), 2u);
}

TEST_F(TransformTest, ChildLookupByNameAndPathIncludesInactiveChildren) {
    Transform& root = Make("Root");
    Transform& a = Make("a", &root);
    Transform& b = Make("b", &a);
    Transform& c = Make("c", &b);
    a.sceneObject().SetActive(false);
    EXPECT_EQ(root.Find("a"), &a);
    EXPECT_EQ(root.Find("a/b/c"), &c);
    EXPECT_EQ(root.Find("a/x"), nullptr);
    EXPECT_EQ(root.Find("b"), nullptr);  // not a direct child
    EXPECT_EQ(root.Find(""), nullptr);
    // IsChildOf accepts a descendant at a deeper level, whereas Find with a single name looks only
    // at direct children.
    EXPECT_TRUE(c.IsChildOf(root));
    EXPECT_FALSE(root.IsChildOf(c));
    EXPECT_EQ(&c.root(), &root);
}

TEST_F(TransformTest, SiblingOrderCanBeChanged) {
    Transform& root = Make("Root");
    Transform& a = Make("a", &root);
    Transform& b = Make("b", &root);
    Transform& c = Make("c", &root);
    c.MoveToFirstSibling();
    EXPECT_EQ(&root.GetChild(0), &c);
    // The order is now c, a, b. Moving a to the end makes it c, b, a, so b takes index 1.
    EXPECT_EQ(a.GetSiblingIndex(), 1);
    a.MoveToLastSibling();
    EXPECT_EQ(&root.GetChild(2), &a);
    EXPECT_EQ(b.GetSiblingIndex(), 1);
    // Three children give the valid indices 0 to 2; the index just past the end throws and does
    // not return null.
    EXPECT_THROW(root.GetChild(3), IndexOutOfRangeError);
}

TEST_F(TransformTest, ReparentingIntoAnInactiveParentDisablesAndBackEnables) {
    kelmo::test::Calls().clear();
    Transform& inactive = Make("Off");
    inactive.sceneObject().SetActive(false);
    Transform& t = Make("T");
    t.sceneObject().AddComponent<kelmo::test::Recorder>();
    t.SetParent(&inactive);
    EXPECT_FALSE(t.sceneObject().activeInHierarchy());
    t.SetParent(nullptr);
    EXPECT_TRUE(t.sceneObject().activeInHierarchy());
    // "wake" appears once only: leaving and re-entering an active hierarchy repeats enable and
    // disable, not the wake. The "r" is the Recorder's default label, as none is set here.
    EXPECT_THAT(kelmo::test::Calls(), testing::ElementsAre("r:wake", "r:enable", "r:disable", "r:enable"));
}

TEST_F(TransformTest, LookAtAndTranslateAndRotate) {
    Transform& t = Make("T");
    t.SetPosition({0, 0, 0});
    t.LookAt(Vector3(5, 0, 0));
    EXPECT_VEC_NEAR(t.forward(), Vector3(1, 0, 0));
    const Quaternion before = t.rotation();
    // The direction to the target has zero length here, so there is nothing to turn towards.
    t.LookAt(Vector3(0, 0, 0));  // at its own position: unchanged
    EXPECT_TRUE(t.rotation() == before);
    t.Translate({0, 0, 2});  // along its own forward
    EXPECT_VEC_NEAR(t.position(), Vector3(2, 0, 0));
    t.Translate({0, 1, 0}, Transform::Space::World);
    EXPECT_VEC_NEAR(t.position(), Vector3(2, 1, 0));
    t.Rotate({0, -90, 0});
    // The forward axis was +X, and a turn of -90 degrees about Y brings it back to +Z.
    EXPECT_VEC_NEAR(t.forward(), Vector3(0, 0, 1));
}

}  // namespace
