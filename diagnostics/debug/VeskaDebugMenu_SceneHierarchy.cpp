/*
 * Lets the user walk the live object tree one level at a time through buttons. Showing the page
 * rescans the roots and rebuilds the buttons; pressing an object's button leads to
 * `SetCurrentObject`, which stores the new object and rebuilds title, buttons and sizes around it.
 * A component button fills the one inspector page and opens it through the manager. The root list
 * is shared by all pages of this class, while the current object and the record of added buttons
 * belong to the page.
 */
#include "diagnostics/debug/VeskaDebugMenu_SceneHierarchy.h"

#include <algorithm>
#include <utility>

#include "diagnostics/debug/VeskaDebugMenuButton.h"
#include "diagnostics/debug/VeskaDebugMenuManager.h"
#include "foundation/extensions/SceneObjectExtensions.h"
#include "platform/core/ObjectCensus.h"
#include "platform/reflect/ReflectedValue.h"
#include "platform/scene/Scene.h"
#include "platform/text/TextCase.h"

namespace {

// Hide flags of objects that editing tools keep out of their lists: "not editable" alone, and
// "hidden and not saved".
constexpr int kNotEditable = 8;
constexpr int kHideAndDontSave = 61;

std::vector<platform::Ref<platform::SceneObject>>& RootObjects() {
    static std::vector<platform::Ref<platform::SceneObject>> roots;
    return roots;
}

}  // namespace

// The base is initialised before the members, so it has to take a copy of the name; only
// `_menuName` may move from it.
VeskaDebugMenu_SceneHierarchy::VeskaDebugMenu_SceneHierarchy(std::string menuName)
    : VeskaDebugMenu(menuName, false),
      _menuName(std::move(menuName)),
      _componentMenu(std::make_shared<VeskaDebugMenu_SystemObject>("COMPONENT")) {}

const std::vector<platform::Ref<platform::SceneObject>>& VeskaDebugMenu_SceneHierarchy::rootObjects() {
    return RootObjects();
}

// The scan has to come first, because `RefreshButtons` lists whatever the last scan left in the
// shared list.
void VeskaDebugMenu_SceneHierarchy::OnPreShow() {
    RefreshRootObjects();
    RefreshButtons();
}

void VeskaDebugMenu_SceneHierarchy::RefreshRootObjects() {
    std::vector<platform::Ref<platform::SceneObject>> roots;
    for (const platform::Ref<platform::SceneObject>& object :
         platform::ObjectCensus::FindAll<platform::SceneObject>()) {
        // The flags are compared as whole values, not as bit masks: an object with flags 9 stays
        // in the list although it includes bit 8.
        const int flags = object->hideFlags();
        if (flags == kNotEditable || flags == kHideAndDontSave)
            continue;
        // Templates lie in no scene; children are reached through their roots.
        if (object->scene() && object->scene()->isLoaded() && !object->parent())
            roots.push_back(object);
    }
    // The stable sort keeps roots whose names differ only in case, or not at all, in the order the
    // scan found them.
    std::stable_sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) {
        return platform::CompareOrdinalIgnoreCase(a->name(), b->name()) < 0;
    });
    RootObjects() = std::move(roots);
}

platform::Transform* VeskaDebugMenu_SceneHierarchy::_pCurrObj() const {
    return _currObj.Get();
}

void VeskaDebugMenu_SceneHierarchy::SetCurrentObject(platform::Ref<platform::Transform> obj) {
    if (obj == _currObj)
        return;
    _currObj = std::move(obj);
    OnCurrentObjectChanged();
}

// Sizes come last, once the new set of buttons is in place.
void VeskaDebugMenu_SceneHierarchy::OnCurrentObjectChanged() {
    RefreshMenuName();
    RefreshButtons();
    RecalculateSizes();
}

void VeskaDebugMenu_SceneHierarchy::RefreshButtons() {
    RemoveMyButtons();
    // A destroyed current object gives null here, so the page falls through to the list of roots.
    if (platform::Transform* current = _pCurrObj()) {
        platform::SceneObject& object = current->sceneObject();
        // The actions hold a handle instead of a reference, since the object may be destroyed
        // while its button is still on the page.
        const platform::Ref<platform::SceneObject> objectRef(&object);
        AddMyButton(
            std::make_shared<VeskaDebugMenuButton>(*this, VeskaDebugMenuButton::TextFunction([objectRef] {
                return GetActiveStateButtonLabel(objectRef.Get());
            }),
                                                   [objectRef] {
                                                       if (objectRef)
                                                           objectRef->SetActive(!objectRef->activeSelf());
                                                   }));
        // For a root this handle stays empty, and `SetCurrentObject` with an empty handle leads
        // back to the list of roots.
        platform::Ref<platform::Transform> parent;
        if (platform::SceneObject* parentObject = object.parent())
            parent = platform::Ref<platform::Transform>(&parentObject->transform());
        AddMyButton(std::make_shared<VeskaDebugMenuButton>(*this, std::string(PARENT_BUTTON_LABEL),
                                                           [this, parent] { SetCurrentObject(parent); }));
        for (std::size_t i = 0; i < object.childCount(); ++i)
            AddObjectButton(platform::Ref<platform::Transform>(&object.GetChild(i).transform()));
        for (std::size_t i = 0; i < object.componentCount(); ++i) {
            platform::Component& component = object.GetComponentAt(i);
            if (component.IsAlive())
                AddComponentButton(platform::Ref<platform::Component>(&component));
        }
        return;
    }
    const auto roots = RootObjects();
    for (const auto& root : roots) {
        // Roots may have been destroyed since the last scan, so dead handles are skipped.
        if (root)
            AddObjectButton(platform::Ref<platform::Transform>(&root->transform()));
    }
}

void VeskaDebugMenu_SceneHierarchy::RefreshMenuName() {
    // The title is built afresh from the kept name; appending to the old title would pile up paths
    // with each step.
    _debugMenuName = _menuName;
    if (platform::Transform* current = _pCurrObj())
        _debugMenuName += ": " + Extensions::GetFullName(current->sceneObject(), '/');
}

void VeskaDebugMenu_SceneHierarchy::AddObjectButton(platform::Ref<platform::Transform> obj) {
    if (!obj)
        return;
    const std::string name = obj->sceneObject().name();
    AddMyButton(std::make_shared<VeskaDebugMenuButton>(*this, name, [this, obj] { SetCurrentObject(obj); }));
}

void VeskaDebugMenu_SceneHierarchy::AddComponentButton(platform::Ref<platform::Component> comp) {
    if (!comp)
        return;
    AddMyButton(std::make_shared<VeskaDebugMenuButton>(*this, "# " + comp->GetType().simpleName,
                                                       [this, comp] { ViewComponent(comp); }));
}

// The one inspector page is reused, so it is cleared first, even when the component is gone. The
// target is set before `NavigateTo`, so the page has its content when it is shown; without a
// manager the target is set but nothing opens.
void VeskaDebugMenu_SceneHierarchy::ViewComponent(platform::Ref<platform::Component> comp) {
    _componentMenu->Reset();
    if (!comp)
        return;
    const platform::TypeInfo& type = comp->GetType();
    _componentMenu->SetTarget(Extensions::GetFullName(comp->sceneObject(), '/') + "/" + type.simpleName,
                              platform::ReflectedType::OfClass(type),
                              platform::ReflectedValue::OfObject(comp.Get()));
    if (platform::Ref<VeskaDebugMenuManager> manager = VeskaDebugMenuManager::_pInstance())
        manager->NavigateTo(_componentMenu);
}

std::string VeskaDebugMenu_SceneHierarchy::GetActiveStateButtonLabel(const platform::SceneObject* obj) {
    return std::string(obj && obj->activeSelf() ? BUTTON_LABEL_ON : BUTTON_LABEL_OFF);
}

// `_myButtons` records what this page added itself, so that `RemoveMyButtons` can take out just
// those and leave other buttons on the page alone.
void VeskaDebugMenu_SceneHierarchy::AddMyButton(const std::shared_ptr<VeskaDebugMenuButton>& button) {
    if (std::find(_myButtons.begin(), _myButtons.end(), button) == _myButtons.end())
        _myButtons.push_back(button);
    AddButton(button);
}

void VeskaDebugMenu_SceneHierarchy::RemoveMyButtons() {
    for (const auto& button : _myButtons)
        RemoveButton(button);
    _myButtons.clear();
}
