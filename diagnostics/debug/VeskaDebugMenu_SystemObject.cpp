/*
 * Walks into an object graph one level at a time by means of three parallel stacks: path, type and
 * target. A button press calls `SetTarget` or `SetTargetPrevious`, which change all three stacks
 * together and then call `OnTargetChanged` to rebuild the title, buttons and text from the top
 * entries. Buttons made for a level go through `AddMyButton`, so that the next rebuild can take
 * them away again. Code that changes the stacks has to keep them equally long and finish with
 * `OnTargetChanged`.
 */
#include "diagnostics/debug/VeskaDebugMenu_SystemObject.h"

#include <algorithm>
#include <utility>

#include "diagnostics/debug/VeskaDebugMenuButton.h"
#include "foundation/extensions/ReflectionExtensions.h"
#include "platform/reflect/Reflection.h"
#include "platform/text/NumberText.h"

namespace {

// A type without a value type, such as a class, is not primitive and may get field buttons; so may
// a value kind outside this list if its type has a member class.
bool IsPrimitive(const platform::ReflectedType& type) {
    const platform::ValueType* value = type.valueType();
    if (!value)
        return false;
    switch (value->kind) {
        case platform::ValueKind::Bool:
        case platform::ValueKind::Int:
        case platform::ValueKind::Long:
        case platform::ValueKind::ULong:
        case platform::ValueKind::Float:
        case platform::ValueKind::Double:
        case platform::ValueKind::String:
        case platform::ValueKind::Enum:
            return true;
        default:
            return false;
    }
}

// What a level keeps of its target: an engine object by handle, anything else as a copy of its
// own, so the level neither keeps an object alive nor points into storage that may go.
platform::ReflectedValue Kept(const platform::ReflectedValue& target) {
    if (target.IsNull())
        return {};
    if (platform::Object* object = target.object())
        return platform::ReflectedValue::OfObject(object);
    // With neither an object nor a value type there is nothing to box, so the value is kept as it
    // came.
    if (!target.valueType())
        return target;
    return platform::ReflectedValue::Box(*target.valueType(), target.ToAny());
}

// The result refers to the field's storage inside `target`. `SetTarget` passes it through `Kept`
// before storing it. Without an instance or an address function the result is null, and the level
// it opens reads "null".
platform::ReflectedValue ReadField(const platform::FieldInfo& field, const platform::ReflectedValue& target) {
    void* instance = target.memberInstance();
    if (!instance || !field.address)
        return {};
    return platform::ReflectedValue::At(*field.type, field.address(instance), target.owner());
}

}  // namespace

VeskaDebugMenu_SystemObject::VeskaDebugMenu_SystemObject(std::string menuName)
    : VeskaDebugMenu(std::move(menuName), false) {
    AddInfoTextFunction([this] { return GetInfoText(); });
}

std::string VeskaDebugMenu_SystemObject::_pCurrentPath() const {
    return _pathStack.empty() ? std::string() : _pathStack.back();
}

platform::ReflectedType VeskaDebugMenu_SystemObject::_pCurrentType() const {
    return _typeStack.empty() ? platform::ReflectedType() : _typeStack.back();
}

platform::ReflectedValue VeskaDebugMenu_SystemObject::_pCurrentTarget() const {
    // A stored handle can turn null after its level was opened, so this is tested at each read and
    // not just in `SetTarget`.
    if (_targetStack.empty() || _targetStack.back().IsNull())
        return {};
    return _targetStack.back();
}

void VeskaDebugMenu_SystemObject::Reset() {
    _pathStack.clear();
    _typeStack.clear();
    _targetStack.clear();
    OnTargetChanged();
}

void VeskaDebugMenu_SystemObject::SetTarget(std::string path, platform::ReflectedType type,
                                            const platform::ReflectedValue& target) {
    // With no level open the current path is "", so an empty path is ignored then too.
    if (path == _pCurrentPath())
        return;
    // This comes before the type check because the run-time type is read from the kept value.
    platform::ReflectedValue kept = Kept(target);
    // A member of a generic object or list type declares no type: the value's own type stands in.
    if (!type)
        type = kept.runtimeType();
    _pathStack.push_back(std::move(path));
    _typeStack.push_back(type);
    _targetStack.push_back(std::move(kept));
    OnTargetChanged();
}

void VeskaDebugMenu_SystemObject::SetTargetPrevious() {
    if (_pathStack.empty())
        return;
    // The three stacks shrink together; popping only one would pair a path with another level's
    // type or target.
    _pathStack.pop_back();
    _typeStack.pop_back();
    _targetStack.pop_back();
    OnTargetChanged();
}

// `RecalculateSizes` runs last, when the name, buttons and text already belong to the new level.
void VeskaDebugMenu_SystemObject::OnTargetChanged() {
    RefreshMenuName();
    RefreshButtons();
    RefreshText();
    RecalculateSizes();
}

std::string VeskaDebugMenu_SystemObject::ShortName(const platform::ReflectedType& type) {
    if (const platform::TypeInfo* cls = type.memberClass())
        return cls->simpleName;
    return type.valueType() ? type.valueType()->name : std::string();
}

// This replaces the menu name given to the constructor, and with no level open the name becomes
// empty. Path "root.item" with a type named Foo gives "root.item (Foo)".
void VeskaDebugMenu_SystemObject::RefreshMenuName() {
    const std::string path = _pCurrentPath();
    if (path.empty()) {
        _debugMenuName.clear();
        return;
    }
    _debugMenuName = path;
    if (const platform::ReflectedType type = _pCurrentType())
        _debugMenuName += " (" + ShortName(type) + ")";
}

void VeskaDebugMenu_SystemObject::RefreshButtons() {
    // The old buttons belong to the level just left, so they go before new ones are added.
    RemoveMyButtons();
    // The first level has no "<--", so the button cannot empty the stacks; at depth 2 it leads
    // back to depth 1.
    if (_pathStack.size() > 1)
        AddMyButton(std::make_shared<VeskaDebugMenuButton>(*this, std::string("<--"),
                                                           [this] { SetTargetPrevious(); }));
    const platform::ReflectedValue target = _pCurrentTarget();
    // A null target still keeps its "<--" button, so the user can leave it.
    if (target.IsNull())
        return;
    const platform::ReflectedType type = _pCurrentType();
    // The value is tested here, not its declared type, and before the field branch, so a list
    // shows its elements rather than its fields.
    if (Extensions::IsArrayOrList(target)) {
        const int count = Extensions::GetArrayOrListSize(target);
        for (int i = 0; i < count; ++i) {
            AddMyButton(
                std::make_shared<VeskaDebugMenuButton>(*this, "Element " + platform::ToText(i), [this, i] {
                    // Path, type and value are worked out at the press, from the level current
                    // then. Pressing "Element 2" at "root.items" opens "root.items[2]".
                    SetTarget(_pCurrentPath() + "[" + platform::ToText(i) + "]",
                              Extensions::GetArrayOrListElementType(_pCurrentType()),
                              Extensions::GetArrayOrListElement(_pCurrentTarget(), i));
                }));
        }
    } else if (!IsPrimitive(type)) {
        if (const platform::TypeInfo* cls = type.memberClass()) {
            for (const platform::FieldInfo* field : platform::AllFields(*cls)) {
                if (field->isProperty)
                    continue;
                // The button holds a plain pointer to the field description, which must stay valid
                // as long as the button does.
                AddMyButton(std::make_shared<VeskaDebugMenuButton>(*this, field->name, [this, field] {
                    SetTarget(_pCurrentPath() + "." + field->name, platform::ReflectedType::Of(*field->type),
                              ReadField(*field, _pCurrentTarget()));
                }));
            }
        }
    }
    // For a value that is no engine object the pointer is null and the cast gives null, so the
    // hook is skipped. Its buttons pass through `AddMyButton`, so the next refresh removes them
    // with the others.
    if (auto* inspected = dynamic_cast<ITarget*>(target.object())) {
        inspected->OnRefreshButtons(
            [this](std::shared_ptr<VeskaDebugMenuButton> button) { AddMyButton(button); }, *this);
    }
}

std::string VeskaDebugMenu_SystemObject::GetInfoText() {
    _infoTextBuilder.clear();
    const platform::ReflectedValue target = _pCurrentTarget();
    _infoTextBuilder += target.IsNull() ? std::string("null") : target.ToString();
    return _infoTextBuilder;
}

void VeskaDebugMenu_SystemObject::AddMyButton(const std::shared_ptr<VeskaDebugMenuButton>& button) {
    // A button is recorded once even if it is added twice, so `RemoveMyButtons` handles it once.
    if (std::find(_myButtons.begin(), _myButtons.end(), button) == _myButtons.end())
        _myButtons.push_back(button);
    AddButton(button);
}

void VeskaDebugMenu_SystemObject::RemoveMyButtons() {
    for (const auto& button : _myButtons)
        RemoveButton(button);
    _myButtons.clear();
}
