/*
 * Keeps a map from resource type to slot, built by InitialiseResources and read by UpdateSlot, so
 * a layout must come before resource updates can have an effect. The coin slot bypasses the map
 * and has its own path. Both paths pulse the slot while something remains to be paid.
 */
#include "game/hud/LockedUI.h"

#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

KELMO_REGISTER_TYPE(LockedUI)

using platform::Vector3;

void LockedUI::Reflect(platform::TypeBuilder<LockedUI>& t) {
    t.Field("_coinSlot", &LockedUI::_coinSlot, platform::kSerialized);
    t.Field("_resourceSlots", &LockedUI::_resourceSlots, platform::kSerialized);
}

void LockedUI::InitialiseResources(const std::vector<InventoryController::Resource>& resources) {
    _resourceToSlotDict.clear();
    if (_resourceSlots.size() < resources.size()) {
        platform::Log::Error(std::string(DEBUG_LOG_PREFIX) + " not enough slots for resources");
        return;
    }
    for (std::size_t i = 0; i < _resourceSlots.size(); ++i) {
        const platform::Ref<LockedUIResourceSlot>& slot = _resourceSlots[i];
        if (!slot)
            continue;
        // With entries of 5 and 0 and three slots, slot 0 is set up and mapped, slot 1 hides for
        // its zero and slot 2 for having no entry. Hidden slots stay out of the map.
        if (i < resources.size() && resources[i]._amount >= 1) {
            slot->Setup(resources[i]);
            _resourceToSlotDict[resources[i]._type] = slot;
        } else {
            slot->Hide();
        }
    }
}

void LockedUI::UpdateSlot(GameDefines::EResourceType resourceType, int remainingAmount) {
    const auto found = _resourceToSlotDict.find(resourceType);
    if (found == _resourceToSlotDict.end() || !found->second)
        return;
    const platform::Ref<LockedUIResourceSlot> slot = found->second;
    if (remainingAmount <= 0) {
        slot->Hide();
        return;
    }
    slot->UpdateAmount(remainingAmount);
    PulseSlot(slot);
}

void LockedUI::UpdateCoinSlot(double amount) {
    if (!_coinSlot)
        return;
    // The negated comparison is also true for NaN, which therefore hides the slot and never
    // reaches the cast to int.
    if (!(amount > 0)) {
        _coinSlot->Hide();
        return;
    }
    // A saved remainder can be any finite double; the shown number stays within an int.
    const double shown = std::min(std::trunc(amount), static_cast<double>(std::numeric_limits<int>::max()));
    // 12.9 shows as 12, and 3e9 as 2147483647.
    _coinSlot->UpdateAmount(static_cast<int>(shown));
    PulseSlot(_coinSlot);
}

void LockedUI::PulseSlot(const platform::Ref<LockedUIResourceSlot>& slot) {
    if (!slot)
        return;
    platform::Transform& target = slot->transform();
    platform::Tweens::Kill(target);
    // A punch killed midway leaves its scale in between, so the next one needs this reset.
    target.SetLocalScale(Vector3::one());
    platform::Tweens::PunchScale(target, {0.2f, 0.2f, 0.2f}, 0.25f, 10, 1.0f);
}
