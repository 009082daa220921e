#pragma once
// LockedUIResourceSlot: one requirement slot of a locked upgrade's panel: a resource's icon and
// the amount still to be paid (also the coin slot, whose icon is designer data).

#include "game/economy/InventoryController.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/UiImage.h"

class LockedUIResourceSlot : public platform::Component {
    KELMO_OBJECT(LockedUIResourceSlot, platform::Component, "LockedUIResourceSlot")
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[LockedUIResourceSlot] ";

    LockedUIResourceSlot() = default;

    /// Activates the slot, shows the icon of the resource's type (when the image is set) and
    /// its amount.
    void Setup(const InventoryController::Resource& resource);
    /// The text (when set) becomes `amount`.
    void UpdateAmount(int amount);
    /// Deactivates the slot's object.
    void Hide();

    static void Reflect(platform::TypeBuilder<LockedUIResourceSlot>& t);

    // Designer fields; either may be unset.
    platform::Ref<platform::UiImage> _resourceImg;
    platform::Ref<platform::RichTextLabel> _amountText;
};
