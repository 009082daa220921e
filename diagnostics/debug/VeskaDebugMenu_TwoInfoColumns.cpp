/*
 * Splits the info area in two and draws a separately scrolled text in each half. `OnPreShow` sets
 * the halves, `RefreshText` runs both text functions and measures the results, and `DrawInfoText`
 * draws what was stored. That order matters, because the measuring takes its width from the left
 * half.
 */
#include "diagnostics/debug/VeskaDebugMenu_TwoInfoColumns.h"

#include <utility>

#include "diagnostics/debug/VeskaDebugMenuButton.h"
#include "diagnostics/debug/VeskaDebugMenuManager.h"
#include "platform/gui/Gui.h"

VeskaDebugMenu_TwoInfoColumns::VeskaDebugMenu_TwoInfoColumns(std::string menuName)
    : VeskaDebugMenu(std::move(menuName), false) {}

void VeskaDebugMenu_TwoInfoColumns::AddInfoTextFunction(TextFunction textAreaFunction,
                                                        TextFunction secondTextAreaFunction,
                                                        bool addTextRefreshButton) {
    // A later call replaces both functions, but a refresh button added by an earlier call is not
    // removed here.
    _refreshTextAreaFunction = std::move(textAreaFunction);
    _secondColoumTextFunction = std::move(secondTextAreaFunction);
    if (addTextRefreshButton) {
        AddButton(std::make_shared<VeskaDebugMenuButton>(*this, std::string("Refresh Info"),
                                                         [this] { RefreshText(); }));
    }
}

void VeskaDebugMenu_TwoInfoColumns::OnPreShow() {
    VeskaDebugMenuManager* manager = Manager();
    if (!manager)
        return;
    const platform::Rect& area = manager->infoTextDisplayArea();
    // An area at x 10 with width 600 gives a left half from 10 and a right half from 310, each 300
    // wide.
    const float half = area.width / 2.0f;
    _leftSide = {area.x, area.y, half, area.height};
    _rightSide = {area.x + half, area.y, half, area.height};
}

void VeskaDebugMenu_TwoInfoColumns::RefreshText() {
    if (_secondColoumTextFunction) {
        _secondColumnDebugInfo = _secondColoumTextFunction();
        _hasDefinedSecondColoumn = true;
    }
    VeskaDebugMenu::RefreshText();
    VeskaDebugMenuManager* manager = Manager();
    // Without a manager the texts are still refreshed; only the content rectangles keep their
    // earlier sizes.
    if (!manager)
        return;
    const platform::GuiStyle& style = manager->infoTextStyle();
    // Room is left for the scroll bar and a gap of 5: a half of 300 with a bar of 15 leaves 280
    // for text. Both halves are equally wide, so one width serves both columns.
    const float width = _leftSide.width - (manager->_pScrollBarWidth() + 5.0f);
    _leftTextContentRect = {_leftSide.x, _leftSide.y, width, style.HeightAtWidth(_debugText, width)};
    _rightTextContentRect = {_leftSide.x, _leftSide.y, width,
                             style.HeightAtWidth(_secondColumnDebugInfo, width)};
}

void VeskaDebugMenu_TwoInfoColumns::DrawInfoText() {
    VeskaDebugMenuManager* manager = Manager();
    if (!manager || !_hasTextDefined)
        return;
    const platform::GuiStyle& style = manager->infoTextStyle();
    // The returned position is stored and passed in again at the next draw; otherwise scrolling
    // would not last.
    _leftScrollPosition =
        platform::Gui::BeginScrollView(_leftSide, _leftScrollPosition, _leftTextContentRect);
    platform::Gui::Label(_leftTextContentRect, _debugText, &style);
    platform::Gui::EndScrollView();
    if (!_hasDefinedSecondColoumn)
        return;
    _rightScrollPosition =
        platform::Gui::BeginScrollView(_rightSide, _rightScrollPosition, _rightTextContentRect);
    platform::Gui::Label(_rightTextContentRect, _secondColumnDebugInfo, &style);
    platform::Gui::EndScrollView();
}

VeskaDebugMenu_MainMenu::VeskaDebugMenu_MainMenu(std::string menuName)
    : VeskaDebugMenu_TwoInfoColumns(std::move(menuName)) {
    // Empty functions rather than none, so a refresh marks the right column as defined too.
    AddInfoTextFunction([] { return std::string(); }, [] { return std::string(); }, false);
}
