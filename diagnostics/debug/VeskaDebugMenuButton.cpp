/*
 * Gives a menu button its id, text and press behaviour. The page calls `OnShow` to bring the text
 * up to date and `DrawGui` to draw the button and handle a press in the same call. The text is
 * cached between those moments, so a text function does not run on every drawing pass.
 */
#include "diagnostics/debug/VeskaDebugMenuButton.h"

#include <utility>

#include "diagnostics/debug/VeskaDebugMenuManager.h"
#include "platform/gui/Gui.h"

VeskaDebugMenuButton::DpadUINestedButton::DpadUINestedButton(VeskaDebugMenuButton& parentButton,
                                                             std::string_view nestedId)
    : _parentButton(&parentButton), _buttonId(parentButton._pButtonId() + "_" + std::string(nestedId)) {}

VeskaDebugMenuButton::VeskaDebugMenuButton(VeskaDebugMenu& parentMenu)
    : _parentMenu(&parentMenu), _buttonId(parentMenu.GenerateButtonId()) {}

VeskaDebugMenuButton::VeskaDebugMenuButton(VeskaDebugMenu& parentMenu, std::string buttonText, Action onPress)
    : VeskaDebugMenuButton(parentMenu) {
    _buttonText = std::move(buttonText);
    _onPress = std::move(onPress);
}

VeskaDebugMenuButton::VeskaDebugMenuButton(VeskaDebugMenu& parentMenu, TextFunction getButtonText,
                                           Action onPress)
    : VeskaDebugMenuButton(parentMenu) {
    _getButtonText = std::move(getButtonText);
    _onPress = std::move(onPress);
}

VeskaDebugMenuButton::VeskaDebugMenuButton(VeskaDebugMenu& parentMenu,
                                           std::shared_ptr<VeskaDebugMenu> navigateToOnPress)
    : VeskaDebugMenuButton(parentMenu) {
    // The title must be read before the pointer is moved into the member, which leaves the
    // parameter null.
    if (navigateToOnPress)
        _buttonText = navigateToOnPress->debugMenuName();
    _navigateToOnPress = std::move(navigateToOnPress);
}

VeskaDebugMenuButton::~VeskaDebugMenuButton() = default;

void VeskaDebugMenuButton::OnShow() {
    RefreshButtonText();
}

void VeskaDebugMenuButton::DrawGui(int buttonIndex) {
    platform::Ref<VeskaDebugMenuManager> manager = VeskaDebugMenuManager::_pInstance();
    if (!manager)
        return;
    const platform::Rect rect = manager->GetButtonPosition(buttonIndex, _parentMenu);
    if (platform::Gui::Button(rect, "")) {
        // An action takes precedence: when both are set, the target page is not opened.
        if (_onPress) {
            _onPress();
        } else if (_navigateToOnPress) {
            manager->NavigateTo(_navigateToOnPress);
        }
        // Runs before the label is drawn, so a toggle whose text goes from "Off" to "On" shows
        // "On" in the same pass.
        RefreshButtonText();
    }
    // Checked again because the press may have run code that removed the manager, whose text style
    // is needed here.
    if (manager)
        platform::Gui::Label(rect, _buttonText.value_or(std::string()), &manager->buttonTextStyle());
}

void VeskaDebugMenuButton::RefreshButtonText() {
    if (_getButtonText)
        _buttonText = _getButtonText();
}

std::string VeskaDebugMenuButton::ToString() const {
    return _buttonId + " [" + std::string(TypeFullName()) + "]";
}
