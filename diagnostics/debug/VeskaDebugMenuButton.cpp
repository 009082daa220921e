#include "diagnostics/debug/VeskaDebugMenuButton.h"

#include <utility>

#include "diagnostics/debug/VeskaDebugMenu.h"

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

VeskaDebugMenuButton::~VeskaDebugMenuButton() = default;

void VeskaDebugMenuButton::OnShow() {
    RefreshButtonText();
}

void VeskaDebugMenuButton::RefreshButtonText() {
    if (_getButtonText)
        _buttonText = _getButtonText();
}
