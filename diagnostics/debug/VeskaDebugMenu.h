#pragma once
// VeskaDebugMenu: one page of the on-screen debug menu: a title, a scrollable grid of buttons
// whose first button leads back to the previous page, and a scrollable info area that shows a
// text produced by a function of the page's owner (or, failing that, an area the owner draws
// by hand). Pages are plain objects shared between their owner and the menu (hold them in a
// std::shared_ptr); the menu manager (VeskaDebugMenuManager) shows, hides and draws them. A page
// owns the buttons it holds; a button refers to its page without owning it, so a page outlives
// its buttons' use, and a page must stay alive while it is being drawn.
//
// Nothing here logs or fails. Construction, buttons, the text function and the info-area
// delegate work without a menu manager; layout and drawing read the manager's layout and do
// nothing (the rectangles stay as they were) while there is none.
//
// For d-pad focus navigation a page is a screen with fixed answers: no elements of its own,
// blocking, scrolling vertically, at the depth it has in the menu's page stack.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/utilities/SimpleIntegerIdGenerator.h"
#include "platform/core/Event.h"
#include "platform/gui/GuiStyle.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "ui/input/DpadUI.h"

class VeskaDebugMenuButton;
class VeskaDebugMenuManager;

class VeskaDebugMenu : public VeskaEngine::DpadUI::IScreen {
public:
    using TextFunction = std::function<std::string()>;
    /// Draws the info area by hand: the content rectangle and the info text style.
    using DDrawInfoAreaGUI =
        std::function<void(const platform::Rect& contentRect, const platform::GuiStyle& style)>;

    /// Anything a page lays out for d-pad use.
    class IDpadUIButton {
    public:
        virtual ~IDpadUIButton() = default;
        virtual VeskaDebugMenu& _pMenu() const = 0;
        virtual const std::string& _pButtonId() const = 0;
        virtual void SetRect(const platform::Rect& rect) = 0;
    };

    /// "\n\r" (line feed, then carriage return): the line end of every debug info text.
    static const std::string NEW_LINE;
    static const std::string TAB;
    static const std::string DOUBLE_TAB;

    /// A page titled `menuName` holding only its back button (id: the title, "_Button_", 0),
    /// whose press goes back one page (`VeskaDebugMenuManager::NavigateBack`), and an empty info
    /// text. With `continuouslyRefreshInfoText` the page runs its text function again after every
    /// drawing pass; otherwise only when it is shown or its text is refreshed.
    explicit VeskaDebugMenu(std::string menuName, bool continuouslyRefreshInfoText = false);
    ~VeskaDebugMenu() override;
    VeskaDebugMenu(const VeskaDebugMenu&) = delete;
    VeskaDebugMenu& operator=(const VeskaDebugMenu&) = delete;

    /// Appends the button unless the page already holds that object (it then stays where it
    /// is); refreshes the button area, and refreshes the button's text at once when the page
    /// is showing. A null button is ignored.
    void AddButton(std::shared_ptr<VeskaDebugMenuButton> newButton);
    /// Removes the button when the page holds it; every later button moves one cell back.
    void RemoveButton(const std::shared_ptr<VeskaDebugMenuButton>& button);
    /// Removes every button, then adds a new back button (numbered on: ids are never reused).
    void RemoveAllButtons();
    /// The first button that opens `navigateToMenu`; null when there is none.
    std::shared_ptr<VeskaDebugMenuButton> FindButtonByNavigateTo(const VeskaDebugMenu* navigateToMenu) const;

    /// Sets the function whose result the page shows as its info text, replacing any earlier
    /// one. With `addTextRefreshButton` it also appends a button "Refresh Info" that refreshes
    /// the text once (through `RefreshText`, so an override runs).
    void AddInfoTextFunction(TextFunction textAreaFunction, bool addTextRefreshButton = true);
    /// Sets the delegate that draws the info area while the page has never had a text.
    void AddInfoAreaFunction(DDrawInfoAreaGUI drawInfoAreaGUI);

    /// The title, "_Button_" and the page's next button number (ids are never reused).
    std::string GenerateButtonId();

    /// Runs the text function and returns its result; none when the page has no function.
    std::optional<std::string> _pInfoText() const;
    /// Shows `value` (none reads as "") through one text refresh, keeping the page's own text
    /// function: a page without one keeps the text until it is set again, a page with one
    /// replaces it at its next refresh.
    void _pInfoText(std::optional<std::string> value);

    /// The menu shows the page at `menuDepth`: `OnPreShow`, sizes and text refreshed (scroll
    /// positions back to the start), every button's text refreshed, `OnShown`, then `_onShown`.
    void Show(int menuDepth);
    /// The menu hides the page: depth -1, `OnHidden`, then `_onHidden`.
    void Hide();

    /// Draws the title, the button grid and the info area in the manager's layout (inside a GUI
    /// pass); with continuous refresh the text is refreshed afterwards. The buttons are drawn
    /// from a copy of the list, so a press may change the page's buttons.
    virtual void DrawGui();
    /// Scroll positions back to (0, 0), then the text and the button area refreshed.
    virtual void RecalculateSizes();
    /// Re-runs the text function (when there is one) and keeps its result as the page's text;
    /// then sizes the info content to the text (with a manager).
    virtual void RefreshText();

    // D-pad screen answers.
    int _pElementCount() const override { return 0; }
    VeskaEngine::DpadUI::IElement* GetElement(int) override { return nullptr; }
    VeskaEngine::DpadUI::IElement* _pInitialFocusElement() override { return nullptr; }
    int _pDepth() const override { return _menuDepth; }
    bool _pIsBlocking() const override { return true; }
    bool _pIsScrollingHorizontal() const override { return false; }
    bool _pIsScrollingVertical() const override { return true; }
    std::optional<int> GetBlockingElementDepth() const override { return std::nullopt; }
    void OnElementGainedFocus(VeskaEngine::DpadUI::IElement*) override {}
    void OnElementLostFocus(VeskaEngine::DpadUI::IElement*) override {}
    /// Hooks for buttons laid out for d-pad use; they do nothing.
    virtual void OnRenderDpadUIButton(IDpadUIButton&, const platform::Rect&) {}
    virtual void OnRemoveDpadUIButton(IDpadUIButton&) {}

    const std::string& debugMenuName() const { return _debugMenuName; }
    /// Buttons in grid order; element 0 is the back button.
    const std::vector<std::shared_ptr<VeskaDebugMenuButton>>& debugMenuButtons() const {
        return _debugMenuButtons;
    }
    /// The last text the function produced ("" until then).
    const std::string& debugText() const { return _debugText; }
    bool hasTextDefined() const { return _hasTextDefined; }
    int menuDepth() const { return _menuDepth; }
    const platform::Vector2& infoScrollPosition() const { return _infoScrollPosition; }
    const platform::Vector2& buttonScrollPosition() const { return _buttonScrollPosition; }
    const platform::Rect& textContentRect() const { return _textContentRect; }
    const platform::Rect& buttonRect() const { return _buttonRect; }

    bool _pContinuouslyRefreshInfoText() const { return _continuouslyRefreshInfoText; }
    void _pContinuouslyRefreshInfoText(bool value) { _continuouslyRefreshInfoText = value; }
    bool _pIsSingleColumn() const { return _isSingleColumn; }
    void _pIsSingleColumn(bool value) { _isSingleColumn = value; }
    /// Replaces the back button's text; none (the default) or empty means no override.
    const std::optional<std::string>& _pOverrideBackButtonText() const { return _overrideBackButtonText; }
    void _pOverrideBackButtonText(std::optional<std::string> value) {
        _overrideBackButtonText = std::move(value);
    }
    /// The override when it is set and not empty, else "...".
    std::string _pBackButtonText() const;
    bool _pIsShowing() const { return _isShowing; }
    /// 1 for a single-column page, else the manager's column count (6 without a manager).
    int _pColumnCount() const;
    /// The manager's row count (4 without a manager).
    int _pRowCount() const;

    /// Raised with the page at the end of `Show` and of `Hide`.
    platform::Event<VeskaDebugMenu&> _onShown;
    platform::Event<VeskaDebugMenu&> _onHidden;

protected:
    virtual void OnPreShow() {}
    virtual void OnShown() {}
    virtual void OnHidden() {}
    virtual void DrawButtons();
    virtual void DrawInfoText();
    /// Recomputes the content area of the button grid (the menu manager's layout).
    void RefreshButtonRect();
    /// The live manager, or null.
    static VeskaDebugMenuManager* Manager();

    std::string _debugMenuName;
    std::vector<std::shared_ptr<VeskaDebugMenuButton>> _debugMenuButtons;
    VeskaEngine::SimpleIntegerIdGenerator _buttonIdGenerator;
    TextFunction _refreshTextAreaFunction;
    DDrawInfoAreaGUI _drawInfoAreaGUI;
    std::string _debugText;
    bool _hasTextDefined = false;
    platform::Vector2 _infoScrollPosition;
    platform::Vector2 _buttonScrollPosition;
    platform::Rect _textContentRect;
    platform::Rect _buttonRect;
    bool _isShowing = false;
    int _menuDepth = -1;

private:
    void AddBackButton();

    bool _continuouslyRefreshInfoText = false;
    bool _isSingleColumn = false;
    std::optional<std::string> _overrideBackButtonText;
};
