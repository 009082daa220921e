#include "game/world/BoatUpgrade.h"

#include <algorithm>

#include "game/world/GameManager.h"

KELMO_REGISTER_TYPE(BoatUpgrade)

void BoatUpgrade::ResourceRequirements::Reflect(platform::TypeBuilder<ResourceRequirements>& t) {
    t.Field("_resources", &ResourceRequirements::_resources, platform::kSerialized);
}

void BoatUpgrade::Reflect(platform::TypeBuilder<BoatUpgrade>& t) {
    t.Field("_id", &BoatUpgrade::_id, platform::kSerialized);
    t.Field("_coinRequirements", &BoatUpgrade::_coinRequirements, platform::kSerialized);
    t.Field("_resourceRequirements", &BoatUpgrade::_resourceRequirements, platform::kSerialized);
}

void BoatUpgrade::OnWake() {
    if (_isInitialised)
        return;
    _remainingResourceRequirements = _resourceRequirements;
    _remainingCoinRequirements = _coinRequirements;
    _isInitialised = true;
}

bool BoatUpgrade::IsUnlocked() const {
    const auto& resources = _remainingResourceRequirements._resources;
    return _remainingCoinRequirements <= 0.0 &&
           std::none_of(resources.begin(), resources.end(), [](const auto& r) { return r._amount > 0; });
}

void BoatUpgrade::ChangeResourcesForFtue() {
    if (!GameManager::_pExists() || !GameManager::_pPlayer())
        return;
    auto& resources = _remainingResourceRequirements._resources;
    resources.clear();
    if (const auto* inventory = InventoryController::_pInventory()) {
        for (const auto& entry : inventory->_resources)
            resources.emplace_back(entry._type, entry._amount);
    }
}

void BoatUpgrade::Show() {
    sceneObject().SetActive(true);
}

void BoatUpgrade::Hide() {
    sceneObject().SetActive(false);
}
