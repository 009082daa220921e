#pragma once
// VeskaDebugMenuManager: the scene component that owns the debug menu: the one-instance rule,
// the screen layout every page shares (three screen areas, three text styles, a skin, the
// button grid), the stack of open pages, the static list of root pages and the built-in root
// pages (system information, build information, scene hierarchy, scene loader, asset report).
//
// Lifecycle: on wake the first live manager registers itself and keeps its object across scene
// loads; a later one logs "[VeskaDebugMenuManager] Singleton instance already exists" and
// destroys itself (the component only). The registered one builds its pages on start
// (`Initialise`, once) and unregisters on destroy. It does nothing per frame and draws nothing:
// opening the menu (`OnShow`), the launch-input tests and the drawing of the top page
// (`VeskaDebugMenu::DrawGui`) are there for a caller to use.
//
// The root list is static and lives for the whole run: pages registered before a manager starts
// stay in front of the built-in ones. Everything runs on the main thread.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/debug/VeskaDebugMenu.h"
#include "platform/core/Ref.h"
#include "platform/gui/GuiStyle.h"
#include "platform/math/Rect.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"

class VeskaDebugMenu_MainMenu;
class VeskaDebugMenuButton;

class VeskaDebugMenuManager : public platform::Component {
    KELMO_OBJECT(VeskaDebugMenuManager, platform::Component, "VeskaDebugMenuManager")
public:
    static constexpr std::string_view LOG_TAG = "[VeskaDebugMenuManager] ";
    static constexpr float TEXT_AREA_PADDING = 5.0f;
    static constexpr std::string_view MONOSPACE_FONT_NAME = "Droid Sans Mono";
    static constexpr int _pButtonColumnCountDefault = 6;
    static constexpr int _pButtonRowCountDefault = 4;

    VeskaDebugMenuManager();
    ~VeskaDebugMenuManager() override;

    /// The live manager, or none.
    static platform::Ref<VeskaDebugMenuManager> _pInstance();

    /// Builds the fonts, the main page, the built-in root pages and the layout.
    void Initialise();
    /// Screen areas, text sizes and scroll-bar sizes for the current screen; then every open
    /// page's sizes, bottom first.
    void RecalculateMenuSizes();
    /// A rectangle in fractions of the screen (x and width of its width, y and height of its
    /// height) in pixels.
    static platform::Rect DecimaltoScreenRect(const platform::Rect& rect);

    /// The grid of `menu` (null: the manager's own column and row counts) inside the button
    /// area: cell sizes, and the cell of a position (further positions continue downwards).
    float GetButtonWidth(const VeskaDebugMenu* menu) const;
    float GetButtonHeight(const VeskaDebugMenu* menu) const;
    platform::Rect GetButtonPosition(int position, const VeskaDebugMenu* menu) const;

    /// Pushes `newDebugMenu` over the current top (which stays shown beneath it) and shows it.
    /// A null page is ignored.
    void NavigateTo(std::shared_ptr<VeskaDebugMenu> newDebugMenu);
    /// Hides and pops the top page and shows the one below again (scroll positions reset);
    /// nothing when no page is open.
    void NavigateToPrevious();
    /// Goes back until no page is open.
    void ExitAllMenus();
    /// `NavigateToPrevious` on the live manager; nothing without one. Every back button's action.
    static void NavigateBack();
    /// Shows the page at the depth of its first place in the stack.
    void ShowMenu(const std::shared_ptr<VeskaDebugMenu>& menu, bool isNavigateBack);
    /// Hides the page only when going back.
    void HideMenu(const std::shared_ptr<VeskaDebugMenu>& menu, bool isNavigateBack);

    /// Appends the page to the root list unless it is there already (null is ignored).
    static void RegisterRootDebugMenu(std::shared_ptr<VeskaDebugMenu> newRootMenu);
    /// True when a root page has exactly that title.
    static bool HasRootDebugMenu(std::string_view menuName);
    /// Removes the first root page with that title; nothing when there is none.
    static void UnregisterRootDebugMenu(std::string_view menuName);
    /// Removes that page; nothing when it is not a root page.
    static void UnregisterRootDebugMenu(const VeskaDebugMenu* rootMenu);
    static const std::vector<std::shared_ptr<VeskaDebugMenu>>& rootMenus();

    /// Fills the main page (profiler toggle, one button per root page) and opens it.
    void OnShow();

    /// The three gestures a caller may take to open the menu: F12 held; exactly three touches;
    /// the gyroscope enabled with the z of its gravity above 0.866.
    static bool IsMenuLaunchInputHeld_Keyboard();
    static bool IsMenuLaunchInputHeld_TouchScreen();
    static bool IsMenuLaunchInputHeld_AppleTV();

    /// D-pad hooks; they do nothing.
    void OnRenderDpadUIButton(VeskaDebugMenu::IDpadUIButton&, const platform::Rect&) {}
    void OnDpadUIButtonsChanged(VeskaDebugMenu&) {}
    bool IsDpadUIButtonPressed(VeskaDebugMenu::IDpadUIButton&) const { return false; }

    /// True while a page is open.
    bool _pIsShowing() const { return !_navigationStack.empty(); }
    /// Screen height / the virtual screen height.
    float _pVirtualSizeScale() const;
    /// floor(screen height / virtual screen height × the designed scroll-bar width).
    float _pScrollBarWidth() const;
    const platform::Rect& _menuTitleArea() const { return _menuTitleAreaRect; }
    const platform::Rect& _menuInfoDisplayArea() const { return _menuInfoDisplayAreaRect; }
    const platform::Rect& _menuButtonArea() const { return _menuButtonAreaRect; }
    const platform::Rect& infoTextDisplayArea() const { return _infoTextDisplayArea; }

    const std::vector<std::shared_ptr<VeskaDebugMenu>>& navigationStack() const { return _navigationStack; }
    const std::shared_ptr<VeskaDebugMenu_MainMenu>& mainMenu() const { return _mainMenu; }

    int buttonColumns() const { return _buttonColoumns; }
    int buttonRows() const { return _buttonRows; }

    /// Designer data: the areas in screen fractions, the styles (font sizes designed for the
    /// virtual screen height) and the skin whose scroll bars and sliders are sized.
    void SetAreas(const platform::Rect& titleArea, const platform::Rect& infoDisplayArea,
                  const platform::Rect& buttonArea) {
        _titleArea = titleArea;
        _infoDisplayArea = infoDisplayArea;
        _buttonArea = buttonArea;
    }
    platform::GuiStyle& titleTextStyle() { return _titleTextStyle; }
    platform::GuiStyle& infoTextStyle() { return _infoTextStyle; }
    platform::GuiStyle& buttonTextStyle() { return _buttonTextStyle; }
    platform::GuiSkin& debugMenuSkin() { return _debugMenuSkin; }
    const platform::Font& monoSpaceFont() const { return _monoSpaceFont; }

    static void Reflect(platform::TypeBuilder<VeskaDebugMenuManager>& t) {
        t.Field("_virtualScreenHeight", &VeskaDebugMenuManager::_virtualScreenHeight, platform::kSerialized);
        t.Field("_titleArea", &VeskaDebugMenuManager::_titleArea, platform::kSerialized);
        t.Field("_infoDisplayArea", &VeskaDebugMenuManager::_infoDisplayArea, platform::kSerialized);
        t.Field("_buttonArea", &VeskaDebugMenuManager::_buttonArea, platform::kSerialized);
        t.Field("_buttonColoumns", &VeskaDebugMenuManager::_buttonColoumns, platform::kSerialized);
        t.Field("_buttonRows", &VeskaDebugMenuManager::_buttonRows, platform::kSerialized);
        t.Field("_buttonSpacing", &VeskaDebugMenuManager::_buttonSpacing, platform::kSerialized);
        t.Field("_scrollBarWidth", &VeskaDebugMenuManager::_scrollBarWidth, platform::kSerialized);
    }

protected:
    void OnWake() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void BuildSceneLoaderMenu();
    void BuildAssetReportMenu();

    float _virtualScreenHeight = 768.0f;
    platform::Rect _titleArea{0.0f, 0.0f, 1.0f, 0.08f};
    platform::Rect _infoDisplayArea{0.0f, 0.08f, 1.0f, 0.42f};
    platform::Rect _buttonArea{0.0f, 0.5f, 1.0f, 0.5f};
    int _buttonColoumns = _pButtonColumnCountDefault;
    int _buttonRows = _pButtonRowCountDefault;
    float _buttonSpacing = 5.0f;
    float _scrollBarWidth = 20.0f;
    platform::GuiStyle _titleTextStyle{.name = "debug menu title", .fontSize = 24};
    platform::GuiStyle _infoTextStyle{.name = "debug menu info", .fontSize = 14};
    platform::GuiStyle _buttonTextStyle{.name = "debug menu button", .fontSize = 16};
    platform::GuiSkin _debugMenuSkin;
    platform::Font _monoSpaceFont;
    float _titleTextFontHeight = -1.0f;
    float _infoTextFontHeight = -1.0f;
    float _buttonTextFont = -1.0f;
    platform::Rect _menuTitleAreaRect;
    platform::Rect _menuInfoDisplayAreaRect;
    platform::Rect _menuButtonAreaRect;
    platform::Rect _infoTextDisplayArea;
    std::shared_ptr<VeskaDebugMenu_MainMenu> _mainMenu;
    std::vector<std::shared_ptr<VeskaDebugMenu>> _navigationStack;
    bool _initialised = false;

    static platform::Ref<VeskaDebugMenuManager> _instance;
};
