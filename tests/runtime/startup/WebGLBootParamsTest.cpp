/*
 * Checks that a boot parameter job needs no manual queueing: adding the component is enough for
 * the facade to run it. One step must take it from waiting to finished, with the facade's finished
 * event raised once and nothing logged.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "runtime/startup/InitialisationFacade.h"
#include "runtime/startup/WebGLBootParams.h"
#include "tests/support/EngineHarness.h"

using namespace platform;

namespace {

TEST(WebGLBootParams, QueuesItselfSurvivesSceneLoadsAndFinishesInTheFrameItStarts) {
    kelmo::test::EngineHarness h;
    auto job = SceneObject::Create("Boot parameters")->AddComponent<WebGLBootParams>();
    auto facade = VeskaMonoSingleton<InitialisationFacade>::_pInstance();
    ASSERT_TRUE(facade);
    EXPECT_EQ(job->sceneObject().scene(), &Scenes::survivorScene());
    EXPECT_EQ(job->_pInitialisationState(), InitialisationState::WAITING_TO_START);
    EXPECT_FALSE(facade->_pHasFinished());
    int finished = 0;
    // Subscribed before the step because the event is raised during it. The delegate writes to the
    // local counter by reference.
    facade->_pOnFinished().Subscribe(Delegate<void()>::Keyed(1, [&] { ++finished; }));
    h.Step();
    EXPECT_EQ(job->_pInitialisationState(), InitialisationState::FINISHED);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(h.log().entries().size(), 0u) << h.log().Dump();
}

}  // namespace
