/*
 * Follows a component singleton through its whole life: found in the scenes, copied from a
 * template or created from nothing, then initialised, challenged by a second component, and
 * destroyed. Access and wake can happen in either order, and both paths must lead to one instance
 * initialised once. Whether destruction is final depends on `_allowBeingDestroyed`. The counters
 * read here are static per type, so they add up across instances within a case.
 */
#include <gtest/gtest.h>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/runtime/lifecycle/LifecyclePackage.h"
#include "tests/runtime/startup/SingletonTypes.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/Recorder.h"

using namespace platform;
using kelmo::test::ConflictSingleton;
using kelmo::test::LifecyclePackage;
using kelmo::test::PlainSingleton;
using kelmo::test::Recorder;
using kelmo::test::TemplatedSingleton;

namespace {

// An inactive parent whose first child accesses the singleton from its wake, before the second
// child (which carries the singleton) has woken; activating the parent wakes both in order.
Ref<PlainSingleton> AccessBeforeTheFoundComponentWakes(bool autoInitialise, Ref<PlainSingleton>& seenByAccess) {
    // The parent is inactive before any component is added, which holds back their wakes until
    // both children are complete.
    auto parent = SceneObject::Create("Parent");
    parent->SetActive(false);
    auto asker = SceneObject::Create("Asker", Ref<Transform>(parent->transform()));
    asker->AddComponent<Recorder>([&](Recorder& r) {
        // Writes through the caller's reference, so the variable passed in must still exist when
        // the parent is activated.
        r.onWake = [&](Recorder&) { seenByAccess = PlainSingleton::_pInstance(); };
    });
    // Created after the asker, so it is the later sibling and wakes second.
    auto holder = SceneObject::Create("Holder", Ref<Transform>(parent->transform()));
    auto singleton =
        holder->AddComponent<PlainSingleton>([&](PlainSingleton& s) { s._isAutoInitialise = autoInitialise; });
    parent->SetActive(true);
    return singleton;
}

TEST(VeskaMonoSingleton, TypeNamesOfTheBaseAndTheSingletonType) {
    EXPECT_EQ(TypeName<VeskaMonoSingleton<PlainSingleton>>(), "VeskaEngine.VeskaMonoSingleton");
    EXPECT_EQ(TypeName<PlainSingleton>(), "Tests.PlainSingleton");
    EXPECT_EQ(SimpleTypeName<PlainSingleton>(), "PlainSingleton");
    EXPECT_TRUE(PlainSingleton::StaticType().IsA(VeskaMonoSingleton<PlainSingleton>::StaticType()));
}

TEST(VeskaMonoSingleton, AccessWithNothingAroundCreatesOneObjectNamedAfterTheTypeInitialisedOnce) {
    kelmo::test::EngineHarness h(LifecyclePackage());
    EXPECT_FALSE(PlainSingleton::_pExists());

    auto instance = PlainSingleton::_pInstance();
    ASSERT_TRUE(instance);
    // The created object takes the full registered name, not the simple one, "PlainSingleton".
    EXPECT_EQ(instance->sceneObject().name(), "Tests.PlainSingleton");
    EXPECT_EQ(instance->sceneObject().componentCount(), 2u);  // the transform and the singleton
    EXPECT_EQ(instance->wakes, 1);
    EXPECT_EQ(PlainSingleton::initialisations, 1);
    EXPECT_TRUE(PlainSingleton::_pIsInitialised());
    EXPECT_EQ(instance->sceneObject().scene(), &Scenes::survivorScene());

    EXPECT_EQ(PlainSingleton::_pInstance(), instance);
    h.Step(2);
    EXPECT_EQ(PlainSingleton::_pInstance(), instance);
    EXPECT_EQ(PlainSingleton::initialisations, 1);
    EXPECT_EQ(Scenes::FindAll<PlainSingleton>().size(), 1u);
}

TEST(VeskaMonoSingleton, AnActiveComponentInTheScenesIsFoundAndInitialisedByItsOwnWake) {
    kelmo::test::EngineHarness h(LifecyclePackage());
    // The component wakes while it is being added, so it is already initialised before anything
    // asks for the instance. With `_surviveSceneLoads` off, it also stays out of the survivor
    // scene.
    auto placed = SceneObject::Create("Placed")->AddComponent<PlainSingleton>(
        [](PlainSingleton& s) { s._surviveSceneLoads = false; });
    EXPECT_TRUE(PlainSingleton::_pIsInitialised());
    EXPECT_EQ(PlainSingleton::_pInstance(), placed);
    EXPECT_EQ(PlainSingleton::initialisations, 1);
    EXPECT_NE(placed->sceneObject().scene(), &Scenes::survivorScene());
}

TEST(VeskaMonoSingleton, AccessBeforeTheFoundComponentWakesInitialisesItOnceAndItsWakeKeepsIt) {
    kelmo::test::EngineHarness h(LifecyclePackage());
    Ref<PlainSingleton> seen;
    // The asker's access registers and initialises the component first. When its own wake follows,
    // it must recognise itself as the instance: no second initialisation, and no destruction as a
    // duplicate.
    auto singleton = AccessBeforeTheFoundComponentWakes(true, seen);
    h.Step();
    EXPECT_EQ(seen, singleton);
    EXPECT_TRUE(singleton);  // not destroyed as a duplicate of itself
    EXPECT_EQ(singleton->wakes, 1);
    EXPECT_EQ(PlainSingleton::initialisations, 1);
    EXPECT_TRUE(PlainSingleton::_pIsInitialised());
}

TEST(VeskaMonoSingleton, WithAutoInitialiseOffTheFirstAccessThatLooksLogsOnce) {
    kelmo::test::EngineHarness h(LifecyclePackage());
    Ref<PlainSingleton> seen;
    auto singleton = AccessBeforeTheFoundComponentWakes(false, seen);
    const char* message = "Tests.PlainSingleton was not initialised before it's instance was accessed!";
    EXPECT_TRUE(h.log().Contains(LogType::Error, message)) << h.log().Dump();
    // The access from the asker's wake already logged the error. This one returns the same
    // instance silently, which keeps the count at 1.
    EXPECT_EQ(PlainSingleton::_pInstance(), singleton);
    EXPECT_EQ(h.log().Count(LogType::Error), 1u);
    EXPECT_TRUE(PlainSingleton::_pExists());
    // Existing and being initialised are separate states: with auto-initialise off, neither the
    // access nor the component's own wake initialises it.
    EXPECT_FALSE(PlainSingleton::_pIsInitialised());
    EXPECT_EQ(PlainSingleton::initialisations, 0);
}

TEST(VeskaMonoSingleton, WithoutAnActiveComponentTheTemplateResourceIsCopied) {
    kelmo::test::EngineHarness h(LifecyclePackage());
    auto instance = TemplatedSingleton::_pInstance();
    ASSERT_TRUE(instance);
    // The copy is named after the template's object plus "(Clone)", not after the type or the
    // resource.
    EXPECT_EQ(instance->sceneObject().name(), "Templated(Clone)");
    EXPECT_EQ(instance->_label, "from template");
    EXPECT_FALSE(instance->sceneObject().isTemplate());
    EXPECT_EQ(TemplatedSingleton::initialisations, 1);
    EXPECT_EQ(TemplatedSingleton::_pInstance(), instance);
    EXPECT_EQ(Scenes::FindAll<TemplatedSingleton>().size(), 1u);
}

// Static state per type lives for the process, so each outcome of the hook is a case of its own.
void ExpectConflictOutcome(bool letStay) {
    kelmo::test::EngineHarness h(LifecyclePackage());
    ConflictSingleton::letNewcomerStay = letStay;
    auto first = ConflictSingleton::_pInstance();
    auto secondObject = SceneObject::Create("Second");
    auto second = secondObject->AddComponent<ConflictSingleton>();
    // The hook runs on the existing instance with the newcomer as its argument, and it has already
    // run by the time AddComponent returns.
    EXPECT_EQ(first->seenNewcomer, second);
    h.Step();
    // A refusal costs the newcomer its whole scene object, not only the component. The check comes
    // after a step, so it does not require the destruction to be immediate.
    EXPECT_EQ(static_cast<bool>(secondObject), letStay);
    EXPECT_EQ(ConflictSingleton::_pInstance(), first);
    EXPECT_TRUE(ConflictSingleton::_pIsInitialised());
    if (!letStay) return;

    // Destroying a duplicate that stayed leaves the instance and the flags alone.
    DestroyNow(Ref<Object>(secondObject));
    EXPECT_EQ(ConflictSingleton::_pInstance(), first);
    EXPECT_TRUE(ConflictSingleton::_pIsInitialised());
    EXPECT_EQ(Scenes::FindAll<ConflictSingleton>().size(), 1u);
}

TEST(VeskaMonoSingleton, ASecondComponentIsDestroyedWithItsObjectWhenTheConflictHookRefuses) {
    ExpectConflictOutcome(false);
}

TEST(VeskaMonoSingleton, ASecondComponentStaysWhenTheConflictHookLetsItAndItsDestroyChangesNothing) {
    ExpectConflictOutcome(true);
}

TEST(VeskaMonoSingleton, FinalDestroyLeavesNothingToFindOrCreate) {
    kelmo::test::EngineHarness h(LifecyclePackage());
    auto instance = PlainSingleton::_pInstance();
    // `_allowBeingDestroyed` is left at its default here, which makes this destruction final for
    // the type.
    DestroyNow(Ref<Object>(Ref<SceneObject>(&instance->sceneObject())));
    EXPECT_FALSE(PlainSingleton::_pExists());
    EXPECT_FALSE(PlainSingleton::_pIsInitialised());
    // Access after the final destruction returns an unset Ref instead of creating a replacement.
    EXPECT_FALSE(PlainSingleton::_pInstance().IsSet());
    EXPECT_TRUE(Scenes::FindAll<PlainSingleton>(true).empty());

    // A component of the type that wakes afterwards does not become the instance.
    auto lateObject = SceneObject::Create("Late");
    lateObject->AddComponent<PlainSingleton>();
    EXPECT_TRUE(h.log().Contains(LogType::Warning, "Tests.PlainSingleton woke after its singleton instance was "
                                                   "finally destroyed"))
        << h.log().Dump();
    h.Step();
    // The late component is removed together with its object, and the initialisation count stays
    // at 1 from the original instance.
    EXPECT_FALSE(lateObject);
    EXPECT_FALSE(PlainSingleton::_pInstance().IsSet());
    EXPECT_EQ(PlainSingleton::initialisations, 1);
}

TEST(VeskaMonoSingleton, DestroyAllowedReturnsToEmptySoTheNextAccessMakesAFreshInstance) {
    kelmo::test::EngineHarness h(LifecyclePackage());
    // Setting the flag in the callback is the only difference from a final destruction: the type
    // goes back to its empty state and may be created again.
    auto first = SceneObject::Create("First")->AddComponent<PlainSingleton>(
        [](PlainSingleton& s) { s._allowBeingDestroyed = true; });
    DestroyNow(Ref<Object>(Ref<SceneObject>(&first->sceneObject())));
    EXPECT_FALSE(PlainSingleton::_pExists());

    auto fresh = PlainSingleton::_pInstance();
    ASSERT_TRUE(fresh);
    // `first` still holds its old identity although its object is dead, so this comparison proves
    // that a new object was made.
    EXPECT_FALSE(fresh == first);
    EXPECT_EQ(fresh->sceneObject().name(), "Tests.PlainSingleton");
    // The static count covers both lives: one initialisation for `first` and one for `fresh`.
    EXPECT_EQ(PlainSingleton::initialisations, 2);
    EXPECT_TRUE(PlainSingleton::_pIsInitialised());
}

}  // namespace
