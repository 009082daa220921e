/*
 * Keeps a sign's active state equal to the comparison of fish count with hull capacity, driven by
 * static events instead of a per-frame check. Wake either runs SetUp at once or leaves it to the
 * manager's initialised event, and both change handlers end in the same comparison.
 */
#include "game/world/Hull.h"

#include "game/economy/InventoryController.h"
#include "game/world/GameManager.h"
#include "platform/core/Delegate.h"

KELMO_REGISTER_TYPE(Hull)

void Hull::Reflect(platform::TypeBuilder<Hull>& t) {
    t.Field("_fullCanvas", &Hull::_fullCanvas, platform::kSerialized);
    t.Field("_pfx", &Hull::_pfx, platform::kSerialized);
}

void Hull::OnWake() {
    if (GameManager::_pIsInitialised())
        SetUp();
    else
        GameManager::_OnInitialised().Subscribe(platform::Delegate<void()>(*this, &Hull::SetUp));
}

void Hull::OnDestroy() {
    InventoryController::_OnNumFishChanged().Unsubscribe(
        platform::Delegate<void()>(*this, &Hull::OnNumFishChanged));
    GameManager::_OnHullCapacityChanged().Unsubscribe(
        platform::Delegate<void()>(*this, &Hull::OnHullCapacityChanged));
}

void Hull::SetUp() {
    InventoryController::_OnNumFishChanged().Subscribe(
        platform::Delegate<void()>(*this, &Hull::OnNumFishChanged));
    GameManager::_OnHullCapacityChanged().Subscribe(
        platform::Delegate<void()>(*this, &Hull::OnHullCapacityChanged));
    // The start-up capacity was set before this subscription, so the first state has to be read
    // here.
    OnHullCapacityChanged();
}

void Hull::OnHullCapacityChanged() {
    // The flag is still false during SetUp's call, which keeps the effect silent then.
    if (_pfx && _hasDoneFirstUpdate)
        _pfx->Play();
    OnNumFishChanged();
    _hasDoneFirstUpdate = true;
}

void Hull::OnNumFishChanged() {
    const platform::Ref<GameManager> manager = GameManager::Existing();
    if (_fullCanvas && manager)
        _fullCanvas->SetActive(InventoryController::GetNumFish() >= manager->_pHullCapacity());
}
