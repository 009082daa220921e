#pragma once
// VeskaDebugMenu_SceneHierarchy: the "SCENE HIERARCHY" debug page: the root objects of the
// loaded scenes (sorted by name, ordinal case-insensitive; roots whose hide flags are exactly 8
// or 61 are left out), and for the object being browsed: an on/off toggle, "^" to its parent
// (or back to the roots), one button per child and one "# Type" button per component, which
// opens the component in the page's inspector ("COMPONENT").
//
// The roots are scanned again each time the page is shown; the object being browsed is kept
// across hiding and showing. Objects are held by handle: a destroyed current object counts as
// none, and the page lists the roots at its next refresh.

#include <memory>
#include <string>
#include <vector>

#include "diagnostics/debug/VeskaDebugMenu.h"
#include "diagnostics/debug/VeskaDebugMenu_SystemObject.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

class VeskaDebugMenu_SceneHierarchy : public VeskaDebugMenu {
public:
    static constexpr std::string_view LOG_TAG = "[VeskaDebugMenu_SceneHierarchy] ";
    static constexpr std::string_view PARENT_BUTTON_LABEL = "^";
    static constexpr std::string_view BUTTON_LABEL_ON = "[ON]";
    static constexpr std::string_view BUTTON_LABEL_OFF = "[OFF]";

    explicit VeskaDebugMenu_SceneHierarchy(std::string menuName);

    /// The roots of every loaded scene (the surviving one included) that no hide flag keeps
    /// out, sorted by name; shared by every hierarchy page.
    static void RefreshRootObjects();
    static const std::vector<platform::Ref<platform::SceneObject>>& rootObjects();

    /// Replaces this page's own buttons for the current object (or the roots).
    void RefreshButtons();
    /// The page name, with ": " and the current object's full name while one is browsed.
    void RefreshMenuName();

    /// The object being browsed; null when none, or when it is gone.
    platform::Transform* _pCurrObj() const;
    void _pCurrObj(platform::Ref<platform::Transform> value) { _currObj = std::move(value); }
    /// Browses `obj` (none: the roots); nothing when it is the current object already.
    void SetCurrentObject(platform::Ref<platform::Transform> obj);
    void OnCurrentObjectChanged();

    void AddObjectButton(platform::Ref<platform::Transform> obj);
    void AddComponentButton(platform::Ref<platform::Component> comp);
    /// Opens the component in the inspector page, from a fresh path.
    void ViewComponent(platform::Ref<platform::Component> comp);

    /// "[ON]" for an object active by its own flag; "[OFF]" otherwise and for none.
    static std::string GetActiveStateButtonLabel(const platform::SceneObject* obj);

    void AddMyButton(const std::shared_ptr<VeskaDebugMenuButton>& button);
    void RemoveMyButtons();

    const std::shared_ptr<VeskaDebugMenu_SystemObject>& componentMenu() const { return _componentMenu; }

protected:
    void OnPreShow() override;

private:
    std::string _menuName;
    platform::Ref<platform::Transform> _currObj;
    std::vector<std::shared_ptr<VeskaDebugMenuButton>> _myButtons;
    std::shared_ptr<VeskaDebugMenu_SystemObject> _componentMenu;
};
