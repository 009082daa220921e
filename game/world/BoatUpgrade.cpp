/*
 * Charges a price first and shows the payment later. StartPurchasing lowers the remaining amounts
 * at once and gives each icon a callback carrying the remainder it leaves; OnResourceArrived and
 * OnCoinArrived then update the panel with that number and decide whether to call Unlock.
 * Initialise loads the saved price before anything reads or saves it, sets the objects to match
 * and resolves the dependency last. Lock state comes from the two remaining-price fields, so units
 * still in flight already count as paid, in a save as well.
 */
#include "game/world/BoatUpgrade.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "game/economy/CurrencyController.h"
#include "game/economy/ObjectPool.h"
#include "game/hud/LockedUI.h"
#include "game/hud/ScreenGame.h"
#include "game/hud/UIMover.h"
#include "game/world/GameManager.h"
#include "platform/core/Delegate.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/math/Vector3.h"
#include "platform/reflect/RecordJson.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "runtime/savedata/SaveDataFacade.h"

KELMO_REGISTER_TYPE(BoatUpgrade)

using EResourceType = GameDefines::EResourceType;
using platform::Ref;
using platform::Vector3;
using VeskaEngine::SaveData::SaveDataFacade;

namespace {

// Each icon's landing is its own keyed callback, owned by the upgrade: a landing after the
// upgrade is gone is dropped.
std::uint64_t NextCallbackKey() {
    // One counter serves all upgrades, so callbacks made by different upgrades in the same run
    // also get different keys.
    static std::uint64_t next = 0x4275706700000000ull;
    return ++next;
}

}  // namespace

void BoatUpgrade::ResourceRequirements::Reflect(platform::TypeBuilder<ResourceRequirements>& t) {
    t.Field("_resources", &ResourceRequirements::_resources, platform::kSerialized);
}

void BoatUpgrade::Reflect(platform::TypeBuilder<BoatUpgrade>& t) {
    t.Field("_id", &BoatUpgrade::_id, platform::kSerialized);
    t.Field("_locked", &BoatUpgrade::_locked, platform::kSerialized);
    t.Field("_unlocked", &BoatUpgrade::_unlocked, platform::kSerialized);
    t.Field("_resourcePoint", &BoatUpgrade::_resourcePoint, platform::kSerialized);
    t.Field("_dependency", &BoatUpgrade::_dependency, platform::kSerialized);
    t.Field("_unlockPfx", &BoatUpgrade::_unlockPfx, platform::kSerialized);
    t.Field("_coinRequirements", &BoatUpgrade::_coinRequirements, platform::kSerialized);
    t.Field("_resourceRequirements", &BoatUpgrade::_resourceRequirements, platform::kSerialized);
}

void BoatUpgrade::OnWake() {
    // Looked up before Initialise, which fills the panel with the remaining price.
    _lockedUI = sceneObject().FindComponentInChildren<LockedUI>(true);
    if (!_isInitialised)
        Initialise();
}

void BoatUpgrade::OnDestroy() {
    SaveDataFacade::_pOnSave().Unsubscribe(platform::Delegate<void()>(*this, &BoatUpgrade::Save));
    if (_dependency) {
        _dependency->_OnInitialised.Unsubscribe(
            platform::Delegate<void()>(*this, &BoatUpgrade::ApplyDependencyVisibility));
        _dependency->_OnUnlocked.Unsubscribe(platform::Delegate<void()>(*this, &BoatUpgrade::Show));
    }
}

void BoatUpgrade::Initialise() {
    // Must come first: until the price is loaded IsUnlocked reports true and the coin remainder is
    // 0, so an earlier save would record the coins as paid.
    Load();
    SaveDataFacade::_pOnSave().Subscribe(platform::Delegate<void()>(*this, &BoatUpgrade::Save));
    const bool unlocked = IsUnlocked();
    if (_unlocked)
        _unlocked->SetActive(unlocked);
    if (_locked)
        _locked->SetActive(!unlocked);
    if (!unlocked)
        InitialiseLockedUIResources();
    HandleDependency();
    // Set before the event is raised. A dependent that wakes later sees the flag and does not wait
    // for an event that has already passed.
    _isInitialised = true;
    _OnInitialised.Raise();
}

void BoatUpgrade::Load() {
    // Payments reduce this copy, so the designer price stays intact and applies when nothing
    // usable is saved.
    _remainingResourceRequirements = _resourceRequirements.Clone();
    const std::string key = SaveKey();
    if (SaveDataFacade::HasKey(key)) {
        const std::string text = SaveDataFacade::GetString(key, std::string()).value_or(std::string());
        if (!text.empty()) {
            // Read into a separate record, so a parse that fails halfway cannot leave a partly
            // overwritten price.
            ResourceRequirements saved;
            std::string error;
            if (platform::FromJson(text, saved, &error))
                _remainingResourceRequirements = std::move(saved);
            else
                platform::Log::Warning(std::string(DEBUG_LOG_PREFIX) + "The saved price of '" + _id +
                                           "' does not read (" + error + "); the full price applies.",
                                       this);
        }
    }
    const double coins = SaveDataFacade::GetDouble(key + "c", _coinRequirements);
    // A NaN remainder would fail every comparison with 0 and an infinite one would never run down;
    // either way the upgrade could not be unlocked.
    _remainingCoinRequirements = std::isfinite(coins) ? coins : _coinRequirements;
}

void BoatUpgrade::Save() {
    const std::string key = SaveKey();
    if (_remainingResourceRequirements)
        SaveDataFacade::SetString(key, platform::ToJson(*_remainingResourceRequirements));
    SaveDataFacade::SetDouble(key + "c", _remainingCoinRequirements);
}

bool BoatUpgrade::IsUnlocked() const {
    // A caller that needs the real state must check _pIsInitialised first, as HandleDependency
    // does.
    if (!_remainingResourceRequirements)
        return true;
    return _remainingCoinRequirements <= 0 && !HasAnyResourceRequirements();
}

bool BoatUpgrade::HasAnyResourceRequirements() const {
    if (!_remainingResourceRequirements)
        return false;
    for (const InventoryController::Resource& entry : _remainingResourceRequirements->_resources) {
        if (entry._amount > 0)
            return true;
    }
    return false;
}

void BoatUpgrade::StartPurchasing() {
    if (IsUnlocked())
        return;
    const float now = platform::Time::time();
    if (now < _sendNextResourceTime)
        return;
    const Vector3 target = _resourcePoint ? _resourcePoint->position() : transform().position();
    const Ref<BoatUpgrade> self(this);
    // Indexed, and the entry left alone once paid: a handler of the inventory's change, or a
    // landing that runs at once, may re-price the upgrade, which refills the list.
    for (std::size_t i = 0;
         _remainingResourceRequirements && i < _remainingResourceRequirements->_resources.size(); ++i) {
        InventoryController::Resource& entry = _remainingResourceRequirements->_resources[i];
        const EResourceType type = entry._type;
        if (entry._amount <= 0 || !InventoryController::HasResource(type))
            continue;
        entry._amount -= 1;
        // Copied for the callback, because the entry may be replaced once RemoveResource runs. An
        // amount of 3 sends icons carrying 2, 1 and 0 over three steps, and each landing shows its
        // own number however far the price has dropped since.
        const int remaining = entry._amount;
        InventoryController::RemoveResource(type, 1);
        const auto landed = platform::Delegate<void()>::Keyed(
            NextCallbackKey(), [self, type, remaining] { self->OnResourceArrived(type, remaining); }, self);
        if (const Ref<ScreenGame> screen = ScreenGame::_pInstance())
            screen->MoveResource(type, std::nullopt, target, RESOURCE_MOVE_SPEED,
                                 UIMover::EMoveType::SCREEN_TO_WORLD, landed);
        else
            landed();
    }
    // One coin goes per step, after the resources. A price of 50 coins takes 50 steps, so at least
    // 49 intervals or 4.9 s.
    if (_remainingCoinRequirements > 0 && CurrencyController::_pCoins() > 0) {
        CurrencyController::DeductCoins(1);
        // A fractional price ends below zero, for example 0.5 becomes -0.5, and that counts as
        // paid.
        _remainingCoinRequirements -= 1;
        const double remaining = _remainingCoinRequirements;
        const auto landed = platform::Delegate<void()>::Keyed(
            NextCallbackKey(), [self, remaining] { self->OnCoinArrived(remaining); }, self);
        if (const Ref<ScreenGame> screen = ScreenGame::_pInstance())
            screen->MoveCoin(std::nullopt, target, RESOURCE_MOVE_SPEED, UIMover::EMoveType::SCREEN_TO_WORLD,
                             landed);
        else
            landed();
    }
    // The wait also starts after a step in which the player had nothing to give.
    _sendNextResourceTime = now + SEND_RESOURCE_INTERVAL;
}

void BoatUpgrade::OnResourceArrived(EResourceType type, int remaining) {
    if (_lockedUI) {
        _lockedUI->UpdateSlot(type, remaining);
        PlayImpactAtPanel();
    }
    // An icon carrying 0 closes only its own part of the price. With 1 unit and 2 coins due, the
    // first step leaves 0 units and 1 coin; if that unit lands before the second step, the coin
    // test holds the unlock back until the last coin's icon lands.
    if (remaining <= 0 && _remainingCoinRequirements <= 0 && !HasAnyResourceRequirements())
        Unlock();
}

void BoatUpgrade::OnCoinArrived(double remaining) {
    if (_lockedUI) {
        _lockedUI->UpdateCoinSlot(remaining);
        PlayImpactAtPanel();
    }
    // The carried number is enough for the coins, since nothing raises the coin remainder after
    // loading. Resources are checked live because a re-price can refill them.
    if (remaining <= 0 && !HasAnyResourceRequirements())
        Unlock();
}

void BoatUpgrade::PlayImpactAtPanel() {
    // Reads the panel without a test; both callers have already checked it.
    if (const Ref<ObjectPool> pools = ObjectPool::_pInstance())
        pools->AllocateImpactPfxFromPool(_lockedUI->transform().position());
}

void BoatUpgrade::Unlock() {
    if (!_unlocked) {
        platform::Log::Error(std::string(DEBUG_LOG_PREFIX) + "'" + _id + "' has no unlocked object to show.",
                             this);
        return;
    }
    // Once the price is fully charged, several icons still in the air can each carry 0 and arrive
    // here. The active object marks the unlock as done, so the effect and the event do not repeat.
    if (_unlocked->activeSelf())
        return;
    _unlocked->SetActive(true);
    if (_locked)
        _locked->SetActive(false);
    const Ref<platform::Transform> trans(&transform());
    // The completion forces the local scale to exactly one, so an upgrade object given another
    // scale would lose it here.
    platform::Tweens::PunchScale(transform(), {0.5f, 0.5f, 0.5f}, 0.5f, 10, 1.0f)
        .WithEase(platform::Ease::OutBounce)
        .OnComplete(platform::Delegate<void()>::Keyed(
            NextCallbackKey(), [trans] { trans->SetLocalScale(Vector3::one()); },
            Ref<platform::Object>(trans)));
    if (_unlockPfx)
        _unlockPfx->Play();
    // Raised last, so handlers find the unlocked object active and the locked one hidden.
    _OnUnlocked.Raise();
}

void BoatUpgrade::Show() {
    sceneObject().SetActive(true);
}

void BoatUpgrade::Hide() {
    sceneObject().SetActive(false);
}

void BoatUpgrade::ChangeResourcesForFtue() {
    if (!GameManager::Existing() || !GameManager::_pPlayer())
        return;
    // An unlocked upgrade keeps its state: the re-price never locks it again.
    if (IsUnlocked())
        return;
    // The optional holds a value here: IsUnlocked returns true without one, and that case has
    // already returned.
    std::vector<InventoryController::Resource>& list = _remainingResourceRequirements->_resources;
    // Types the inventory does not list drop out of the price. Holding 4 of one type and 0 of
    // another gives a price of 4 and 0, which four steps can pay.
    list.clear();
    if (const InventoryController::Inventory* inventory = InventoryController::_pInventory()) {
        for (const InventoryController::Resource& entry : inventory->_resources)
            list.emplace_back(entry._type, entry._amount);
    }
    InitialiseLockedUIResources();
    // Nothing left to pay: no icon will land to unlock it, so it unlocks now.
    if (IsUnlocked())
        Unlock();
}

void BoatUpgrade::InitialiseLockedUIResources() {
    if (!_lockedUI || !_remainingResourceRequirements)
        return;
    _lockedUI->InitialiseResources(_remainingResourceRequirements->_resources);
    _lockedUI->UpdateCoinSlot(_remainingCoinRequirements);
}

void BoatUpgrade::HandleDependency() {
    if (!_dependency)
        return;
    // The dependency may wake after this upgrade. Asking it too early would report it as unlocked
    // and show this upgrade wrongly, so the decision waits for its event.
    if (_dependency->_pIsInitialised())
        ApplyDependencyVisibility();
    else
        _dependency->_OnInitialised.Subscribe(
            platform::Delegate<void()>(*this, &BoatUpgrade::ApplyDependencyVisibility));
}

void BoatUpgrade::ApplyDependencyVisibility() {
    if (!_dependency)
        return;
    // The state has to be read here, because a dependency that loads fully paid never raises its
    // unlock event.
    if (_dependency->IsUnlocked()) {
        Show();
        return;
    }
    _dependency->_OnUnlocked.Subscribe(platform::Delegate<void()>(*this, &BoatUpgrade::Show));
    Hide();
}
