/*
 * Checks a component that hands frame updates to an assignable callback. It moves its object to
 * the survivor scene, tolerates having no callback, and leaves out a callback whose owner is gone.
 */
#include <gtest/gtest.h>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "runtime/scheduling/UpdateForwarder.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/Recorder.h"

using namespace platform;

namespace {

TEST(UpdateForwarder, CallsItsCallbackEachFrameAndSurvivesSceneLoads) {
    kelmo::test::EngineHarness h;
    auto forwarder = SceneObject::Create("Download [file.txt]")->AddComponent<UpdateForwarder>();
    EXPECT_EQ(forwarder->sceneObject().scene(), &Scenes::survivorScene());
    h.Step(2);  // no callback: nothing happens

    int calls = 0;
    forwarder->OnUpdateFunction = Delegate<void()>::Keyed(1, [&] { ++calls; });
    h.Step(3);
    EXPECT_EQ(calls, 3);
}

TEST(UpdateForwarder, ACallbackWhoseOwnerDiedIsSkipped) {
    kelmo::test::EngineHarness h;
    auto forwarder = SceneObject::Create("Forwarder")->AddComponent<UpdateForwarder>();
    auto owner = SceneObject::Create("Owner")->AddComponent<kelmo::test::Recorder>();
    int calls = 0;
    // The last argument names the owner. The first frame brings calls to 1, and the two frames
    // after the owner's destruction must leave it there without logging an exception.
    forwarder->OnUpdateFunction = Delegate<void()>::Keyed(1, [&] { ++calls; }, Ref<Object>(owner));
    h.Step();
    DestroyNow(Ref<Object>(owner));
    h.Step(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(h.log().Count(LogType::Exception), 0u);
}

}  // namespace
