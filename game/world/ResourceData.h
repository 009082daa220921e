#pragma once
// ResourceItem and ResourceData: the designer records that describe the resource types for the
// HUD. A ResourceItem gives one type's name and icon; the ResourceData lists them and is found
// through the scene's data-asset reference. Read-only at run time.

#include <string>
#include <vector>

#include "game/world/GameDefines.h"
#include "platform/content/DataAsset.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/ui/UiSprite.h"

class ResourceItem : public platform::DataAsset {
    KELMO_OBJECT(ResourceItem, platform::DataAsset, "ResourceItem")
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[ResourceData] ";

    ResourceItem() = default;

    GameDefines::EResourceType _pType() const { return _type; }
    const std::string& _pName() const { return _name; }
    const platform::Ref<platform::UiSprite>& _pIcon() const { return _icon; }

    static void Reflect(platform::TypeBuilder<ResourceItem>& t);

    // Designer fields.
    GameDefines::EResourceType _type = GameDefines::EResourceType::WOOD;
    std::string _name;
    platform::Ref<platform::UiSprite> _icon;
};

class ResourceData : public platform::DataAsset {
    KELMO_OBJECT(ResourceData, platform::DataAsset, "ResourceData")
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[ResourceData] ";

    ResourceData() = default;

    /// The icon of the first item of `type`; empty when no item has that type (items that are
    /// missing are passed over).
    platform::Ref<platform::UiSprite> GetIcon(GameDefines::EResourceType type) const;

    static void Reflect(platform::TypeBuilder<ResourceData>& t);

    // Designer field.
    std::vector<platform::Ref<ResourceItem>> _items;
};
