#pragma once
// VeskaDebugMenuButton: a button of one debug-menu page that runs an action or, without one,
// opens another page when pressed. Its text is fixed, or re-read from a text function whenever
// the button is shown or pressed. Its id comes from the page at construction; the button is not
// on the page until the page's `AddButton` adds it. The button refers to its page without owning
// it (the page must outlive the button's use) and holds the page it opens.
//
// For d-pad focus navigation a button is an element with fixed answers (depth 0, always visible,
// the rectangle given by `SetRect`, zero until then).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "diagnostics/debug/VeskaDebugMenu.h"
#include "platform/math/Rect.h"
#include "ui/input/DpadUI.h"

class VeskaDebugMenuButton : public VeskaDebugMenu::IDpadUIButton, public VeskaEngine::DpadUI::IElement {
public:
    using Action = std::function<void()>;
    using TextFunction = std::function<std::string()>;

    /// A button laid out for d-pad use inside another button: id = the parent's id, "_" and
    /// `nestedId`. Its page is the parent button's page.
    class DpadUINestedButton : public VeskaDebugMenu::IDpadUIButton, public VeskaEngine::DpadUI::IElement {
    public:
        DpadUINestedButton(VeskaDebugMenuButton& parentButton, std::string_view nestedId);

        VeskaDebugMenu& _pMenu() const override { return _parentButton->_pMenu(); }
        const std::string& _pButtonId() const override { return _buttonId; }
        void SetRect(const platform::Rect& rect) override { _rect = rect; }
        VeskaEngine::DpadUI::IScreen* _pScreen() override { return &_parentButton->_pMenu(); }
        platform::Rect _pRect() const override { return _rect; }
        int _pDepth() const override { return 0; }
        bool _pIsVisible() const override { return true; }
        void RefreshRect() override {}
        void OnGainedFocus() override {}
        void OnLostFocus() override {}

    private:
        VeskaDebugMenuButton* _parentButton;
        std::string _buttonId;
        platform::Rect _rect;
    };

    /// A button of `parentMenu` with no text and no action; its id is the page's next one.
    explicit VeskaDebugMenuButton(VeskaDebugMenu& parentMenu);
    /// Fixed text; `onPress` (may be empty) runs when the button is pressed.
    VeskaDebugMenuButton(VeskaDebugMenu& parentMenu, std::string buttonText, Action onPress);
    /// Text read from `getButtonText` at the first text refresh (none until then).
    VeskaDebugMenuButton(VeskaDebugMenu& parentMenu, TextFunction getButtonText, Action onPress);
    /// Opens `navigateToOnPress` when pressed; the text is that page's title now (kept when the
    /// page renames itself later).
    VeskaDebugMenuButton(VeskaDebugMenu& parentMenu, std::shared_ptr<VeskaDebugMenu> navigateToOnPress);
    ~VeskaDebugMenuButton() override;
    VeskaDebugMenuButton(const VeskaDebugMenuButton&) = delete;
    VeskaDebugMenuButton& operator=(const VeskaDebugMenuButton&) = delete;

    VeskaDebugMenu& _pMenu() const override { return *_parentMenu; }
    const std::string& _pButtonId() const override { return _buttonId; }
    void SetRect(const platform::Rect& rect) override { _buttonRect = rect; }
    VeskaEngine::DpadUI::IScreen* _pScreen() override { return _parentMenu; }
    platform::Rect _pRect() const override { return _buttonRect; }
    int _pDepth() const override { return 0; }
    bool _pIsVisible() const override { return true; }
    void RefreshRect() override {}
    void OnGainedFocus() override {}
    void OnLostFocus() override {}

    /// The text drawn on the button; none while a text function has not run yet.
    const std::optional<std::string>& buttonText() const { return _buttonText; }
    /// What a press runs (may be empty).
    const Action& onPress() const { return _onPress; }
    /// The page a press opens when there is no action (may be null).
    const std::shared_ptr<VeskaDebugMenu>& navigateToOnPress() const { return _navigateToOnPress; }

    /// Called when the page shows the button: refreshes its text.
    virtual void OnShow();
    /// Draws the button in the grid cell `buttonIndex` of its page (inside a GUI pass); a press
    /// runs the action, or else opens the target page, then refreshes the text.
    virtual void DrawGui(int buttonIndex);
    /// With a text function, the text becomes its result.
    void RefreshButtonText();

    /// The id and the type's full name: "SYSTEM INFO_Button_3 [VeskaDebugMenuButton]".
    std::string ToString() const;

protected:
    /// The full name of the button's type, for its text form.
    virtual std::string_view TypeFullName() const { return "VeskaDebugMenuButton"; }

private:
    VeskaDebugMenu* _parentMenu;
    std::string _buttonId;
    std::optional<std::string> _buttonText;
    TextFunction _getButtonText;
    Action _onPress;
    std::shared_ptr<VeskaDebugMenu> _navigateToOnPress;
    platform::Rect _buttonRect;
};
