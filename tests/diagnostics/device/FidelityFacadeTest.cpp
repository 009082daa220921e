/*
 * Follows a device's hardware figures from SystemInfo through DeviceAnalyser's scores to what
 * FidelityFacade does with them: quality level, frame rate and camera far clip. The facade's job
 * runs in OnStartInitialising, but the first read of _pIsLowFidelity also scores the device, so a
 * test must set the device figures before either. QualitySettings records its changes, which lets
 * the tests tell a level that was never touched from one that was set again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "diagnostics/device/DeviceAnalyser.h"
#include "diagnostics/device/FidelityFacade.h"
#include "platform/device/Application.h"
#include "platform/device/QualitySettings.h"
#include "platform/device/SystemInfo.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/EngineHarness.h"

using namespace platform;

namespace {

// The shipped project's levels: "Low", "Medium", "High", starting at "High".
constexpr int kLow = 0;
constexpr int kHigh = 2;

// Starts from the current facts and replaces three of them, so the rest of the device description
// stays as it was.
void SetDevice(int processors, int memoryMB, int graphicsMemoryMB) {
    SystemFacts facts = SystemInfo::facts();
    facts.processorCount = processors;
    facts.systemMemoryMB = memoryMB;
    facts.graphicsMemoryMB = graphicsMemoryMB;
    SystemInfo::SetFacts(facts);
}

void SetWeakDevice() {
    SetDevice(4, 1024, 256);  // scores 390
}

// The fields are set through the initialiser passed to AddComponent, not after it returns.
// Destruction is allowed because several tests destroy one facade and make another under the same
// harness. The default init is an empty function, which would throw if called, hence the test
// before the call.
Ref<FidelityFacade> MakeFacade(const std::function<void(FidelityFacade&)>& init = {}) {
    return SceneObject::Create("Fidelity")->AddComponent<FidelityFacade>([&](FidelityFacade& f) {
        f._allowBeingDestroyed = true;
        if (init)
            init(f);
    });
}

TEST(FidelityFacade, ScoresTheDeviceAgainstTheBenchmarkTable) {
    struct Row {
        int processors, memory, graphicsMemory;
        float processorScore, ramScore, graphicsRamScore, overall;
        int deviceScore;
        bool low;
    };
    // The overall score is the mean of the three and the device score its whole part: (500 +
    // 337.33 + 333.33) / 3 = 390.22 gives 390. Beyond the ends of the table scores stay in
    // proportion: 256 MB of memory gives 250 * 256 / 500 = 128, and 4096 MB gives 1000 * 4096 /
    // 3000 = 1365.33. The limit for low fidelity lies between 390 and 833.
    const Row rows[] = {
        {8, 4096, 2048, 1000.0f, 1365.33f, 2000.0f, 1455.11f, 1455, false},
        {4, 1024, 256, 500.0f, 337.33f, 333.33f, 390.22f, 390, true},
        {6, 3000, 768, 750.0f, 1000.0f, 750.0f, 833.33f, 833, false},
        {2, 500, 128, 250.0f, 250.0f, 250.0f, 250.0f, 250, true},
        {1, 256, 64, 125.0f, 128.0f, 125.0f, 126.0f, 126, true},
    };
    kelmo::test::EngineHarness h;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.processors) + " processors, " + std::to_string(row.memory) + " MB, " +
                     std::to_string(row.graphicsMemory) + " MB");
        SetDevice(row.processors, row.memory, row.graphicsMemory);
        DeviceAnalyser analyser;
        analyser.CalculateScores();
        EXPECT_NEAR(analyser._pProcessorScore(), row.processorScore, 0.01f);
        EXPECT_NEAR(analyser._pRAMScore(), row.ramScore, 0.01f);
        EXPECT_NEAR(analyser._pGraphicsRAMScore(), row.graphicsRamScore, 0.01f);
        EXPECT_NEAR(analyser._pOverallScore(), row.overall, 0.01f);

        auto facade = MakeFacade();
        // The facade does its own scoring, so this checks that it agrees with the analyser above
        // on the same facts.
        facade->OnStartInitialising();
        EXPECT_EQ(facade->_pDeviceScore(), row.deviceScore);
        EXPECT_EQ(facade->_pIsLowFidelity(), row.low);
        // The facade is also reached as a singleton and keeps its score, so it must be gone before
        // the next row makes another.
        h.engine().DestroyNow(Ref<Object>(&facade->sceneObject()));
    }
}

TEST(DeviceAnalyser, AnEmptyTableLeavesTheScoresAsTheyWere) {
    DeviceAnalyser analyser;
    analyser.CalculateScores(DeviceAnalyser::ANDROID_BENCHMARKS, 2, 500, 128);
    // These figures would score far above 250 with a real table; the old values surviving shows
    // that the call neither recalculates nor resets them.
    analyser.CalculateScores({}, 8, 4096, 2048);
    EXPECT_FLOAT_EQ(analyser._pOverallScore(), 250.0f);
    EXPECT_FLOAT_EQ(analyser._pProcessorScore(), 250.0f);
}

// The job switches a weak device to the designer's level and always sets the frame rate; it
// finishes within its start.
TEST(FidelityFacade, TheJobSwitchesAWeakDeviceToTheLowLevelAndSetsTheFrameRate) {
    kelmo::test::EngineHarness h;
    SetWeakDevice();
    auto facade = MakeFacade([](FidelityFacade& f) {
        f._lowFidelityQuality = "Low";
        f._targetFrameRate = 45;
    });
    facade->OnStartInitialising();
    // One update is enough, since the work was already done in the start call.
    EXPECT_EQ(facade->OnUpdateInitialising(), InitialisationState::FINISHED);
    EXPECT_EQ(QualitySettings::level(), kLow);
    // The second member tells whether expensive changes were applied; it is false here because
    // _isApplyFullLoFiQualitySettings was left unset.
    EXPECT_EQ(QualitySettings::changes(), (std::vector<QualityChange>{{kLow, false}}));
    EXPECT_EQ(Application::targetFrameRate(), 45);
    EXPECT_EQ(h.log().Count(LogType::Warning), 0u) << h.log().Dump();
}

TEST(FidelityFacade, AStrongDeviceKeepsItsLevelAndGetsTheFrameRate) {
    kelmo::test::EngineHarness h;
    auto facade = MakeFacade([](FidelityFacade& f) { f._lowFidelityQuality = "Low"; });
    facade->OnStartInitialising();
    EXPECT_FALSE(facade->_pIsLowFidelity());
    EXPECT_EQ(QualitySettings::level(), kHigh);
    // The level alone could not show this, as setting "High" again would leave it equal; the empty
    // record proves that no change was made.
    EXPECT_TRUE(QualitySettings::changes().empty());
    EXPECT_EQ(Application::targetFrameRate(), FidelityFacade::TARGET_FRAME_RATE_DEFAULT);
}

TEST(FidelityFacade, ForcedLowWithoutALevelNameLeavesTheQualityAlone) {
    kelmo::test::EngineHarness h;
    auto facade = MakeFacade([](FidelityFacade& f) {
        f._isForceLowFidelity = true;
        f._targetFrameRate = 30;
    });
    facade->OnStartInitialising();
    EXPECT_TRUE(facade->_pIsLowFidelity());
    // Forcing does not alter the score. The harness's default device still gets 1455, which would
    // not count as low by itself.
    EXPECT_EQ(facade->_pDeviceScore(), 1455);
    EXPECT_EQ(QualitySettings::level(), kHigh);
    EXPECT_TRUE(QualitySettings::changes().empty());
    EXPECT_EQ(Application::targetFrameRate(), 30);
    // An unset level name is a valid setup and stays silent, unlike a name that matches no level.
    EXPECT_EQ(h.log().Count(LogType::Error), 0u) << h.log().Dump();
}

TEST(FidelityFacade, AnUnknownLevelNameIsAnErrorAndTheFrameRateIsStillSet) {
    kelmo::test::EngineHarness h;
    SetWeakDevice();
    auto facade = MakeFacade([](FidelityFacade& f) {
        f._lowFidelityQuality = "low";  // names match exactly
        f._targetFrameRate = 30;
    });
    facade->OnStartInitialising();
    EXPECT_TRUE(h.log().Contains(LogType::Error, "[FidelityFacade] Failed to find quality settings: low"))
        << h.log().Dump();
    EXPECT_EQ(QualitySettings::level(), kHigh);
    EXPECT_TRUE(QualitySettings::changes().empty());
    // The failed look-up does not end the job early.
    EXPECT_EQ(Application::targetFrameRate(), 30);
}

TEST(FidelityFacade, ExpensiveChangesAreWarnedAboutAndTheLevelInUseIsLeftAlone) {
    kelmo::test::EngineHarness h;
    SetWeakDevice();
    auto facade = MakeFacade([](FidelityFacade& f) {
        f._lowFidelityQuality = "Low";
        f._isApplyFullLoFiQualitySettings = true;
    });
    facade->OnStartInitialising();
    EXPECT_TRUE(h.log().Contains(LogType::Warning,
                                 "[FidelityFacade] Changing quality to 'Low', including expensive changes"))
        << h.log().Dump();
    EXPECT_EQ(QualitySettings::changes(), (std::vector<QualityChange>{{kLow, true}}));

    // Already at that level: nothing to change and nothing to warn about.
    h.log().Clear();
    facade->OnStartInitialising();
    EXPECT_EQ(h.log().Count(LogType::Warning), 0u) << h.log().Dump();
    // Still only the entry from the first start.
    EXPECT_EQ(QualitySettings::changes().size(), 1u);
}

// The device is scored on the first read, so the answer before the job is the device's own.
TEST(FidelityFacade, AReadBeforeTheJobScoresTheDevice) {
    kelmo::test::EngineHarness h;
    auto strong = MakeFacade();
    // Minus one means not scored yet. Reading the score does not trigger the scoring, whereas
    // reading _pIsLowFidelity on the next line does, so the order of these three checks matters.
    EXPECT_EQ(strong->_pDeviceScore(), -1);
    EXPECT_FALSE(strong->_pIsLowFidelity());
    EXPECT_EQ(strong->_pDeviceScore(), 1455);
    // Only the job touches the frame rate and the quality.
    EXPECT_EQ(Application::targetFrameRate(), Application::kPlatformDefaultFrameRate);
    h.engine().DestroyNow(Ref<Object>(&strong->sceneObject()));

    SetWeakDevice();
    auto weak = MakeFacade([](FidelityFacade& f) { f._lowFidelityQuality = "Low"; });
    EXPECT_TRUE(weak->_pIsLowFidelity());
    // Judging the device as weak does not switch the level; that waits for the job below.
    EXPECT_EQ(QualitySettings::level(), kHigh);
    weak->OnStartInitialising();
    EXPECT_EQ(QualitySettings::level(), kLow);
}

TEST(FidelityFacade, AFacadeMadeOnDemandJudgesTheDevice) {
    kelmo::test::EngineHarness h;
    // No facade was placed, so asking for the instance has to create one, with default fields and
    // the harness's strong default device.
    auto facade = VeskaMonoSingleton<FidelityFacade>::_pInstance();
    ASSERT_TRUE(facade);
    EXPECT_FALSE(facade->_pIsLowFidelity());
}

TEST(FidelityFacade, CamerasGetTheShortFarClipOnlyAtLowFidelity) {
    struct Case {
        const char* what;
        bool weak;
        float farClip;
        float expected;
    };
    // A camera left alone keeps its far clip of 1000. The short one applies only when the device
    // is weak and the configured value is above zero.
    const Case cases[] = {
        {"low fidelity", true, 150.0f, 150.0f},
        {"strong device", false, 150.0f, 1000.0f},
        {"no far clip set", true, 0.0f, 1000.0f},
        {"negative far clip", true, -5.0f, 1000.0f},
    };
    kelmo::test::EngineHarness h;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetDevice(c.weak ? 1 : 8, c.weak ? 256 : 4096, c.weak ? 64 : 2048);
        auto facade = MakeFacade([&](FidelityFacade& f) { f._lowFidelityCameraFarClip = c.farClip; });
        auto camera = SceneObject::Create("Camera")->AddComponent<Camera>();
        // The job has not run for this facade, so the device is judged during this call.
        facade->ApplyCameraSettings(camera);
        EXPECT_FLOAT_EQ(camera->farClipPlane(), c.expected);
        facade->ApplyCameraSettings(Ref<Camera>());  // no camera: nothing
        h.engine().DestroyNow(Ref<Object>(&facade->sceneObject()));
    }
}

}  // namespace
