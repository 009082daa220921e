#pragma once
// LockedUI: the panel over a locked boat upgrade. It shows what is still to be paid: one slot per
// required resource (icon and remaining amount, slots used in array order) and a coin slot. The
// upgrade lays it out when it initialises and updates one slot as each instalment's icon lands;
// a slot hides once its remainder reaches 0 and is not shown again until the next layout. The
// coin slot, once hidden, is never shown again by this component.

#include <map>
#include <vector>

#include "game/economy/InventoryController.h"
#include "game/hud/LockedUIResourceSlot.h"
#include "game/world/GameDefines.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"

class LockedUI : public platform::Component {
    KELMO_OBJECT(LockedUI, platform::Component, "LockedUI")
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[LockedUI] ";

    LockedUI() = default;

    /// Lays out `resources` (each type at most once): slot i shows entry i when that entry has
    /// at least 1 left, and is hidden otherwise (also past the last entry). With fewer slots
    /// than entries it logs an error and leaves the slots as they were, mapping no type.
    void InitialiseResources(const std::vector<InventoryController::Resource>& resources);
    /// A new remainder for one type: hides its slot at 0 or less, else shows it and pulses; a
    /// type without a slot changes nothing.
    void UpdateSlot(GameDefines::EResourceType resourceType, int remainingAmount);
    /// The remaining coins, truncated towards zero (and held within the range of an int); 0 or
    /// less hides the coin slot. Nothing without a coin slot.
    void UpdateCoinSlot(double amount);
    /// Restarts the slot's punch from scale 1 (a running one is killed first).
    void PulseSlot(const platform::Ref<LockedUIResourceSlot>& slot);

    static void Reflect(platform::TypeBuilder<LockedUI>& t);

    // Designer fields.
    platform::Ref<LockedUIResourceSlot> _coinSlot;
    std::vector<platform::Ref<LockedUIResourceSlot>> _resourceSlots;

private:
    std::map<GameDefines::EResourceType, platform::Ref<LockedUIResourceSlot>> _resourceToSlotDict;
};
