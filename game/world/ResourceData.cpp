/*
 * Registers the two record types with their serialized fields and finds a type's icon by scanning
 * the list in order.
 */
#include "game/world/ResourceData.h"

KELMO_REGISTER_TYPE(ResourceItem)
KELMO_REGISTER_TYPE(ResourceData)

void ResourceItem::Reflect(platform::TypeBuilder<ResourceItem>& t) {
    t.Field("_type", &ResourceItem::_type, platform::kSerialized);
    t.Field("_name", &ResourceItem::_name, platform::kSerialized);
    t.Field("_icon", &ResourceItem::_icon, platform::kSerialized);
}

void ResourceData::Reflect(platform::TypeBuilder<ResourceData>& t) {
    t.Field("_items", &ResourceData::_items, platform::kSerialized);
}

platform::Ref<platform::UiSprite> ResourceData::GetIcon(GameDefines::EResourceType type) const {
    for (const auto& item : _items) {
        // The first match ends the search even if its icon is empty, so a later duplicate is never
        // consulted.
        if (item && item->_type == type)
            return item->_icon;
    }
    return {};
}
