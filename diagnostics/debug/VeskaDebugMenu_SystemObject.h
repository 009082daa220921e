#pragma once
// VeskaDebugMenu_SystemObject: the debug menu's object inspector ("COMPONENT"): the text form of
// one object, and one button per field of its declared type (the registry's fields, not its
// properties, base classes first, in declared order) or per element of a list, each opening
// that value one level deeper; "<--" goes back a level. Strings, enums and the scalar kinds are
// primitive: they show their text only.
//
// Each level keeps its path, its declared type (a level with none takes its target's run-time
// type) and its target: an engine object by handle, so a destroyed one reads "null" and offers
// no member buttons; any other value as an owned copy taken when the level was opened, so it
// never vanishes.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "diagnostics/debug/VeskaDebugMenu.h"
#include "platform/reflect/ReflectedValue.h"

class VeskaDebugMenu_SystemObject : public VeskaDebugMenu {
public:
    static constexpr std::string_view LOG_TAG = "[VeskaDebugMenu_SystemObject] ";
    /// Instance members, public and non-public.
    static constexpr int DEFAULT_BINDING_FLAGS = 52;

    /// An inspected engine object may add buttons of its own to the inspector.
    class ITarget {
    public:
        virtual ~ITarget() = default;
        /// `addButton` adds a button (made for `page`) after the inspector's own.
        virtual void OnRefreshButtons(
            const std::function<void(std::shared_ptr<VeskaDebugMenuButton>)>& addButton,
            VeskaDebugMenu& page) = 0;
    };

    explicit VeskaDebugMenu_SystemObject(std::string menuName);

    /// Empties the path, then refreshes.
    void Reset();
    /// Opens `target` one level deeper as `path`; nothing when `path` is the current path.
    void SetTarget(std::string path, platform::ReflectedType type, const platform::ReflectedValue& target);
    /// Back one level; nothing at no level.
    void SetTargetPrevious();
    void OnTargetChanged();
    /// The path, with " (" + the type's short name + ")" when the type is known; "" at no level.
    void RefreshMenuName();
    void RefreshButtons();
    /// The current target's text form, or "null".
    std::string GetInfoText();

    /// "" at no level.
    std::string _pCurrentPath() const;
    /// No type at no level.
    platform::ReflectedType _pCurrentType() const;
    /// Null at no level and when the target is gone.
    platform::ReflectedValue _pCurrentTarget() const;
    std::size_t depth() const { return _pathStack.size(); }

    void AddMyButton(const std::shared_ptr<VeskaDebugMenuButton>& button);
    void RemoveMyButtons();

    /// The short name of a type: the class's simple name, else the value type's name.
    static std::string ShortName(const platform::ReflectedType& type);

private:
    std::vector<std::string> _pathStack;
    std::vector<platform::ReflectedType> _typeStack;
    std::vector<platform::ReflectedValue> _targetStack;
    std::vector<std::shared_ptr<VeskaDebugMenuButton>> _myButtons;
    std::string _infoTextBuilder;
};
