/*
 * Runs the debug menu: it builds the built-in pages, keeps the stack of open ones and works out
 * the layout they share. `OnWake` settles which manager is registered, `OnStart` has that one
 * build its pages, and `OnDestroy` gives the registration up. `OnShow` turns the static root list
 * into buttons on the main page and opens it; from there `NavigateTo` and `NavigateToPrevious` add
 * and remove pages. `Initialise` has to run before `OnShow`, which does nothing without a main
 * page. The stack and the layout belong to the manager, while the root list is shared by the whole
 * program.
 */
#include "diagnostics/debug/VeskaDebugMenuManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

#include "diagnostics/debug/AssetLogger.h"
#include "diagnostics/debug/DebugProfilerBase.h"
#include "diagnostics/debug/VeskaDebugMenuButton.h"
#include "diagnostics/debug/VeskaDebugMenu_BuildInfo.h"
#include "diagnostics/debug/VeskaDebugMenu_SceneHierarchy.h"
#include "diagnostics/debug/VeskaDebugMenu_SystemInfo.h"
#include "diagnostics/debug/VeskaDebugMenu_TwoInfoColumns.h"
#include "platform/content/Resources.h"
#include "platform/core/ObjectCensus.h"
#include "platform/device/Screen.h"
#include "platform/input/DeviceInput.h"
#include "platform/io/Paths.h"
#include "platform/scene/Scene.h"
#include "platform/text/DateTime.h"
#include "platform/text/NumberText.h"
#include "runtime/savedata/FileHelper.h"
#include "runtime/startup/KeepFirstInstance.h"

KELMO_REGISTER_TYPE(VeskaDebugMenuManager)

platform::Ref<VeskaDebugMenuManager> VeskaDebugMenuManager::_instance;

namespace {

// The static is built on first use, so a page can be registered even while static objects of other
// source files are still being set up.
std::vector<std::shared_ptr<VeskaDebugMenu>>& RootMenus() {
    static std::vector<std::shared_ptr<VeskaDebugMenu>> rootMenus;
    return rootMenus;
}

float ScreenHeight() {
    return static_cast<float>(platform::Screen::height());
}

}  // namespace

VeskaDebugMenuManager::VeskaDebugMenuManager() = default;
VeskaDebugMenuManager::~VeskaDebugMenuManager() = default;

// A handle whose manager is gone tests false, so callers get an empty handle instead of a stale
// one.
platform::Ref<VeskaDebugMenuManager> VeskaDebugMenuManager::_pInstance() {
    return _instance ? _instance : platform::Ref<VeskaDebugMenuManager>();
}

void VeskaDebugMenuManager::OnWake() {
    VeskaEngine::KeepFirstInstance(_instance, *this,
                                   std::string(LOG_TAG) + "Singleton instance already exists");
}

// A manager that is not the registered one builds nothing; otherwise a duplicate would add a
// second set of built-in pages to the shared root list.
void VeskaDebugMenuManager::OnStart() {
    if (_instance.Get() == this && !_initialised)
        Initialise();
}

void VeskaDebugMenuManager::OnDestroy() {
    // A duplicate being destroyed must not clear the registration of the manager still in use.
    if (_instance.Get() == this)
        _instance = {};
}

void VeskaDebugMenuManager::Initialise() {
    _initialised = true;
    _monoSpaceFont =
        platform::Font::FromSystemFont(std::string(MONOSPACE_FONT_NAME), _infoTextStyle.fontSize);
    _infoTextStyle.font = _monoSpaceFont;

    _mainMenu = std::make_shared<VeskaDebugMenu_MainMenu>("MAIN DEBUG MENU");

    RegisterRootDebugMenu(std::make_shared<VeskaDebugMenu_SystemInfo>("SYSTEM INFO"));
    RegisterRootDebugMenu(std::make_shared<VeskaDebugMenu_BuildInfo>("BUILD INFO"));
    RegisterRootDebugMenu(std::make_shared<VeskaDebugMenu_SceneHierarchy>("SCENE HIERARCHY"));
    BuildSceneLoaderMenu();
    BuildAssetReportMenu();

    // The designed font sizes are saved before `RecalculateMenuSizes` overwrites the styles with
    // scaled ones. Later passes scale from these copies, so the scaling does not compound: with a
    // virtual height of 768, a designed 24 on a screen 1536 pixels high gives 48 however often it
    // is recalculated.
    _titleTextFontHeight = static_cast<float>(_titleTextStyle.fontSize);
    _infoTextFontHeight = static_cast<float>(_infoTextStyle.fontSize);
    _buttonTextFont = static_cast<float>(_buttonTextStyle.fontSize);
    RecalculateMenuSizes();
}

void VeskaDebugMenuManager::BuildSceneLoaderMenu() {
    auto loader = std::make_shared<VeskaDebugMenu>("SCENE LOADER");
    const int count = platform::Scenes::sceneCountInBuildSettings();
    for (int buildIndex = 0; buildIndex < count; ++buildIndex) {
        // A path ending in "Levels/Hub.unity" gives the label "Hub". The label is only for
        // reading: the scene is loaded by index, so equal file names in different folders do not
        // clash.
        const std::string name =
            std::filesystem::path(platform::Scenes::GetScenePathByBuildIndex(buildIndex)).stem().string();
        // Each button keeps its own index.
        loader->AddButton(std::make_shared<VeskaDebugMenuButton>(*loader, name, [buildIndex] {
            platform::Scenes::LoadScene(buildIndex, platform::SceneLoadMode::Single);
        }));
    }
    RegisterRootDebugMenu(std::move(loader));
}

void VeskaDebugMenuManager::BuildAssetReportMenu() {
    auto report = std::make_shared<VeskaDebugMenu>("ASSET REPORT");
    // The page owns its buttons, so their actions may refer to it.
    VeskaDebugMenu* page = report.get();
    using Button = VeskaDebugMenuButton;
    report->AddButton(std::make_shared<Button>(*report, std::string("Show asset report"), [page] {
        page->_pInfoText(AssetLogger::CreateSnapshot().ToString(false));
    }));
    report->AddButton(std::make_shared<Button>(*report, std::string("Save asset report to file"), [page] {
        // The time stamp uses dots where a clock has colons, because Windows file names cannot
        // contain colons. It goes down to seconds, so two saves within one second get the same
        // path.
        const std::string path = FileHelper::CombinePaths(
            {platform::Paths::persistentDataPath(),
             "asset_report_" + platform::DateTime::Now().ToString("dd-MM-yy_HH.mm.ss") + ".txt"});
        const bool saved = FileHelper::WriteTextFile(path, AssetLogger::CreateSnapshot().ToString(false));
        page->_pInfoText((saved ? "File saved to \"" : "Failed to save file to \"") + path + "\"");
    }));
    report->AddButton(std::make_shared<Button>(*report, std::string("Unload unused assets"), [page] {
        // Signed counts let the difference go below zero: 500 objects before and 503 after give
        // -3, where unsigned subtraction would wrap round to a huge number.
        const auto before = static_cast<std::int64_t>(platform::ObjectCensus::CountAll());
        platform::Resources::UnloadUnusedAssets();
        const auto after = static_cast<std::int64_t>(platform::ObjectCensus::CountAll());
        page->_pInfoText("Assets unloaded: " + platform::ToText(before - after));
    }));
    // Labels count from 1 and slots from 0, so "Save snapshot 3" and "Diff with snapshot 3" both
    // use slot 2.
    for (int n = 1; n <= 3; ++n) {
        const int index = n - 1;
        const std::string saveText = "Save snapshot " + platform::ToText(n);
        // The label is a function because it depends on the slot: a null snapshot gives the bare
        // text, a saved one adds its time stamp on a second line.
        report->AddButton(std::make_shared<Button>(*report, Button::TextFunction([saveText, index] {
            const AssetLogger::Snapshot* saved = AssetLogger::GetSavedSnapshot(index);
            return saved ? saveText + "\n" + saved->_timeStamp.ToString() : saveText;
        }),
                                                   [index] { AssetLogger::SaveSnapshot(index); }));
        report->AddButton(
            std::make_shared<Button>(*report, "Diff with snapshot " + platform::ToText(n), [page, index] {
                const std::optional<AssetLogger::Snapshot> diff =
                    AssetLogger::GetDiffWithSavedSnapshot(index);
                page->_pInfoText(diff ? std::optional<std::string>(diff->ToString(true)) : std::nullopt);
            }));
    }
    // The move hands over ownership but leaves the page where it is in memory, so the raw `page`
    // pointer held by the button actions stays valid.
    RegisterRootDebugMenu(std::move(report));
}

// With the default button area {0, 0.5, 1, 0.5}, a 1920 by 1080 screen gives {0, 540, 1920, 540}.
platform::Rect VeskaDebugMenuManager::DecimaltoScreenRect(const platform::Rect& rect) {
    const auto width = static_cast<float>(platform::Screen::width());
    const float height = ScreenHeight();
    return {rect.x * width, rect.y * height, rect.width * width, rect.height * height};
}

float VeskaDebugMenuManager::_pVirtualSizeScale() const {
    return ScreenHeight() / _virtualScreenHeight;
}

float VeskaDebugMenuManager::_pScrollBarWidth() const {
    return std::floor(ScreenHeight() / _virtualScreenHeight * _scrollBarWidth);
}

// The manager's own areas, fonts and bar widths are renewed first, so that an open page reading
// them in its own `RecalculateSizes` gets the new values.
void VeskaDebugMenuManager::RecalculateMenuSizes() {
    _menuTitleAreaRect = DecimaltoScreenRect(_titleArea);
    _menuInfoDisplayAreaRect = DecimaltoScreenRect(_infoDisplayArea);
    _menuButtonAreaRect = DecimaltoScreenRect(_buttonArea);
    _infoTextDisplayArea = {_menuInfoDisplayAreaRect.x + TEXT_AREA_PADDING,
                            _menuInfoDisplayAreaRect.y + TEXT_AREA_PADDING,
                            _menuInfoDisplayAreaRect.width - 2.0f * TEXT_AREA_PADDING,
                            _menuInfoDisplayAreaRect.height - 2.0f * TEXT_AREA_PADDING};

    const float height = ScreenHeight();
    // Rounds down to whole font sizes: a designed 24 on a screen 1080 high is 33.75, so 33.
    const auto scaled = [&](float designed) {
        return static_cast<int>(std::floor(height / _virtualScreenHeight * designed));
    };
    _titleTextStyle.fontSize = scaled(_titleTextFontHeight);
    _infoTextStyle.fontSize = scaled(_infoTextFontHeight);
    _buttonTextStyle.fontSize = scaled(_buttonTextFont);

    const float s = _pScrollBarWidth();
    _debugMenuSkin.scrollBarHorizontalThumb.fixedHeight = s;
    _debugMenuSkin.scrollBarHorizontal.fixedHeight = s;
    _debugMenuSkin.scrollBarVerticalThumb.fixedWidth = s;
    _debugMenuSkin.scrollBarVertical.fixedWidth = s;
    _debugMenuSkin.sliderHorizontalThumb.fixedHeight = s;
    _debugMenuSkin.sliderHorizontal.fixedHeight = s;
    _debugMenuSkin.sliderVerticalThumb.fixedWidth = s;
    _debugMenuSkin.sliderVertical.fixedWidth = s;

    // The loop runs over a copy, so a page that changes the stack while resizing cannot invalidate
    // the iteration.
    const auto open = _navigationStack;
    for (const auto& menu : open)
        menu->RecalculateSizes();
}

float VeskaDebugMenuManager::GetButtonWidth(const VeskaDebugMenu* menu) const {
    const int columns = menu ? menu->_pColumnCount() : _buttonColoumns;
    // There is a gap before, between and after the cells, hence one more gap than columns. Six
    // columns with a spacing of 5 in 1920 pixels give (1920 - 35) / 6, about 314.2.
    return (_menuButtonAreaRect.width - _buttonSpacing * static_cast<float>(columns + 1)) /
           static_cast<float>(columns);
}

float VeskaDebugMenuManager::GetButtonHeight(const VeskaDebugMenu* menu) const {
    const int rows = menu ? menu->_pRowCount() : _buttonRows;
    return (_menuButtonAreaRect.height - _buttonSpacing * static_cast<float>(rows + 1)) /
           static_cast<float>(rows);
}

platform::Rect VeskaDebugMenuManager::GetButtonPosition(int position, const VeskaDebugMenu* menu) const {
    const int columns = menu ? menu->_pColumnCount() : _buttonColoumns;
    const float width = GetButtonWidth(menu);
    const float height = GetButtonHeight(menu);
    // Cells fill row by row, and at least one column is needed for the integer division. With 6
    // columns, position 8 lands in row 1, column 2. The result is relative to the corner of the
    // button area, whose own x and y are not added. In the default 6 by 4 grid, position 24 starts
    // a fifth row just below the area.
    const int row = position / columns;
    const int column = position - row * columns;
    return {_buttonSpacing + (width + _buttonSpacing) * static_cast<float>(column),
            _buttonSpacing + (height + _buttonSpacing) * static_cast<float>(row), width, height};
}

void VeskaDebugMenuManager::NavigateTo(std::shared_ptr<VeskaDebugMenu> newDebugMenu) {
    if (!newDebugMenu)
        return;
    if (!_navigationStack.empty())
        HideMenu(_navigationStack.back(), false);
    // The page is on the stack before it is shown, so code that runs during `Show` already finds
    // it open.
    _navigationStack.push_back(newDebugMenu);
    ShowMenu(newDebugMenu, false);
}

void VeskaDebugMenuManager::NavigateToPrevious() {
    if (_navigationStack.empty())
        return;
    // This copy keeps the page alive through `Hide` and the erase, even if the stack held the last
    // other reference.
    const std::shared_ptr<VeskaDebugMenu> top = _navigationStack.back();
    HideMenu(top, true);
    // The hidden page's handlers may have changed the stack: take that page off, not the top.
    const auto place = std::find(_navigationStack.rbegin(), _navigationStack.rend(), top);
    // Searching from the top removes the uppermost entry when a page is open twice: [A, B, A]
    // becomes [A, B]. A reverse iterator's `base()` points one element further on, so `std::next`
    // is needed to erase the entry that was found.
    if (place != _navigationStack.rend())
        _navigationStack.erase(std::next(place).base());
    if (!_navigationStack.empty())
        ShowMenu(_navigationStack.back(), true);
}

// Going back step by step gives each page its `Hide`, and also shows the page beneath again in
// passing: for [A, B], B is hidden, A shown, then A hidden.
void VeskaDebugMenuManager::ExitAllMenus() {
    while (!_navigationStack.empty())
        NavigateToPrevious();
}

void VeskaDebugMenuManager::NavigateBack() {
    if (platform::Ref<VeskaDebugMenuManager> manager = _pInstance())
        manager->NavigateToPrevious();
}

void VeskaDebugMenuManager::ShowMenu(const std::shared_ptr<VeskaDebugMenu>& menu, bool) {
    if (!menu)
        return;
    // In [A, B, A] the page A is shown at depth 0, not 2. A page that is not on the stack gets the
    // stack's size as its depth.
    const auto first = std::find(_navigationStack.begin(), _navigationStack.end(), menu);
    menu->Show(static_cast<int>(first - _navigationStack.begin()));
}

void VeskaDebugMenuManager::HideMenu(const std::shared_ptr<VeskaDebugMenu>& menu, bool isNavigateBack) {
    if (menu && isNavigateBack)
        menu->Hide();
}

void VeskaDebugMenuManager::RegisterRootDebugMenu(std::shared_ptr<VeskaDebugMenu> newRootMenu) {
    auto& roots = RootMenus();
    // Pages are compared by pointer, so two different pages with the same title can both be in the
    // list.
    if (newRootMenu && std::find(roots.begin(), roots.end(), newRootMenu) == roots.end())
        roots.push_back(std::move(newRootMenu));
}

bool VeskaDebugMenuManager::HasRootDebugMenu(std::string_view menuName) {
    const auto& roots = RootMenus();
    return std::any_of(roots.begin(), roots.end(),
                       [&](const auto& menu) { return menu->debugMenuName() == menuName; });
}

void VeskaDebugMenuManager::UnregisterRootDebugMenu(std::string_view menuName) {
    auto& roots = RootMenus();
    const auto found = std::find_if(roots.begin(), roots.end(),
                                    [&](const auto& menu) { return menu->debugMenuName() == menuName; });
    if (found != roots.end())
        roots.erase(found);
}

void VeskaDebugMenuManager::UnregisterRootDebugMenu(const VeskaDebugMenu* rootMenu) {
    auto& roots = RootMenus();
    const auto found =
        std::find_if(roots.begin(), roots.end(), [&](const auto& menu) { return menu.get() == rootMenu; });
    if (found != roots.end())
        roots.erase(found);
}

const std::vector<std::shared_ptr<VeskaDebugMenu>>& VeskaDebugMenuManager::rootMenus() {
    return RootMenus();
}

void VeskaDebugMenuManager::OnShow() {
    if (!_mainMenu)
        return;
    // The main page is rebuilt at each opening, which picks up root pages registered or removed
    // since the last time and avoids doubled buttons.
    _mainMenu->RemoveAllButtons();
    _mainMenu->AddButton(std::make_shared<VeskaDebugMenuButton>(
        *_mainMenu, VeskaDebugMenuButton::TextFunction([] {
            return std::string(VeskaEngine::MainProfiler::_pInstance()->_pIsEnabled() ? "PROFILER [X]"
                                                                                      : "PROFILER [ ]");
        }),
        [] {
            platform::Ref<VeskaEngine::MainProfiler> profiler = VeskaEngine::MainProfiler::_pInstance();
            profiler->_pIsEnabled(!profiler->_pIsEnabled());
        }));
    const auto roots = RootMenus();
    for (const auto& root : roots)
        _mainMenu->AddButton(std::make_shared<VeskaDebugMenuButton>(*_mainMenu, root));
    NavigateTo(_mainMenu);
}

bool VeskaDebugMenuManager::IsMenuLaunchInputHeld_Keyboard() {
    return platform::DeviceInput::IsKeyHeld(platform::Key::F12);
}

bool VeskaDebugMenuManager::IsMenuLaunchInputHeld_TouchScreen() {
    return platform::DeviceInput::touchCount() == 3;
}

bool VeskaDebugMenuManager::IsMenuLaunchInputHeld_AppleTV() {
    // The enabled test comes first, so gravity is not read while the gyroscope is off.
    return platform::DeviceInput::gyroscopeEnabled() && platform::DeviceInput::gyroscopeGravity().z > 0.866f;
}
