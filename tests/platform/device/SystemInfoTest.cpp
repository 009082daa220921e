/*
 * Checks the device facts, quality levels and frame rate that game code reads through static
 * calls. Each test that touches engine state builds an EngineHarness first, since that starts the
 * engine the static calls answer for. The quality tests also write or omit a project.json in a
 * temporary package folder, and must do so before the harness starts, because the starting level
 * comes from there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/Application.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/QualitySettings.h"
#include "platform/device/SystemInfo.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TempFolder.h"

using namespace platform;

namespace {

// Headless every run describes the same phone, so what is scored from it repeats everywhere.
TEST(SystemInfo, DescribesOneFixedPhoneThatATestCanChange) {
    kelmo::test::EngineHarness h;
    const SystemFacts& facts = SystemInfo::facts();
    EXPECT_EQ(facts.deviceKind, DeviceKind::Handheld);
    EXPECT_EQ(facts.processorCount, 8);
    EXPECT_EQ(facts.systemMemoryMB, 4096);
    EXPECT_EQ(facts.graphicsMemoryMB, 2048);
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier().size(), 32u);
    EXPECT_EQ(SystemInfo::operatingSystem(), DeviceInfo::kDefaultOperatingSystem);

    // A copy is edited and handed back whole, so the fields left alone, such as the 4096 MB of
    // memory, keep their values.
    SystemFacts weak = facts;
    weak.processorCount = 2;
    weak.deviceUniqueIdentifier.clear();
    SystemInfo::SetFacts(weak);
    EXPECT_EQ(SystemInfo::facts().processorCount, 2);
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), "");
    EXPECT_EQ(SystemInfo::facts().systemMemoryMB, 4096);
}

TEST(SystemInfo, KindsHaveNames) {
    EXPECT_EQ(NameOf(DeviceKind::Handheld), "Handheld");
    EXPECT_EQ(NameOf(DeviceKind::Unknown), "Unknown");
    EXPECT_EQ(NameOf(GraphicsInterface::Headless), "Headless");
    EXPECT_EQ(NameOf(GraphicsInterface::Vulkan), "Vulkan");
    EXPECT_EQ(NameOf(TextureSupport::Restricted), "Restricted");
    // A value outside the enum still gets a name, the same fallback "None", rather than failing.
    EXPECT_EQ(NameOf(static_cast<TextureSupport>(99)), "None");
}

// The engine starts at the project's default level; every change is recorded, and an index
// outside the list is an error that changes nothing.
TEST(QualitySettings, StartsAtTheProjectDefaultAndRecordsEveryChange) {
    kelmo::test::TempFolder package("kelmo-quality-");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the engine reads it.
    std::ofstream(std::filesystem::path(package.path()) / "project.json")
        << R"({"quality": {"levels": ["Low", "Medium", "High"], "default": "High"}})";
    EngineConfig config = kelmo::test::EngineHarness::DefaultConfig();
    config.appPackageDir = package.path();
    kelmo::test::EngineHarness h(config);

    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "Medium", "High"}));
    // Levels are numbered from 0 in list order, so the default "High" is 2. Starting there is not
    // recorded as a change.
    EXPECT_EQ(QualitySettings::level(), 2);
    EXPECT_EQ(QualitySettings::levelName(), "High");
    EXPECT_TRUE(QualitySettings::changes().empty());

    QualitySettings::SetLevel(0, false);
    QualitySettings::SetLevel(1);
    EXPECT_EQ(QualitySettings::levelName(), "Medium");
    // The call without a second argument is recorded with true, which is its default.
    EXPECT_EQ(QualitySettings::changes(), (std::vector<QualityChange>{{0, false}, {1, true}}));

    // The two nearest indexes outside the valid range 0 to 2.
    for (const int outside : {-1, 3}) {
        SCOPED_TRACE(outside);
        // Cleared each round, so the error found below belongs to this index and not to the one
        // before.
        h.log().Clear();
        QualitySettings::SetLevel(outside);
        EXPECT_TRUE(h.log().Contains(LogType::Error, "Quality level " + std::to_string(outside)))
            << h.log().Dump();
        EXPECT_EQ(QualitySettings::level(), 1);
        EXPECT_EQ(QualitySettings::changes().size(), 2u);
    }
}

TEST(QualitySettings, WithoutLevelsThereIsNoLevelToSet) {
    // The folder stays empty, so no levels are defined: the level is -1, its name is empty, and
    // even index 0 is refused with one error.
    kelmo::test::TempFolder package("kelmo-quality-");
    EngineConfig config = kelmo::test::EngineHarness::DefaultConfig();
    config.appPackageDir = package.path();
    kelmo::test::EngineHarness h(config);
    EXPECT_EQ(QualitySettings::level(), -1);
    EXPECT_EQ(QualitySettings::levelName(), "");
    QualitySettings::SetLevel(0);
    EXPECT_EQ(h.log().Count(LogType::Error), 1u);
    EXPECT_TRUE(QualitySettings::changes().empty());
}

TEST(Application, KeepsTheTargetFrameRate) {
    kelmo::test::EngineHarness h;
    EXPECT_EQ(Application::targetFrameRate(), Application::kPlatformDefaultFrameRate);
    Application::SetTargetFrameRate(300);
    h.Step(3);
    EXPECT_EQ(Application::targetFrameRate(), 300);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 60.0f);  // the fixed-step host keeps its own step
}

}  // namespace
