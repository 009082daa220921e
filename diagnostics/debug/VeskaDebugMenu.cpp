/*
 * Keeps one menu page's buttons, info text and scroll state, and draws them in the layout that the
 * manager supplies. Showing a page resets scrolling, runs the text function, measures the result
 * and refreshes the button texts; drawing then uses those stored results. Changes to the button
 * list go through `AddButton` and `RemoveButton`, which keep the scrollable content area in step
 * with the number of buttons. Presses and text functions run owner code that may change the page,
 * so loops that call buttons work on a copy of the list.
 */
#include "diagnostics/debug/VeskaDebugMenu.h"

#include <algorithm>
#include <utility>

#include "diagnostics/debug/VeskaDebugMenuButton.h"
#include "diagnostics/debug/VeskaDebugMenuManager.h"
#include "foundation/extensions/GeometryExtensions.h"
#include "platform/gui/Gui.h"
#include "platform/text/NumberText.h"

const std::string VeskaDebugMenu::NEW_LINE = "\n\r";
const std::string VeskaDebugMenu::TAB = "\t";
const std::string VeskaDebugMenu::DOUBLE_TAB = "\t\t";

VeskaDebugMenu::VeskaDebugMenu(std::string menuName, bool continuouslyRefreshInfoText)
    : _debugMenuName(std::move(menuName)), _continuouslyRefreshInfoText(continuouslyRefreshInfoText) {
    AddBackButton();
}

VeskaDebugMenu::~VeskaDebugMenu() = default;

VeskaDebugMenuManager* VeskaDebugMenu::Manager() {
    return VeskaDebugMenuManager::_pInstance().Get();
}

void VeskaDebugMenu::AddBackButton() {
    // The text is a function, not a fixed string, so an override set later appears the next time
    // this button refreshes its text.
    AddButton(std::make_shared<VeskaDebugMenuButton>(
        *this, VeskaDebugMenuButton::TextFunction([this] { return _pBackButtonText(); }),
        &VeskaDebugMenuManager::NavigateBack));
}

void VeskaDebugMenu::AddButton(std::shared_ptr<VeskaDebugMenuButton> newButton) {
    if (!newButton)
        return;
    // Compares object identity, not text or id: two separate buttons with the same text are both
    // kept.
    if (std::find(_debugMenuButtons.begin(), _debugMenuButtons.end(), newButton) != _debugMenuButtons.end()) {
        return;
    }
    _debugMenuButtons.push_back(newButton);
    RefreshButtonRect();
    if (_isShowing)
        newButton->OnShow();
}

void VeskaDebugMenu::RemoveButton(const std::shared_ptr<VeskaDebugMenuButton>& button) {
    const auto found = std::find(_debugMenuButtons.begin(), _debugMenuButtons.end(), button);
    if (found == _debugMenuButtons.end())
        return;
    _debugMenuButtons.erase(found);
    RefreshButtonRect();
}

void VeskaDebugMenu::RemoveAllButtons() {
    // Passes a copy of the pointer because `RemoveButton` takes a reference; a reference to the
    // vector's own element would be invalidated by the erase.
    while (!_debugMenuButtons.empty())
        RemoveButton(std::shared_ptr<VeskaDebugMenuButton>(_debugMenuButtons.back()));
    // The list is empty here, which is what puts the new back button at element 0.
    AddBackButton();
}

std::shared_ptr<VeskaDebugMenuButton> VeskaDebugMenu::FindButtonByNavigateTo(
    const VeskaDebugMenu* navigateToMenu) const {
    for (const auto& button : _debugMenuButtons) {
        if (button && button->navigateToOnPress().get() == navigateToMenu)
            return button;
    }
    return nullptr;
}

void VeskaDebugMenu::AddInfoTextFunction(TextFunction textAreaFunction, bool addTextRefreshButton) {
    // Only stores the function. The text on screen changes at the next `RefreshText`, for example
    // from `Show` or the button below.
    _refreshTextAreaFunction = std::move(textAreaFunction);
    if (addTextRefreshButton) {
        AddButton(std::make_shared<VeskaDebugMenuButton>(*this, std::string("Refresh Info"),
                                                         [this] { RefreshText(); }));
    }
}

void VeskaDebugMenu::AddInfoAreaFunction(DDrawInfoAreaGUI drawInfoAreaGUI) {
    _drawInfoAreaGUI = std::move(drawInfoAreaGUI);
}

std::string VeskaDebugMenu::GenerateButtonId() {
    // The button constructor calls this, so a button that is created but never added still uses up
    // a number. For a page titled MAIN the ids run MAIN_Button_0, MAIN_Button_1 and so on.
    return _debugMenuName + "_Button_" + platform::ToText(_buttonIdGenerator._pNew());
}

std::optional<std::string> VeskaDebugMenu::_pInfoText() const {
    if (!_refreshTextAreaFunction)
        return std::nullopt;
    // Runs the function on every call and leaves `_debugText` untouched, so the result can differ
    // from the text being drawn.
    return _refreshTextAreaFunction();
}

void VeskaDebugMenu::_pInfoText(std::optional<std::string> value) {
    // Sets the page's function aside and puts a constant one in its place, so that the given text
    // goes through the same storing and measuring as any other, including an override of
    // `RefreshText`. The original is put back on both the normal and the throwing path; otherwise
    // the page would stay stuck on the constant.
    TextFunction own = std::move(_refreshTextAreaFunction);
    _refreshTextAreaFunction = [text = value.value_or(std::string())] { return text; };
    try {
        RefreshText();
    } catch (...) {
        _refreshTextAreaFunction = std::move(own);
        throw;
    }
    _refreshTextAreaFunction = std::move(own);
}

void VeskaDebugMenu::Show(int menuDepth) {
    OnPreShow();
    // Set before the refreshes so that a button added by the text function already counts as being
    // on a showing page.
    _isShowing = true;
    RecalculateSizes();
    // A button's text function may add or remove buttons, which would invalidate iteration over
    // the member list.
    const auto buttons = _debugMenuButtons;
    for (const auto& button : buttons) {
        if (button)
            button->OnShow();
    }
    // Assigned after the refreshes, so text functions run above still read the previous depth (-1
    // after `Hide`), while `OnShown` and the event handlers read the new one.
    _menuDepth = menuDepth;
    OnShown();
    _onShown.Raise(*this);
}

void VeskaDebugMenu::Hide() {
    _menuDepth = -1;
    _isShowing = false;
    OnHidden();
    _onHidden.Raise(*this);
}

void VeskaDebugMenu::DrawGui() {
    VeskaDebugMenuManager* manager = Manager();
    if (!manager)
        return;
    platform::Gui::Label(manager->_menuTitleArea(), _debugMenuName, &manager->titleTextStyle());
    DrawButtons();
    DrawInfoText();
    // Comes after drawing, so the result of this refresh is seen in the next pass.
    if (_pContinuouslyRefreshInfoText())
        RefreshText();
}

void VeskaDebugMenu::RecalculateSizes() {
    _infoScrollPosition = {};
    _buttonScrollPosition = {};
    RefreshText();
    RefreshButtonRect();
}

void VeskaDebugMenu::RefreshText() {
    if (_refreshTextAreaFunction) {
        _debugText = _refreshTextAreaFunction();
        // An empty result also counts as a text, and from then on `DrawInfoText` draws the label
        // instead of calling the delegate.
        _hasTextDefined = true;
    }
    VeskaDebugMenuManager* manager = Manager();
    if (!manager)
        return;
    // Without a text, this is the rectangle the delegate receives: an area 400 wide with a 15 wide
    // scroll bar gives 400 - (15 + 5) = 380. With a text, the width and height are replaced by the
    // measured size, so 200 by 40 gives 201 by 40, and only the position is kept.
    _textContentRect = manager->infoTextDisplayArea();
    _textContentRect.width -= manager->_pScrollBarWidth() + 5.0f;
    if (_hasTextDefined) {
        const platform::Vector2 size = manager->infoTextStyle().MeasureLine(_debugText);
        _textContentRect.width = size.x + 1.0f;
        _textContentRect.height = size.y;
    }
}

void VeskaDebugMenu::DrawButtons() {
    VeskaDebugMenuManager* manager = Manager();
    if (!manager)
        return;
    _buttonScrollPosition =
        platform::Gui::BeginScrollView(manager->_menuButtonArea(), _buttonScrollPosition, _buttonRect);
    platform::Gui::SetEnabled(true);
    // A press may rebuild the list; the copy also keeps the pressed button alive.
    const auto buttons = _debugMenuButtons;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i])
            buttons[i]->DrawGui(static_cast<int>(i));
    }
    // Fills the unused grid cells with disabled, half-transparent blanks. With 6 columns, 4 rows
    // and 3 buttons, positions 3 to 23 are filled; with 24 or more buttons the loop does not run.
    platform::Gui::SetEnabled(false);
    const platform::Color color = platform::Gui::color();
    platform::Gui::SetColor(platform::Color(color.r, color.g, color.b, 0.5f));
    // Looked up again because a press in the loop above may have run code that affects the
    // manager.
    if (VeskaDebugMenuManager* layout = Manager()) {
        for (int position = static_cast<int>(buttons.size()); position < _pColumnCount() * _pRowCount();
             ++position)
            platform::Gui::Button(layout->GetButtonPosition(position, this), "");
    }
    // Puts the colour and enabled state back, or the info area drawn next would be dimmed and
    // disabled too.
    platform::Gui::SetColor(color);
    platform::Gui::SetEnabled(true);
    platform::Gui::EndScrollView();
}

void VeskaDebugMenu::DrawInfoText() {
    VeskaDebugMenuManager* manager = Manager();
    if (!manager)
        return;
    const platform::Rect& area = manager->infoTextDisplayArea();
    platform::Gui::BeginArea(area);
    _infoScrollPosition = platform::Gui::BeginLayoutScrollView(_infoScrollPosition, area.width, area.height);
    if (_hasTextDefined) {
        platform::Gui::LayoutLabel(_debugText, &manager->infoTextStyle(), _textContentRect.width,
                                   _textContentRect.height);
    } else if (_drawInfoAreaGUI) {
        _drawInfoAreaGUI(_textContentRect, manager->infoTextStyle());
    }
    platform::Gui::EndLayoutScrollView();
    platform::Gui::EndArea();
}

void VeskaDebugMenu::RefreshButtonRect() {
    VeskaDebugMenuManager* manager = Manager();
    if (!manager)
        return;
    // Starts from cell 0 and grows to take in the cell of each further button. An empty list, as
    // during `RemoveAllButtons`, therefore still gives the area of one cell.
    platform::Rect rect = manager->GetButtonPosition(0, this);
    for (std::size_t position = 1; position < _debugMenuButtons.size(); ++position)
        rect = Extensions::Combine(rect, manager->GetButtonPosition(static_cast<int>(position), this));
    rect.width -= manager->_pScrollBarWidth() + 5.0f;
    _buttonRect = rect;
}

std::string VeskaDebugMenu::_pBackButtonText() const {
    if (_overrideBackButtonText && !_overrideBackButtonText->empty())
        return *_overrideBackButtonText;
    return "...";
}

int VeskaDebugMenu::_pColumnCount() const {
    if (_isSingleColumn)
        return 1;
    VeskaDebugMenuManager* manager = Manager();
    return manager ? manager->buttonColumns() : VeskaDebugMenuManager::_pButtonColumnCountDefault;
}

int VeskaDebugMenu::_pRowCount() const {
    VeskaDebugMenuManager* manager = Manager();
    return manager ? manager->buttonRows() : VeskaDebugMenuManager::_pButtonRowCountDefault;
}
