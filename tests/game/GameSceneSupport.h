#pragma once
// Starting the shipped game in a test: the boot scene's start-up, then the game scene beside it.

#include <gtest/gtest.h>

#include "game/world/GameManager.h"
#include "platform/scene/Scene.h"
#include "runtime/lifecycle/LoadHooks.h"
#include "runtime/startup/InitialisationFacade.h"
#include "tests/support/EngineHarness.h"

namespace kelmo::test {

/// Boots the shipped content, waits for the start-up jobs and then loads the game scene beside
/// the boot scene, as the boot scene's scene loader does.
inline void StartGameScene(EngineHarness& h) {
    VeskaEngine::RegisterLoadHooks(h.engine());
    h.engine().Boot();
    platform::Scenes::LoadScene("Boot");
    auto startUpFinished = [] {
        using Facade = VeskaMonoSingleton<InitialisationFacade>;
        return Facade::_pExists() && Facade::_pInstance()->_pHasFinished();
    };
    h.Step(2);
    for (int frame = 0; frame < 120 && !startUpFinished(); ++frame)
        h.Step();
    ASSERT_TRUE(startUpFinished()) << h.log().Dump();
    // Once the boot scene's loader loads the game scene, it is there already.
    if (!GameManager::_pExists()) {
        platform::Scenes::LoadScene("Game", platform::SceneLoadMode::Additive);
        h.Step();
    }
    ASSERT_TRUE(GameManager::_pIsInitialised()) << h.log().Dump();
}

}  // namespace kelmo::test
