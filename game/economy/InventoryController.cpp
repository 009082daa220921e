/*
 * Keeps the player's resource and fish amounts in one static Inventory and saves it as JSON with a
 * digest. The static methods check that the inventory exists and pass the change to it; the record
 * updates its entry and raises the event, and for resources the slot on the game screen pulses
 * afterwards. Load replaces the record as a whole, so a pointer from _pInventory must not be kept
 * across it. Queries walk the entries on each call, with no cached totals to keep in step.
 */
#include "game/economy/InventoryController.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/hud/ScreenGame.h"
#include "platform/core/Delegate.h"
#include "platform/crypto/Digest.h"
#include "platform/reflect/RecordJson.h"
#include "runtime/savedata/SaveDataFacade.h"
#include "ui/screens/ScreenHelper.h"

KELMO_REGISTER_TYPE(InventoryController)

using EFishType = GameDefines::EFishType;
using EResourceType = GameDefines::EResourceType;
using VeskaEngine::SaveData::SaveDataFacade;

namespace {

// A saved amount can be anything a digest was written for; adding to it must not overflow.
int SaturatingAdd(int value, std::int64_t delta) {
    // The sum is made in 64 bits, where it cannot wrap, and then cut to the int range: 2147483647
    // + 1 gives 2147483648, which comes back as 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(value) + delta;
    return static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Returns the first entry of the type, or null. The pointer goes into the vector, so it must not
// be used after an entry has been appended.
template <class Entry, class Type>
Entry* FindEntry(std::vector<Entry>& entries, Type type) {
    for (Entry& entry : entries) {
        if (entry._type == type)
            return &entry;
    }
    return nullptr;
}

// A change of a resource amount pulses its slot while the game screen shows.
void PulseResourceSlot(EResourceType type) {
    // Amounts can change while no game screen exists, so both the instance and its visibility are
    // tested.
    const platform::Ref<ScreenGame> screen = ScreenGame::_pInstance();
    if (screen && ScreenHelper::IsScreenShowing(screen))
        screen->PulseSlot(type);
}

}  // namespace

// The strings here and in the two records below become the keys of the saved JSON; renaming one
// changes the save format.
void InventoryController::Resource::Reflect(platform::TypeBuilder<Resource>& t) {
    t.Field("_type", &Resource::_type, platform::kSerialized);
    t.Field("_amount", &Resource::_amount, platform::kSerialized);
}

void InventoryController::Fish::Reflect(platform::TypeBuilder<Fish>& t) {
    t.Field("_type", &Fish::_type, platform::kSerialized);
    t.Field("_amount", &Fish::_amount, platform::kSerialized);
}

void InventoryController::Inventory::Reflect(platform::TypeBuilder<Inventory>& t) {
    t.Field("_resources", &Inventory::_resources, platform::kSerialized);
    t.Field("_fish", &Inventory::_fish, platform::kSerialized);
}

void InventoryController::Inventory::AddResource(EResourceType type, int amount) {
    if (Resource* entry = FindEntry(_resources, type))
        entry->_amount = SaturatingAdd(entry->_amount, amount);
    else
        _resources.emplace_back(type, amount);
    OnInventoryChanged();
}

void InventoryController::Inventory::RemoveResource(EResourceType type, int amount) {
    Resource* entry = FindEntry(_resources, type);
    if (!entry)
        return;
    // Widened before the sign is flipped, because the negative of the lowest int, 2147483648, does
    // not fit an int.
    entry->_amount = SaturatingAdd(entry->_amount, -static_cast<std::int64_t>(amount));
    OnInventoryChanged();
}

void InventoryController::Inventory::AddFish(EFishType type, int amount) {
    if (Fish* entry = FindEntry(_fish, type))
        entry->_amount = SaturatingAdd(entry->_amount, amount);
    else
        _fish.emplace_back(type, amount);
    OnFishChanged();
}

void InventoryController::Inventory::RemoveFish(EFishType type, int amount) {
    Fish* entry = FindEntry(_fish, type);
    if (!entry)
        return;
    entry->_amount = SaturatingAdd(entry->_amount, -static_cast<std::int64_t>(amount));
    OnFishChanged();
}

void InventoryController::Inventory::OnInventoryChanged() {
    InventoryController::_OnInventoryChanged().Raise();
}

void InventoryController::Inventory::OnFishChanged() {
    InventoryController::_OnNumFishChanged().Raise();
}

// The event is made on the first call, so code that subscribes during static initialisation finds
// it ready; later calls return the same one.
platform::Event<>& InventoryController::_OnInventoryChanged() {
    static platform::Event<> event;
    return event;
}

platform::Event<>& InventoryController::_OnNumFishChanged() {
    static platform::Event<> event;
    return event;
}

void InventoryController::AddInventory(EResourceType resourceType, int amount) {
    if (!_inventory)
        return;
    _inventory->AddResource(resourceType, amount);
    PulseResourceSlot(resourceType);
}

void InventoryController::RemoveResource(EResourceType resourceType, int amount) {
    if (!_inventory)
        return;
    _inventory->RemoveResource(resourceType, amount);
    PulseResourceSlot(resourceType);
}

void InventoryController::AddFish(EFishType type, int amount) {
    if (_inventory)
        _inventory->AddFish(type, amount);
}

void InventoryController::RemoveFish(EFishType type, int amount) {
    if (_inventory)
        _inventory->RemoveFish(type, amount);
}

// An entry at 0 does not end the search. If a loaded inventory lists a type twice, with amounts 0
// and 3, the answer is true.
bool InventoryController::HasResource(EResourceType resourceType) {
    if (!_inventory)
        return false;
    return std::any_of(_inventory->_resources.begin(), _inventory->_resources.end(),
                       [&](const Resource& r) { return r._type == resourceType && r._amount > 0; });
}

int InventoryController::GetNumFish() {
    if (!_inventory)
        return 0;
    int sum = 0;
    // Negative amounts count too: entries of 5 and -2 give 3. The sum is held to the int range at
    // each step.
    for (const Fish& fish : _inventory->_fish)
        sum = SaturatingAdd(sum, fish._amount);
    return sum;
}

bool InventoryController::TryGetFishType(EFishType& fishType) {
    // Set before the inventory check, so the caller's old value is gone on each path that returns
    // false.
    fishType = EFishType::NULL_;
    if (!_inventory)
        return false;
    for (const Fish& fish : _inventory->_fish) {
        if (fish._amount > 0) {
            fishType = fish._type;
            return true;
        }
    }
    return false;
}

// CurrencyController uses this digest for its balances as well, so a change here would invalidate
// both kinds of saved data.
std::string InventoryController::CryptoHash(std::string_view saveString) {
    return platform::Digest::Sha256Hex(saveString);
}

void InventoryController::startInitialising() {
    _currentState = InitialisationState::INITIALISING;
    SaveDataFacade::_pOnSave().Subscribe(platform::Delegate<void()>(&InventoryController::Save));
    Load();
    _currentState = InitialisationState::FINISHED;
}

void InventoryController::Load() {
    // The empty inventory is put in place first, so each early return below leaves a usable one
    // and later changes take effect.
    _inventory = std::make_unique<Inventory>();
    if (!SaveDataFacade::HasKey(SAVE_KEY) || !SaveDataFacade::HasKey(SAVE_KEY_HASH))
        return;
    const std::string text = SaveDataFacade::GetString(SAVE_KEY, std::string()).value_or(std::string());
    const std::string stored =
        SaveDataFacade::GetString(SAVE_KEY_HASH, std::string()).value_or(std::string());
    // A null text or digest was turned into an empty string above. An empty stored digest cannot
    // match, since a computed one has 64 characters.
    if (CryptoHash(text) != stored)
        return;
    // Read into a fresh record so that text which is not an inventory leaves the empty one.
    auto loaded = std::make_unique<Inventory>();
    if (platform::FromJson(text, *loaded))
        _inventory = std::move(loaded);
}

void InventoryController::Save() {
    if (!_inventory)
        return;
    // Serialized once, and the same string is stored and hashed. Load hashes the stored text
    // before parsing it, so the two must agree to the byte.
    const std::string text = platform::ToJson(*_inventory);
    SaveDataFacade::SetString(SAVE_KEY, text);
    SaveDataFacade::SetString(SAVE_KEY_HASH, CryptoHash(text));
}
