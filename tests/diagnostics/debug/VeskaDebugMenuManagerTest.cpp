/*
 * Drives the menu manager through a headless engine: registering root pages, opening and leaving
 * pages, scaling the layout, launch input, and the built-in scene loader and asset report pages.
 * The fixture creates the engine but not the manager, so a test can register pages or set the
 * screen size before calling Start. The manager's pages and singleton are in place after one
 * engine step, and later effects such as scene loads and input also need a step before they are
 * checked. Pages are exercised by calling their buttons' actions directly, so button indices
 * matter and index 0 is the back button.
 */
#include "diagnostics/debug/VeskaDebugMenuManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "diagnostics/debug/AssetLogger.h"
#include "diagnostics/debug/DebugProfilerBase.h"
#include "diagnostics/debug/VeskaDebugMenuButton.h"
#include "diagnostics/debug/VeskaDebugMenu_SystemInfo.h"
#include "diagnostics/debug/VeskaDebugMenu_TwoInfoColumns.h"
#include "platform/device/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/input/DeviceInput.h"
#include "platform/input/InputDriver.h"
#include "platform/io/Paths.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TempFolder.h"

using namespace platform;
using kelmo::test::EngineHarness;

namespace {

namespace fs = std::filesystem;

// Creates missing parent folders first, since an output stream does not create them. The temporary
// stream closes at the end of the statement, so the text is on disk when the function returns.
void WriteAll(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

std::vector<std::string> Titles(const std::vector<std::shared_ptr<VeskaDebugMenu>>& pages) {
    std::vector<std::string> out;
    for (const auto& page : pages)
        out.push_back(page->debugMenuName());
    return out;
}

std::vector<std::string> Texts(const VeskaDebugMenu& page) {
    std::vector<std::string> out;
    for (const auto& button : page.debugMenuButtons())
        out.push_back(button->buttonText().value_or("<none>"));
    return out;
}

// A page that counts its hooks and can be scrolled by hand.
class CountingPage : public VeskaDebugMenu {
public:
    explicit CountingPage(std::string name) : VeskaDebugMenu(std::move(name)) {}
    int preShows = 0;
    // Moves both scroll positions, which are protected in the base class, so that a test can see
    // whether showing the page again resets them.
    void Scroll(Vector2 to) {
        _infoScrollPosition = to;
        _buttonScrollPosition = to;
    }

protected:
    void OnPreShow() override { ++preShows; }
};

// Derived fixtures pass their own config through the constructor, because the engine is built with
// it before a test body runs.
class DebugMenuManagerTest : public testing::Test {
public:
    explicit DebugMenuManagerTest(EngineConfig config = EngineHarness::DefaultConfig())
        : h(std::move(config)) {}

    // Declared before the manager reference, so the engine is built first and destroyed last.
    EngineHarness h;
    Ref<VeskaDebugMenuManager> manager;

    // The step lets the new component start up. Before it, the main page and the built-in root
    // pages cannot be relied on.
    void Start() {
        manager = SceneObject::Create("DebugMenu")->AddComponent<VeskaDebugMenuManager>();
        h.Step();
    }
};

}  // namespace

// Pages registered before the manager starts stay in front of the built-in ones. Registering the
// same page twice leaves one entry.
TEST_F(DebugMenuManagerTest, StartRegistersTheBuiltInRootPagesBehindEarlierOnes) {
    auto early = std::make_shared<VeskaDebugMenu>("EARLY");
    VeskaDebugMenuManager::RegisterRootDebugMenu(early);
    VeskaDebugMenuManager::RegisterRootDebugMenu(early);
    Start();
    EXPECT_EQ(VeskaDebugMenuManager::_pInstance(), manager);
    EXPECT_EQ(Titles(VeskaDebugMenuManager::rootMenus()),
              (std::vector<std::string>{"EARLY", "SYSTEM INFO", "BUILD INFO", "SCENE HIERARCHY",
                                        "SCENE LOADER", "ASSET REPORT"}));
    ASSERT_TRUE(manager->mainMenu());
    EXPECT_EQ(manager->mainMenu()->debugMenuName(), "MAIN DEBUG MENU");
    EXPECT_EQ(manager->mainMenu()->debugMenuButtons().size(), 1u) << "filled only when the menu opens";
    EXPECT_FALSE(manager->_pIsShowing());
    EXPECT_EQ(manager->monoSpaceFont().name, "Droid Sans Mono");
    EXPECT_EQ(manager->infoTextStyle().font->name, "Droid Sans Mono");
    // The manager's object has moved to the survivor scene, which is what keeps it alive when
    // another scene is loaded.
    EXPECT_TRUE(manager->sceneObject().scene() == &Scenes::survivorScene());

    EXPECT_TRUE(VeskaDebugMenuManager::HasRootDebugMenu("BUILD INFO"));
    // Names are compared with their case.
    EXPECT_FALSE(VeskaDebugMenuManager::HasRootDebugMenu("build info"));
    // Removal works by name or by page. An unknown name and a page that was already removed are
    // ignored, so the four calls take away two pages: BUILD INFO and EARLY.
    VeskaDebugMenuManager::UnregisterRootDebugMenu("BUILD INFO");
    VeskaDebugMenuManager::UnregisterRootDebugMenu("NOT THERE");
    VeskaDebugMenuManager::UnregisterRootDebugMenu(early.get());
    VeskaDebugMenuManager::UnregisterRootDebugMenu(early.get());
    EXPECT_EQ(Titles(VeskaDebugMenuManager::rootMenus()),
              (std::vector<std::string>{"SYSTEM INFO", "SCENE HIERARCHY", "SCENE LOADER", "ASSET REPORT"}));
}

TEST_F(DebugMenuManagerTest, ASecondManagerLogsAndRemovesItselfOnly) {
    Start();
    Ref<SceneObject> second = SceneObject::Create("Second");
    Ref<VeskaDebugMenuManager> other = second->AddComponent<VeskaDebugMenuManager>();
    h.Step();
    EXPECT_TRUE(
        h.log().Contains(LogType::Error, "[VeskaDebugMenuManager] Singleton instance already exists"));
    // The reference turns false because its component was destroyed, while the object that carried
    // it stays alive.
    EXPECT_FALSE(other);
    EXPECT_TRUE(second);
    EXPECT_EQ(VeskaDebugMenuManager::_pInstance(), manager);
    EXPECT_EQ(VeskaDebugMenuManager::rootMenus().size(), 5u) << "the removed one built no pages";

    // When the registered manager goes, the static instance is cleared as well, so callers can
    // test it instead of holding a dead reference.
    Destroy(Ref<Object>(manager.Get()));
    h.Step();
    EXPECT_FALSE(VeskaDebugMenuManager::_pInstance().IsSet());
}

class DebugMenuSceneLoaderTest : public DebugMenuManagerTest {
public:
    // Static, because its result is passed to the base constructor, before this class's own part
    // of the object exists. The folder is static too, so the scene files outlast the config that
    // names them.
    static EngineConfig Config() {
        static kelmo::test::TempFolder folder;
        const fs::path root(folder.path());
        // The order in this index is the order of the loader's buttons. Each name matches a file
        // name exactly, including the space in "Open Sea".
        WriteAll(root / "scenes/index.json", R"({"scenes": ["Harbour", "Reef", "Open Sea"]})");
        WriteAll(root / "scenes/Harbour.json", R"({"objects": [{"name": "InHarbour"}]})");
        WriteAll(root / "scenes/Reef.json", R"({"objects": [{"name": "InReef"}]})");
        WriteAll(root / "scenes/Open Sea.json", R"({"objects": [{"name": "InOpenSea"}]})");
        EngineConfig config = EngineHarness::DefaultConfig();
        config.appPackageDir = folder.path();
        return config;
    }
    DebugMenuSceneLoaderTest() : DebugMenuManagerTest(Config()) {}
};

TEST_F(DebugMenuSceneLoaderTest, OneButtonPerBuildSceneEachLoadingItsOwnScene) {
    Start();
    const auto& roots = VeskaDebugMenuManager::rootMenus();
    // The scene loader is registered just before the asset report, hence second from the end.
    ASSERT_EQ(roots[roots.size() - 2]->debugMenuName(), "SCENE LOADER");
    const VeskaDebugMenu& loader = *roots[roots.size() - 2];
    EXPECT_EQ(Texts(loader), (std::vector<std::string>{"<none>", "Harbour", "Reef", "Open Sea"}));
    // The buttons are pressed out of order so that an action bound to the wrong scene shows up.
    // Button 1 loads the first scene, as 0 is the back button.
    for (const auto& [button, scene] :
         std::vector<std::pair<int, std::string>>{{2, "Reef"}, {3, "Open Sea"}, {1, "Harbour"}}) {
        loader.debugMenuButtons()[static_cast<std::size_t>(button)]->onPress()();
        // The load is finished after a step. It replaces the previous scene, so the count stays at
        // one, and the survivor scene is not part of that count.
        h.Step();
        ASSERT_EQ(Scenes::sceneCount(), 1u);
        EXPECT_EQ(Scenes::GetSceneAt(0).name(), scene);
    }
    EXPECT_TRUE(manager) << "the manager survives the loads";
}

// Opening twice must not double the entries: the main page is emptied and filled again from the
// root pages on each opening.
TEST_F(DebugMenuManagerTest, OnShowRebuildsTheMainPageAndOpensIt) {
    Start();
    manager->OnShow();
    manager->OnShow();
    const VeskaDebugMenu& main = *manager->mainMenu();
    EXPECT_EQ(Texts(main), (std::vector<std::string>{"...", "PROFILER [ ]", "SYSTEM INFO", "BUILD INFO",
                                                     "SCENE HIERARCHY", "SCENE LOADER", "ASSET REPORT"}));
    // The page's first back button took id 0. The first opening used 1 to 7 for a new back button,
    // the profiler and five root pages, so the second one starts at 8.
    EXPECT_EQ(main.debugMenuButtons()[0]->_pButtonId(), "MAIN DEBUG MENU_Button_8") << "ids are never reused";
    // Root page 1 is BUILD INFO. On the main page it sits two places later, behind the back and
    // profiler buttons.
    EXPECT_EQ(main.FindButtonByNavigateTo(VeskaDebugMenuManager::rootMenus()[1].get()),
              main.debugMenuButtons()[3]);
    EXPECT_EQ(main.FindButtonByNavigateTo(manager->mainMenu().get()), nullptr);

    VeskaDebugMenuButton& profiler = *main.debugMenuButtons()[1];
    profiler.onPress()();
    // The press toggles the profiler but the label is a stored text, so it has to be refreshed
    // before the mark changes from [ ] to [X].
    profiler.RefreshButtonText();
    EXPECT_TRUE(VeskaEngine::MainProfiler::_pInstance()->_pIsEnabled());
    EXPECT_EQ(profiler.buttonText(), "PROFILER [X]");
}

// Opening a page on top does not hide those below it: they keep their depth and still count as
// showing. Going back hides the top page and shows the one beneath it again, which runs that
// page's pre-show hook once more.
TEST_F(DebugMenuManagerTest, PageStackDepthsAndGoingBack) {
    Start();
    auto a = std::make_shared<CountingPage>("A");
    auto b = std::make_shared<CountingPage>("B");
    auto c = std::make_shared<CountingPage>("C");
    manager->NavigateTo(a);
    manager->NavigateTo(b);
    manager->NavigateTo(c);
    // The depth is the page's place in the stack counted from 0, or -1 once it is closed.
    struct Expect {
        const CountingPage* page;
        int depth;
        bool showing;
        int preShows;
    };
    for (const Expect& e :
         {Expect{a.get(), 0, true, 1}, Expect{b.get(), 1, true, 1}, Expect{c.get(), 2, true, 1}}) {
        EXPECT_EQ(e.page->menuDepth(), e.depth) << e.page->debugMenuName();
        EXPECT_EQ(e.page->_pIsShowing(), e.showing) << e.page->debugMenuName();
    }
    int hidden = 0;
    c->_onHidden += Delegate<void(VeskaDebugMenu&)>::Keyed(1, [&hidden](VeskaDebugMenu&) { ++hidden; });
    // Scrolled while it lies under C, so the zero positions expected below come from B being shown
    // again.
    b->Scroll({3.0f, 4.0f});
    c->debugMenuButtons()[0]->onPress()();  // the back button
    EXPECT_EQ(hidden, 1);
    for (const Expect& e :
         {Expect{a.get(), 0, true, 1}, Expect{b.get(), 1, true, 2}, Expect{c.get(), -1, false, 1}}) {
        EXPECT_EQ(e.page->menuDepth(), e.depth) << e.page->debugMenuName();
        EXPECT_EQ(e.page->_pIsShowing(), e.showing) << e.page->debugMenuName();
        EXPECT_EQ(e.page->preShows, e.preShows) << e.page->debugMenuName();
    }
    EXPECT_EQ(b->infoScrollPosition(), Vector2());
    EXPECT_EQ(b->buttonScrollPosition(), Vector2());

    // The stack is now A, B, A. A page that occurs twice reports its first place, so its depth is
    // 0 and not 2.
    manager->NavigateTo(a);  // the same page twice: shown at its first place
    EXPECT_EQ(a->menuDepth(), 0);
    // Leaving goes back page by page instead of dropping the stack at once. Closing the upper A
    // shows B again, which makes its third pre-show.
    manager->ExitAllMenus();
    EXPECT_FALSE(manager->_pIsShowing());
    EXPECT_FALSE(a->_pIsShowing());
    EXPECT_FALSE(b->_pIsShowing());
    EXPECT_EQ(b->preShows, 3) << "shown once more on the way out";
    manager->NavigateToPrevious();  // nothing open: nothing happens
    EXPECT_FALSE(manager->_pIsShowing());
}

// The back button and the static call both look for the manager's instance, so they have to cope
// with there being none.
TEST(VeskaDebugMenuManagerStatic, NavigateBackWithoutAManagerDoesNothing) {
    EngineHarness h;
    VeskaDebugMenu page("LONELY");
    page.debugMenuButtons()[0]->onPress()();
    VeskaDebugMenuManager::NavigateBack();
    EXPECT_FALSE(page._pIsShowing());
}

// Sizes grow with the screen height relative to 768, where the scroll bar is 20 and the info font
// 14. Height 1536 doubles them. Height 1000 gives about 26.04 and 18.2, which become the whole
// numbers 26 and 18.
TEST_F(DebugMenuManagerTest, LayoutFollowsTheScreenHeight) {
    struct Case {
        int height;
        float scrollBar;
        int infoFont;
    };
    for (const Case& c : {Case{768, 20.0f, 14}, Case{1536, 40.0f, 28}, Case{1000, 26.0f, 18}}) {
        Screen::SetResolution(1000, c.height);
        // The first case starts the manager with its resolution already set. The later ones change
        // the resolution under a running manager, which has to be told to recalculate.
        manager.IsSet() ? manager->RecalculateMenuSizes() : Start();
        EXPECT_EQ(manager->_pScrollBarWidth(), c.scrollBar) << c.height;
        EXPECT_EQ(manager->infoTextStyle().fontSize, c.infoFont) << c.height;
        EXPECT_EQ(manager->debugMenuSkin().scrollBarVertical.fixedWidth, c.scrollBar);
        EXPECT_EQ(manager->debugMenuSkin().sliderHorizontalThumb.fixedHeight, c.scrollBar);
    }
    Screen::SetResolution(1000, 1000);
    // Areas are fractions of the screen, and the second one is for the info text. On 1000 by 1000
    // it covers x 100, y 50, width 400 and height 200. A margin of 5 on each side then gives 105,
    // 55, 390 and 190.
    manager->SetAreas({0, 0, 1, 0.05f}, {0.1f, 0.05f, 0.4f, 0.2f}, {0, 0.5f, 1, 0.5f});
    manager->RecalculateMenuSizes();
    const Rect info = manager->infoTextDisplayArea();
    EXPECT_FLOAT_EQ(info.x, 105.0f);
    EXPECT_FLOAT_EQ(info.y, 55.0f);
    EXPECT_FLOAT_EQ(info.width, 390.0f);
    EXPECT_FLOAT_EQ(info.height, 190.0f);
}

TEST_F(DebugMenuManagerTest, ButtonGridCells) {
    Screen::SetResolution(605, 300);
    Start();
    manager->SetAreas({}, {}, {0, 0, 1, 1});
    manager->RecalculateMenuSizes();
    // Passing no page gives the measures of the normal grid with several columns.
    EXPECT_FLOAT_EQ(manager->GetButtonWidth(nullptr), 95.0f);
    EXPECT_FLOAT_EQ(manager->GetButtonHeight(nullptr), 68.75f);
    struct Case {
        int position;
        float x, y;
    };
    // Position 7 is the second cell of the second row, so it lies one step right and one step
    // down. Position 24 opens a fifth row at y 300, just past the screen's lower edge, so
    // positions beyond one screen are still valid.
    for (const Case& c : {Case{0, 5, 5}, Case{7, 105, 78.75f}, Case{24, 5, 300.0f}}) {
        const Rect cell = manager->GetButtonPosition(c.position, nullptr);
        EXPECT_FLOAT_EQ(cell.x, c.x) << c.position;
        EXPECT_FLOAT_EQ(cell.y, c.y) << c.position;
    }
    VeskaDebugMenu single("ONE");
    single._pIsSingleColumn(true);
    // A single column takes the whole width less the two outer gaps, and the position then counts
    // rows, whose height is unchanged.
    EXPECT_FLOAT_EQ(manager->GetButtonWidth(&single), 595.0f);
    EXPECT_FLOAT_EQ(manager->GetButtonPosition(2, &single).y, 5.0f + 2 * 73.75f);
}

TEST_F(DebugMenuManagerTest, LaunchInputTests) {
    InputDriver& input = h.engine().inputDriver();
    EXPECT_FALSE(VeskaDebugMenuManager::IsMenuLaunchInputHeld_Keyboard());
    input.KeyDown(Key::F12);
    h.Step();
    EXPECT_TRUE(VeskaDebugMenuManager::IsMenuLaunchInputHeld_Keyboard());

    for (int touches = 1; touches <= 4; ++touches) {
        // The fingers stay down, so their number grows by one in each round. Exactly three count
        // as the launch gesture: a fourth ends it again.
        input.TouchDown(touches, {10.0f * static_cast<float>(touches), 10.0f});
        h.Step();
        EXPECT_EQ(VeskaDebugMenuManager::IsMenuLaunchInputHeld_TouchScreen(), touches == 3) << touches;
    }

    input.SetGyroscopeSupported(true);
    input.SetGravity({0.0f, 0.0f, 0.9f});
    h.Step();
    EXPECT_FALSE(VeskaDebugMenuManager::IsMenuLaunchInputHeld_AppleTV()) << "the gyroscope is off";
    // No step is needed here: the switch is read when the question is asked, and the gravity was
    // already delivered by the step before.
    DeviceInput::SetGyroscopeEnabled(true);
    EXPECT_TRUE(VeskaDebugMenuManager::IsMenuLaunchInputHeld_AppleTV());
    // This vector is about 0.99 long, more than the accepted 0.9, but it is tilted and its z part
    // is smaller. Strength of gravity alone therefore does not pass the test.
    input.SetGravity({0.0f, 0.5f, 0.86f});
    h.Step();
    EXPECT_FALSE(VeskaDebugMenuManager::IsMenuLaunchInputHeld_AppleTV());
}

TEST_F(DebugMenuManagerTest, AssetReportPage) {
    Start();
    // The asset report is registered last, so it is the final root page.
    VeskaDebugMenu& page = *VeskaDebugMenuManager::rootMenus().back();
    ASSERT_EQ(page.debugMenuName(), "ASSET REPORT");
    page.Show(0);
    EXPECT_EQ(Texts(page),
              (std::vector<std::string>{"...", "Show asset report", "Save asset report to file",
                                        "Unload unused assets", "Save snapshot 1", "Diff with snapshot 1",
                                        "Save snapshot 2", "Diff with snapshot 2", "Save snapshot 3",
                                        "Diff with snapshot 3"}));
    // Looks the button up again for each press, and at() throws on a wrong index instead of
    // reading past the list.
    const auto press = [&page](std::size_t i) { page.debugMenuButtons().at(i)->onPress()(); };

    press(1);
    // The expected text comes from a second snapshot, so the comparison holds as long as no asset
    // is loaded or freed between the two.
    EXPECT_EQ(page.debugText(), AssetLogger::CreateSnapshot().ToString(false));
    EXPECT_FALSE(page.debugText().empty());
    page.RefreshText();
    EXPECT_FALSE(page.debugText().empty()) << "the page has no text function: the report stays";

    press(3);
    EXPECT_EQ(page.debugText(), "Assets unloaded: 0");

    // Labels count the slots from 1 but the logger counts from 0. Slot 0 is saved by button 4 and
    // compared by button 5, slot 1 uses 6 and 7, and slot 2 uses 8 and 9.
    press(4);
    VeskaDebugMenuButton& save1 = *page.debugMenuButtons()[4];
    // The save time is part of the label once the slot is filled, and it appears when the label is
    // refreshed.
    save1.RefreshButtonText();
    ASSERT_NE(AssetLogger::GetSavedSnapshot(0), nullptr);
    EXPECT_EQ(save1.buttonText(),
              "Save snapshot 1\n" + AssetLogger::GetSavedSnapshot(0)->_timeStamp.ToString());
    press(5);
    EXPECT_EQ(page.debugText(), AssetLogger::GetDiffWithSavedSnapshot(0)->ToString(true));
    // With an empty slot there is nothing to compare, and the previous diff is cleared so that it
    // cannot be taken for this slot's result.
    press(7);
    EXPECT_EQ(page.debugText(), "") << "nothing saved in slot 2";
    EXPECT_EQ(page.debugMenuButtons()[6]->buttonText(), "Save snapshot 2");
}

TEST_F(DebugMenuManagerTest, SavingTheAssetReportTellsWhetherTheFileWasWritten) {
    Start();
    VeskaDebugMenu& page = *VeskaDebugMenuManager::rootMenus().back();
    VeskaDebugMenuButton& save = *page.debugMenuButtons()[2];
    save.onPress()();
    const std::string& text = page.debugText();
    const std::string prefix = "File saved to \"" + Paths::persistentDataPath() + "/asset_report_";
    ASSERT_EQ(text.rfind(prefix, 0), 0u) << text;
    // The opening words and the quote take 15 characters and the closing quote takes one, so the
    // path is 16 shorter than the message.
    const std::string path = text.substr(15, text.size() - 16);
    EXPECT_EQ(path.substr(path.size() - 4), ".txt");
    std::ifstream file(path);
    const std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, AssetLogger::CreateSnapshot().ToString(false));

    // A data folder that is a file: nothing can be written under it.
    const std::string blocker = h.dataDir() + "/blocker";
    std::ofstream(blocker) << "x";
    // The folder is looked up on each press, so changing it after the page was built takes effect.
    // A failed write is reported both on the page and as a warning in the log.
    Paths::SetPersistentDataPath(blocker);
    save.onPress()();
    EXPECT_EQ(page.debugText().rfind("Failed to save file to \"" + blocker + "/asset_report_", 0), 0u)
        << page.debugText();
    EXPECT_TRUE(h.log().Contains(LogType::Warning, "WriteTextFile: Failed to write file:" + blocker));
}
