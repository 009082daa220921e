#pragma once
// VeskaDebugMenu_TwoInfoColumns: a debug page whose info area is split into two text columns
// that scroll on their own: the left shows the page's text function, the right a second
// function. A column is drawn only once its function has run (the right one only after the left
// one). The column scroll positions are kept while the page is hidden and shown again.
//
// VeskaDebugMenu_MainMenu: the menu's main page, two empty columns; the menu manager adds its
// buttons.

#include <string>

#include "diagnostics/debug/VeskaDebugMenu.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

class VeskaDebugMenu_TwoInfoColumns : public VeskaDebugMenu {
public:
    explicit VeskaDebugMenu_TwoInfoColumns(std::string menuName);

    using VeskaDebugMenu::AddInfoTextFunction;
    /// The left (the page's text function) and the right column's functions; with
    /// `addTextRefreshButton` a "Refresh Info" button that refreshes both.
    void AddInfoTextFunction(TextFunction textAreaFunction, TextFunction secondTextAreaFunction,
                             bool addTextRefreshButton = true);

    /// The right column first, then the left (the base refresh); each column's content sized to
    /// its text at the left half's width.
    void RefreshText() override;

    const std::string& secondColumnDebugInfo() const { return _secondColumnDebugInfo; }
    bool hasDefinedSecondColoumn() const { return _hasDefinedSecondColoumn; }
    const platform::Rect& leftSide() const { return _leftSide; }
    const platform::Rect& rightSide() const { return _rightSide; }

protected:
    /// Splits the manager's info area into the two halves.
    void OnPreShow() override;
    void DrawInfoText() override;

private:
    TextFunction _secondColoumTextFunction;
    std::string _secondColumnDebugInfo;
    bool _hasDefinedSecondColoumn = false;
    platform::Rect _leftSide;
    platform::Rect _rightSide;
    platform::Vector2 _leftScrollPosition;
    platform::Vector2 _rightScrollPosition;
    platform::Rect _leftTextContentRect;
    platform::Rect _rightTextContentRect;
};

class VeskaDebugMenu_MainMenu : public VeskaDebugMenu_TwoInfoColumns {
public:
    explicit VeskaDebugMenu_MainMenu(std::string menuName);
};
