#pragma once
// VeskaDebugMenu: one page of the on-screen debug menu: a title, a grid of buttons whose first
// button leads back to the previous page, and an info text produced by a function of the page's
// owner. Pages are plain objects shared between their owner and the menu (hold them in a
// std::shared_ptr); the menu manager shows, hides and draws them. A page owns the buttons it
// holds; a button refers to its page without owning it, so a page outlives its buttons' use.
//
// Nothing here logs or fails; construction, buttons and the text function work without a menu
// manager.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/utilities/SimpleIntegerIdGenerator.h"

class VeskaDebugMenuButton;

class VeskaDebugMenu {
public:
    using TextFunction = std::function<std::string()>;

    /// "\n\r" (line feed, then carriage return): the line end of every debug info text.
    static const std::string NEW_LINE;
    static const std::string TAB;
    static const std::string DOUBLE_TAB;

    /// A page titled `menuName` holding only its back button (id: the title, "_Button_", 0)
    /// and an empty info text. With `continuouslyRefreshInfoText` the page runs its text
    /// function again after every drawing pass while shown; otherwise only when it is shown or
    /// its text is refreshed.
    explicit VeskaDebugMenu(std::string menuName, bool continuouslyRefreshInfoText = false);
    virtual ~VeskaDebugMenu();
    VeskaDebugMenu(const VeskaDebugMenu&) = delete;
    VeskaDebugMenu& operator=(const VeskaDebugMenu&) = delete;

    /// Appends the button unless the page already holds that object (it then stays where it
    /// is); refreshes the button area, and refreshes the button's text at once when the page
    /// is showing. A null button is ignored.
    void AddButton(std::shared_ptr<VeskaDebugMenuButton> newButton);

    /// Sets the function whose result the page shows as its info text, replacing any earlier
    /// one. With `addTextRefreshButton` it also appends a button "Refresh Info" that refreshes
    /// the text once (through `RefreshText`, so an override runs).
    void AddInfoTextFunction(TextFunction textAreaFunction, bool addTextRefreshButton = true);

    /// The title, "_Button_" and the page's next button number (ids are never reused).
    std::string GenerateButtonId();

    /// Runs the text function and returns its result; none when the page has no function.
    std::optional<std::string> _pInfoText() const;

    /// Re-runs the text function (when there is one) and keeps its result as the page's text.
    virtual void RefreshText();

    const std::string& debugMenuName() const { return _debugMenuName; }
    /// Buttons in grid order; element 0 is the back button.
    const std::vector<std::shared_ptr<VeskaDebugMenuButton>>& debugMenuButtons() const {
        return _debugMenuButtons;
    }
    /// The last text the function produced ("" until then).
    const std::string& debugText() const { return _debugText; }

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

protected:
    /// Recomputes the content area of the button grid (the menu manager's layout).
    void RefreshButtonRect();

    std::string _debugMenuName;
    std::vector<std::shared_ptr<VeskaDebugMenuButton>> _debugMenuButtons;
    VeskaEngine::SimpleIntegerIdGenerator _buttonIdGenerator;
    TextFunction _refreshTextAreaFunction;
    std::string _debugText;
    bool _hasTextDefined = false;
    bool _isShowing = false;
    int _menuDepth = -1;

private:
    void AddBackButton();

    bool _continuouslyRefreshInfoText = false;
    bool _isSingleColumn = false;
    std::optional<std::string> _overrideBackButtonText;
};
