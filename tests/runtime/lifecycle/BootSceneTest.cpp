#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "runtime/startup/InitialisationFacade.h"
#include "tests/support/EngineHarness.h"

using namespace platform;
using testing::ElementsAre;

namespace {

// The shipped boot scene: its start-up jobs run in number order, the last loading the game scene
// additively, and the finished event comes.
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
                                      "3 Sound Facade", "9 Game Scene"));
    EXPECT_NE(Scenes::GetSceneByName("Game"), nullptr);
    EXPECT_NE(Scenes::GetSceneByName("Boot"), nullptr);
    EXPECT_EQ(finishedEvents, 1);
    EXPECT_TRUE(facade->_pHasFinished());
    EXPECT_EQ(h.log().Count(LogType::Error), 0u) << h.log().Dump();
}

}  // namespace
