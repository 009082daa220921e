#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostics/device/FidelityFacade.h"
#include "platform/device/Application.h"
#include "platform/device/QualitySettings.h"
#include "platform/device/SystemInfo.h"
#include "platform/scene/Scene.h"
#include "runtime/startup/InitialisationFacade.h"
#include "tests/support/EngineHarness.h"

using namespace platform;
using testing::ElementsAre;

namespace {

// The shipped boot scene: its start-up jobs run in number order, the last loading the game scene
// additively, whose screen jobs join the queue; the finished event comes once they are done too.
TEST(BootScene, StartUpJobsFinishInNumberOrderAndTheFinishedEventComes) {
    kelmo::test::EngineHarness h;  // over the shipped assets
    Scenes::LoadScene(0);
    h.Step();
    ASSERT_TRUE(VeskaMonoSingleton<InitialisationFacade>::_pExists());
    auto facade = VeskaMonoSingleton<InitialisationFacade>::_pInstance();
    std::vector<std::string> finished;
    facade->_pJobManager()->_pOnJobFinished().Subscribe(Delegate<void(JobManager::IJob*)>::Keyed(
        1, [&](JobManager::IJob* job) { finished.push_back(job->_pName()); }));
    int finishedEvents = 0;
    facade->_pOnFinished().Subscribe(Delegate<void()>::Keyed(2, [&] { ++finishedEvents; }));
    for (int i = 0; i < 30 && !facade->_pHasFinished(); ++i)
        h.Step();
    EXPECT_THAT(finished, ElementsAre("1 Boot parameters", "2.9 Boot parameters", "2.10 Boot parameters",
                                      "3 Sound Facade", "4 Object Pool", "4 Inventory", "4 Currency",
                                      "4 Fidelity", "4 Screen Loader", "5 Screen Flow Init", "9 Game Scene",
                                      "Game Screens", "Game Screen Flow Init"));
    EXPECT_NE(Scenes::GetSceneByName("Game"), nullptr);
    EXPECT_NE(Scenes::GetSceneByName("Boot"), nullptr);
    EXPECT_EQ(finishedEvents, 1);
    EXPECT_TRUE(facade->_pHasFinished());
    EXPECT_EQ(h.log().Count(LogType::Error), 0u) << h.log().Dump();
}

// The fidelity job judges the fixed headless phone as strong: the quality stays at the
// project's default and the designer's frame rate is set.
TEST(BootScene, TheFidelityJobKeepsTheQualityOfAStrongDeviceAndSetsTheFrameRate) {
    kelmo::test::EngineHarness h;
    Scenes::LoadScene(0);
    h.Step(4);
    ASSERT_TRUE(VeskaMonoSingleton<FidelityFacade>::_pExists());
    auto fidelity = VeskaMonoSingleton<FidelityFacade>::_pInstance();
    EXPECT_EQ(fidelity->_pDeviceScore(), 1455);
    EXPECT_FALSE(fidelity->_pIsLowFidelity());
    EXPECT_EQ(QualitySettings::levelName(), "High");
    EXPECT_EQ(Application::targetFrameRate(), 60);
}

// On a weak phone the same scene switches to its low-fidelity level.
TEST(BootScene, TheFidelityJobSwitchesAWeakDeviceToTheLowLevel) {
    kelmo::test::EngineHarness h;
    SystemFacts weak = SystemInfo::facts();
    weak.processorCount = 2;
    weak.systemMemoryMB = 1024;
    weak.graphicsMemoryMB = 256;
    SystemInfo::SetFacts(weak);
    Scenes::LoadScene(0);
    h.Step(4);
    EXPECT_TRUE(VeskaMonoSingleton<FidelityFacade>::_pInstance()->_pIsLowFidelity());
    EXPECT_EQ(QualitySettings::levelName(), "Low");
    EXPECT_EQ(h.log().Count(LogType::Error), 0u) << h.log().Dump();
}

}  // namespace
