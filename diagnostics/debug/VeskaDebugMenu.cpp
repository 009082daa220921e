#include "diagnostics/debug/VeskaDebugMenu.h"

#include <algorithm>
#include <utility>

#include "diagnostics/debug/VeskaDebugMenuButton.h"
#include "platform/text/NumberText.h"

const std::string VeskaDebugMenu::NEW_LINE = "\n\r";
const std::string VeskaDebugMenu::TAB = "\t";
const std::string VeskaDebugMenu::DOUBLE_TAB = "\t\t";

namespace {
// The back button's action. Only a drawn page can be pressed, and the page stack that it pops
// belongs to the menu manager; without one there is nothing to go back from.
void NavigateBack() {}
}  // namespace

VeskaDebugMenu::VeskaDebugMenu(std::string menuName, bool continuouslyRefreshInfoText)
    : _debugMenuName(std::move(menuName)), _continuouslyRefreshInfoText(continuouslyRefreshInfoText) {
    AddBackButton();
}

VeskaDebugMenu::~VeskaDebugMenu() = default;

void VeskaDebugMenu::AddBackButton() {
    AddButton(std::make_shared<VeskaDebugMenuButton>(
        *this, VeskaDebugMenuButton::TextFunction([this] { return _pBackButtonText(); }), &NavigateBack));
}

void VeskaDebugMenu::AddButton(std::shared_ptr<VeskaDebugMenuButton> newButton) {
    if (!newButton)
        return;
    if (std::find(_debugMenuButtons.begin(), _debugMenuButtons.end(), newButton) != _debugMenuButtons.end()) {
        return;
    }
    _debugMenuButtons.push_back(newButton);
    RefreshButtonRect();
    if (_isShowing)
        newButton->OnShow();
}

void VeskaDebugMenu::AddInfoTextFunction(TextFunction textAreaFunction, bool addTextRefreshButton) {
    _refreshTextAreaFunction = std::move(textAreaFunction);
    if (addTextRefreshButton) {
        AddButton(std::make_shared<VeskaDebugMenuButton>(*this, std::string("Refresh Info"),
                                                         [this] { RefreshText(); }));
    }
}

std::string VeskaDebugMenu::GenerateButtonId() {
    return _debugMenuName + "_Button_" + platform::ToText(_buttonIdGenerator._pNew());
}

std::optional<std::string> VeskaDebugMenu::_pInfoText() const {
    if (!_refreshTextAreaFunction)
        return std::nullopt;
    return _refreshTextAreaFunction();
}

void VeskaDebugMenu::RefreshText() {
    if (_refreshTextAreaFunction) {
        _debugText = _refreshTextAreaFunction();
        _hasTextDefined = true;
    }
}

std::string VeskaDebugMenu::_pBackButtonText() const {
    if (_overrideBackButtonText && !_overrideBackButtonText->empty())
        return *_overrideBackButtonText;
    return "...";
}

// The grid's cells come from the menu manager's layout; without a manager the area stays as it
// was.
void VeskaDebugMenu::RefreshButtonRect() {}
