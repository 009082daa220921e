#pragma once
// VeskaDebugMenuButton: a button of one debug-menu page that runs an action when pressed. Its
// text is fixed, or re-read from a text function whenever the button is shown or pressed. Its
// id comes from the page at construction; the button is not on the page until the page's
// `AddButton` adds it. The button refers to its page without owning it: the page must outlive
// the button's use.

#include <functional>
#include <optional>
#include <string>

class VeskaDebugMenu;

class VeskaDebugMenuButton {
public:
    using Action = std::function<void()>;
    using TextFunction = std::function<std::string()>;

    /// A button of `parentMenu` with no text and no action; its id is the page's next one.
    explicit VeskaDebugMenuButton(VeskaDebugMenu& parentMenu);
    /// Fixed text; `onPress` (may be empty) runs when the button is pressed.
    VeskaDebugMenuButton(VeskaDebugMenu& parentMenu, std::string buttonText, Action onPress);
    /// Text read from `getButtonText` at the first text refresh (none until then).
    VeskaDebugMenuButton(VeskaDebugMenu& parentMenu, TextFunction getButtonText, Action onPress);
    virtual ~VeskaDebugMenuButton();
    VeskaDebugMenuButton(const VeskaDebugMenuButton&) = delete;
    VeskaDebugMenuButton& operator=(const VeskaDebugMenuButton&) = delete;

    VeskaDebugMenu& _pMenu() const { return *_parentMenu; }
    const std::string& _pButtonId() const { return _buttonId; }
    /// The text drawn on the button; none while a text function has not run yet.
    const std::optional<std::string>& buttonText() const { return _buttonText; }
    /// What a press runs (may be empty).
    const Action& onPress() const { return _onPress; }

    /// Called when the page shows the button: refreshes its text.
    virtual void OnShow();
    /// With a text function, the text becomes its result.
    void RefreshButtonText();

private:
    VeskaDebugMenu* _parentMenu;
    std::string _buttonId;
    std::optional<std::string> _buttonText;
    TextFunction _getButtonText;
    Action _onPress;
};
