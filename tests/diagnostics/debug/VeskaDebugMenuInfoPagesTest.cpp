#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "diagnostics/debug/VeskaDebugMenuButton.h"
#include "diagnostics/debug/VeskaDebugMenuManager.h"
#include "diagnostics/debug/VeskaDebugMenu_BuildInfo.h"
#include "diagnostics/debug/VeskaDebugMenu_SystemInfo.h"
#include "diagnostics/debug/VeskaDebugMenu_TwoInfoColumns.h"
#include "platform/device/QualitySettings.h"
#include "platform/device/SystemInfo.h"
#include "platform/gui/Gui.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TempFolder.h"

using namespace platform;
using kelmo::test::EngineHarness;

namespace {

namespace fs = std::filesystem;

// The text cut after each "\n\r".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The search resumes behind the separator, so two separators in a row give an empty line
    // instead of being merged. For "a\n\rb\n\r" the starts are 0, 3 and 6, and 6 is also the
    // text's size.
    for (std::size_t end; (end = text.find(VeskaDebugMenu::NEW_LINE, start)) != std::string::npos;) {
        lines.push_back(text.substr(start, end - start));
        start = end + VeskaDebugMenu::NEW_LINE.size();
    }
    // Text left behind the last separator is not returned as a line. It fails the test here
    // instead of silently shortening the result.
    EXPECT_EQ(start, text.size()) << "every line ends with NEW_LINE";
    return lines;
}

std::vector<std::string> Texts(const VeskaDebugMenu& page) {
    std::vector<std::string> out;
    for (const auto& button : page.debugMenuButtons())
        out.push_back(button->buttonText().value_or("<none>"));
    return out;
}

// The folder is static because the returned config holds just its path: it must still exist when
// the engine starts and while the test runs.
EngineConfig QualityConfig() {
    static kelmo::test::TempFolder folder;
    const fs::path root(folder.path());
    // The stream is a temporary, so it is closed at the end of this statement and the file is
    // complete before an engine reads it.
    std::ofstream(root / "project.json")
        << R"({"tags": ["None"], "quality": {"levels": ["Low", "Medium", "High"], "default": "Medium"}})";
    EngineConfig config = EngineHarness::DefaultConfig();
    config.appPackageDir = folder.path();
    return config;
}

}  // namespace

TEST(VeskaDebugMenu_SystemInfo, DeviceColumnsListEveryFact) {
    EngineHarness h;
    const std::vector<std::string> left = Lines(VeskaDebugMenu_SystemInfo::GetLeftDebugText());
    const std::vector<std::string> right = Lines(VeskaDebugMenu_SystemInfo::GetRightDebugText());
    // These sizes are asserted, not merely expected, since the indexing below would run past the
    // end of a shorter list.
    ASSERT_EQ(left.size(), 14u);
    ASSERT_EQ(right.size(), 16u);
    EXPECT_EQ(left[0], "DeviceModel: Kelmo Headless Phone");
    EXPECT_EQ(left[2], "DeviceType: Handheld");
    EXPECT_EQ(left[4], "NpotSupport: Full");
    EXPECT_EQ(left[8], "SystemMemorySize: 4096");
    EXPECT_EQ(left[13], "SupportsGyroscope: True");
    EXPECT_EQ(right[5], "SupportsSparseTextures: False");
    EXPECT_EQ(right[9], "GraphicsDeviceType: Headless");
    EXPECT_EQ(right[15], "GraphicsShaderLevel: 45");

    VeskaDebugMenu_SystemInfo page("SYSTEM INFO");
    EXPECT_EQ(Texts(page), (std::vector<std::string>{"<none>", "QUALITY", "DEVICE ANALYSER"}));
    page.RefreshText();
    EXPECT_EQ(page.debugText(), VeskaDebugMenu_SystemInfo::GetLeftDebugText());
    EXPECT_EQ(page.secondColumnDebugInfo(), VeskaDebugMenu_SystemInfo::GetRightDebugText());
    EXPECT_EQ(Texts(*page.deviceAnalyserMenu()), (std::vector<std::string>{"<none>", "Refresh Info"}));
}

// Starts at Medium (level 1) and presses 2, 0, 1, so each press really changes the level. Pressing
// out of list order also shows that a button carries its own level.
TEST(VeskaDebugMenu_SystemInfo, QualityButtonsSwitchEachToItsOwnLevel) {
    EngineHarness h(QualityConfig());
    VeskaDebugMenu_SystemInfo page("SYSTEM INFO");
    VeskaDebugMenu& quality = *page.qualityMenu();
    EXPECT_EQ(Texts(quality), (std::vector<std::string>{"<none>", "Refresh Info", "Low", "Medium", "High"}));
    EXPECT_EQ(VeskaDebugMenu_SystemInfo::GetQualityOutput(), "Level:\tMedium");
    for (int level : {2, 0, 1}) {
        // The back and refresh buttons come first, so level 2 sits at index 4.
        quality.debugMenuButtons()[static_cast<std::size_t>(level) + 2]->onPress()();
        EXPECT_EQ(QualitySettings::level(), level);
        EXPECT_TRUE(QualitySettings::changes().back().expensiveChangesApplied);
    }
    // The level buttons are not what is tested here: the page text is read after Refresh Info,
    // with the last press having left level 1.
    quality.debugMenuButtons()[1]->onPress()();
    EXPECT_EQ(quality.debugText(), "Level:\tMedium");
}

// An empty package folder has no project.json and so defines no levels. The level name is then
// empty, but its label and tab remain.
TEST(VeskaDebugMenu_SystemInfo, WithoutQualityLevelsOnlyBackAndRefresh) {
    EngineConfig config = EngineHarness::DefaultConfig();
    kelmo::test::TempFolder empty;
    config.appPackageDir = empty.path();
    EngineHarness h(config);
    VeskaDebugMenu_SystemInfo page("SYSTEM INFO");
    EXPECT_EQ(Texts(*page.qualityMenu()), (std::vector<std::string>{"<none>", "Refresh Info"}));
    EXPECT_EQ(VeskaDebugMenu_SystemInfo::GetQualityOutput(), "Level:\t");
}

// The analyser starts unset and is filled on first use. Later refreshes reuse it, so changed
// device facts do not alter the scores of a page that has already scored the device.
TEST(VeskaDebugMenu_SystemInfo, DeviceIsScoredOncePerPage) {
    EngineHarness h;
    VeskaDebugMenu_SystemInfo page("SYSTEM INFO");
    EXPECT_FALSE(page.analyser);
    VeskaDebugMenu& analyserPage = *page.deviceAnalyserMenu();
    analyserPage.debugMenuButtons()[1]->onPress()();
    const std::string first = analyserPage.debugText();
    EXPECT_EQ(first.rfind("OVERALL SCORE: ", 0), 0u);
    // The scores end without a separator, so one is appended to satisfy the check in Lines.
    EXPECT_EQ(Lines(first + VeskaDebugMenu::NEW_LINE).size(), 4u);
    // Both facts are lowered so that a second scoring would be likely to show up as different
    // text.
    SystemFacts weaker = SystemInfo::facts();
    weaker.processorCount = 1;
    weaker.systemMemoryMB = 256;
    SystemInfo::SetFacts(weaker);
    analyserPage.debugMenuButtons()[1]->onPress()();
    EXPECT_EQ(analyserPage.debugText(), first);

    struct Case {
        int benchmarkScore;
        const char* shown;
    };
    // A tenth of 7499 is 749.9 and is shown as 749, so the fraction is dropped, not rounded. A
    // tenth of -5 is -0.5 and is shown as 0, without a minus sign.
    for (const Case& c : {Case{7499, "749"}, Case{-5, "0"}}) {
        VeskaDebugMenu_SystemInfo scored("SYSTEM INFO");
        // Setting the analyser beforehand makes the output use these scores, not those of the
        // harness device.
        scored.analyser = std::make_unique<DeviceAnalyser>();
        // One row at 10 of each measure: a device at 1 scores a tenth of the row's score.
        scored.analyser->CalculateScores({DeviceAnalyser::Benchmark(c.benchmarkScore, 10, 10, 10)}, 1, 1, 1);
        const std::string n = c.shown;
        EXPECT_EQ(scored.GetDeviceAnalyserOutput(), "OVERALL SCORE: " + n + "\n\rProcessor Score: " + n +
                                                        "\n\rRAM Score: " + n +
                                                        "\n\rGraphics RAM Score: " + n);
    }
}

TEST(VeskaDebugMenu_BuildInfo, ShowsTheRecordsDefaultsWithoutAResource) {
    EngineHarness h;
    VeskaDebugMenu_BuildInfo page("BUILD INFO");
    // This page has no refresh button, so the test calls RefreshText itself.
    EXPECT_EQ(Texts(page), (std::vector<std::string>{"<none>"}));
    page.RefreshText();
    const std::vector<std::string> lines = Lines(page.debugText());
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[0], "AppName: QAMBIX");
    EXPECT_EQ(lines[2], "BuildDate: 1985-08-26 01:20:00");
    EXPECT_EQ(lines[10], "Platform: Web");
    EXPECT_EQ(lines[12], "SplitApk: False");
    EXPECT_EQ(lines[14], "Version: 0");
}

TEST(VeskaDebugMenu_TwoInfoColumns, ColumnsAreDrawnOnlyOnceDefined) {
    EngineHarness h;
    SceneObject::Create("DebugMenu")->AddComponent<VeskaDebugMenuManager>();
    h.Step();
    // Returns the label texts of one repaint in drawing order, not the scroll views. Button texts
    // are recorded as labels too, which is why "..." can appear in the result.
    const auto scrollViews = [](VeskaDebugMenu& page) {
        Gui::BeginPass(GuiEventType::Repaint);
        page.DrawGui();
        Gui::EndPass();
        std::vector<std::string> texts;
        for (const GuiCall& call : Gui::calls()) {
            if (call.kind == GuiCallKind::Label)
                texts.push_back(call.text);
        }
        return texts;
    };

    VeskaDebugMenu_TwoInfoColumns neverRun("COLUMNS");
    // The empty first function leaves the left column without a source, and false leaves out the
    // refresh button. The right column then counts as defined, yet its text is not among the
    // labels drawn.
    neverRun.AddInfoTextFunction(
        {}, [] { return std::string("right"); }, false);
    neverRun.RefreshText();
    EXPECT_TRUE(neverRun.hasDefinedSecondColoumn());
    EXPECT_EQ(scrollViews(neverRun), (std::vector<std::string>{"COLUMNS", ""}));

    VeskaDebugMenu_MainMenu main("MAIN DEBUG MENU");
    // Showing the page reads the back button's text, so "..." is drawn here. The two empty labels
    // after it are the columns.
    main.Show(0);
    EXPECT_EQ(scrollViews(main), (std::vector<std::string>{"MAIN DEBUG MENU", "...", "", ""}));
    const Rect area = VeskaDebugMenuManager::_pInstance()->infoTextDisplayArea();
    // The info area is split in half: the right column starts at its middle and the left one is
    // half as wide.
    EXPECT_FLOAT_EQ(main.rightSide().x, area.x + area.width / 2);
    EXPECT_FLOAT_EQ(main.leftSide().width, area.width / 2);
}
