/*
 * Exercises copying of template trees, live scene objects, single components and data assets
 * through the Instantiate overloads. The fixture loads "Level" and steps one frame, then takes a
 * live object and the template it refers to from a Mover in that scene. Tests copy these, or
 * objects built on the spot, and check names, references, placement and the wake calls that
 * components record in the shared Calls() log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/content/Instantiate.h"
#include "platform/content/Resources.h"
#include "platform/scene/Scene.h"
#include "tests/platform/content/ContentTypes.h"
#include "tests/support/EngineHarness.h"

using namespace platform;
using kelmo::test::Calls;
using kelmo::test::Label;
using kelmo::test::Mover;
using kelmo::test::TestSettings;
using testing::ElementsAre;

namespace {

class InstantiateTest : public testing::Test {
protected:
    // The load takes effect during Step, so the Mover can only be looked up after it. The second
    // clear drops what loading the scene recorded, leaving just the calls a test causes itself.
    void SetUp() override {
        Calls().clear();
        Scenes::LoadScene("Level");
        h.Step();
        Calls().clear();
        root = Scenes::FindFirstActive<Mover>()->sceneObject();
        crate = root->FindComponent<Mover>()->_prefab;
    }
    // Declared before the two references so that it is constructed first and destroyed last.
    kelmo::test::EngineHarness h{kelmo::test::EngineHarness::FixtureConfig()};
    Ref<SceneObject> root;
    Ref<SceneObject> crate;
};

TEST_F(InstantiateTest, TemplateCopyRemapsInternalReferencesAndKeepsExternalOnes) {
    Ref<SceneObject> copy = Instantiate(crate);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name(), "Crate(Clone)");
    EXPECT_FALSE(copy->isTemplate());
    EXPECT_EQ(copy->transform().GetChild(0).sceneObject().name(), "Lid");
    auto mover = copy->FindComponent<Mover>();
    auto lid = copy->transform().GetChild(0).sceneObject().FindComponent<Label>();
    EXPECT_FLOAT_EQ(mover->_speed, 7.0f);
    EXPECT_EQ(mover->_target, Ref<Transform>(copy->transform().GetChild(0)));  // into the copy
    EXPECT_EQ(lid->_owner, mover);
    EXPECT_EQ(mover->_settings, crate->FindComponent<Mover>()->_settings);  // outside: kept
    EXPECT_TRUE(copy->transform().localScale() == Vector3(2, 2, 2));
    // The copied root wakes before its child, and each exactly once.
    EXPECT_THAT(Calls(), ElementsAre("Crate(Clone):wake", "Lid:label-wake"));
    // The template itself is untouched.
    EXPECT_EQ(crate->FindComponent<Mover>()->_target, Ref<Transform>(crate->transform().GetChild(0)));
    EXPECT_FALSE(crate->FindComponent<Mover>()->hasWoken());
}

TEST_F(InstantiateTest, PlacementIsAppliedBeforeTheFirstWake) {
    Transform& parent = root->transform();  // at (1,2,3), turned 90 degrees about Y
    // The placement is in world space even with a parent: the copy ends up turned 45 degrees,
    // where a local reading would give 90 + 45 = 135.
    Ref<SceneObject> copy = Instantiate(crate, Vector3(10, 0, 0), Quaternion::Euler(0, 45, 0), &parent);
    auto mover = copy->FindComponent<Mover>();
    EXPECT_TRUE(mover->positionAtWake == Vector3(10, 0, 0));
    EXPECT_TRUE(copy->transform().position() == Vector3(10, 0, 0));
    EXPECT_TRUE(copy->transform().rotation() == Quaternion::Euler(0, 45, 0));
    EXPECT_EQ(copy->transform().parent(), &parent);

    // Without a placement the template's local one applies; it is zero here, so the copy sits at
    // the parent's own (1,2,3).
    Ref<SceneObject> local = Instantiate(crate, &parent);
    EXPECT_TRUE(local->transform().localPosition() == Vector3(0, 0, 0));
    EXPECT_TRUE(local->transform().position() == Vector3(1, 2, 3));
}

TEST_F(InstantiateTest, LiveCopyTakesCurrentDesignerValuesButNotRunTimeState) {
    auto source = root->FindComponent<Mover>();
    source->_speed = 9.0f;
    source->runtimeCounter = 5;
    root->SetHideFlags(4);
    Ref<SceneObject> copy = Instantiate(root);
    auto mover = copy->FindComponent<Mover>();
    EXPECT_FLOAT_EQ(mover->_speed, 9.0f);
    // The counter was 5 on the source; unlike _speed it is run-time state, so the copy begins at
    // 0.
    EXPECT_EQ(mover->runtimeCounter, 0);
    // Looked up inside the copy, because a reference into the copied tree must lead to the copied
    // child and not to the source's.
    EXPECT_EQ(mover->_buddy, copy->transform().Find("Child")->sceneObject().FindComponent<Mover>());
    EXPECT_FALSE(copy->transform().Find("Sleeping")->sceneObject().activeSelf());
    EXPECT_FALSE(copy->FindComponent<Label>()->enabled());
    EXPECT_EQ(copy->tag(), "Main");
    EXPECT_EQ(copy->layer(), 8);
    EXPECT_EQ(copy->hideFlags(), 4);
}

TEST_F(InstantiateTest, InstantiatingAComponentCopiesItsTreeAndReturnsTheCopy) {
    auto templateMover = crate->FindComponent<Mover>();
    Ref<Mover> copy = Instantiate(templateMover);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, templateMover);
    EXPECT_EQ(copy->sceneObject().name(), "Crate(Clone)");
    EXPECT_TRUE(copy->hasWoken());

    Ref<Label> lid = crate->transform().GetChild(0).sceneObject().FindComponent<Label>();
    Ref<Label> lidCopy = Instantiate(lid);
    EXPECT_EQ(lidCopy->sceneObject().name(), "Lid(Clone)");
    EXPECT_EQ(lidCopy->_owner, templateMover);  // outside the copied subtree: kept
}

TEST_F(InstantiateTest, AbsentSourcesThrowAndDataAssetsCopy) {
    EXPECT_THROW(Instantiate(Ref<SceneObject>()), ArgumentNullError);
    Ref<TestSettings> settings = root->FindComponent<Mover>()->_settings;
    Ref<TestSettings> copy = Instantiate(settings);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, settings);
    EXPECT_EQ(copy->name(), "Settings(Clone)");
    EXPECT_EQ(copy->_lives, 3);
    EXPECT_EQ(copy->_weights, settings->_weights);
    // The source has been enabled once already, so a counter carried over with the data would read
    // 2.
    EXPECT_EQ(copy->enables, 1);
    Destroy(copy);
    h.Step();
    // The Ref is still held, but tests false once its object is destroyed.
    EXPECT_FALSE(copy);
    EXPECT_EQ(settings->destroys, 0);
}

TEST_F(InstantiateTest, KeepingTheWorldPlacementUnderAParentKeepsTheWorldScaleAsReparentingDoes) {
    Ref<SceneObject> parent = SceneObject::Create("Parent");
    parent->transform().SetLocalScale(Vector3(2, 4, 0.5f));
    parent->transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    Ref<SceneObject> source = SceneObject::Create("Source");
    source->transform().SetLocalPosition(Vector3(1, 2, 3));
    source->transform().SetLocalScale(Vector3(3, 3, 3));

    // Passing true keeps the world placement. Along Y, which the parent's turn leaves alone, a
    // world scale of 3 under a parent scale of 4 needs a local scale of 0.75. The quarter turn
    // lays the source's X along the parent's Z, so the uneven parent scale exposes any mix-up of
    // axes.
    Ref<SceneObject> copy = Instantiate(source, &parent->transform(), true);
    Ref<SceneObject> moved = Instantiate(source);
    moved->transform().SetParent(&parent->transform(), true);
    for (const Ref<SceneObject>& o : {copy, moved}) {
        EXPECT_TRUE(o->transform().position() == Vector3(1, 2, 3)) << o->name();
        EXPECT_TRUE(o->transform().worldScale() == Vector3(3, 3, 3)) << o->name();
    }
    EXPECT_TRUE(copy->transform().localScale() == moved->transform().localScale());
}

}  // namespace
