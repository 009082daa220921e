/*
 * Holds the coin and gem balances in static fields, changes them and carries them from one run to
 * the next. Each add or deduct writes the field first and raises its event after, so a handler
 * that reads the balance sees the new value. At start-up, Load fills both fields before Save is
 * subscribed. Loading and saving both build the digest with BalanceText and CryptoHash; if one
 * side changed alone, saved balances would no longer pass.
 */
#include "game/economy/CurrencyController.h"

#include <cmath>

#include "game/economy/InventoryController.h"
#include "game/world/GameData.h"
#include "platform/core/Delegate.h"
#include "platform/text/NumberText.h"
#include "runtime/savedata/SaveDataFacade.h"
#include "runtime/startup/VeskaDataAssetReference.h"

KELMO_REGISTER_TYPE(CurrencyController)

using VeskaEngine::SaveData::SaveDataFacade;

platform::Event<>& CurrencyController::_OnCoinValueChanged() {
    static platform::Event<> event;
    return event;
}

platform::Event<>& CurrencyController::_OnGemValueChanged() {
    static platform::Event<> event;
    return event;
}

void CurrencyController::AddCoins(double amount) {
    _coins += amount;
    _OnCoinValueChanged().Raise();
}

void CurrencyController::DeductCoins(double amount) {
    _coins -= amount;
    _OnCoinValueChanged().Raise();
}

void CurrencyController::AddGems(double amount) {
    _gems += amount;
    _OnGemValueChanged().Raise();
}

void CurrencyController::DeductGems(double amount) {
    _gems -= amount;
    _OnGemValueChanged().Raise();
}

std::string CurrencyController::CryptoHash(std::string_view saveString) {
    return InventoryController::CryptoHash(saveString);
}

std::string CurrencyController::BalanceText(double balance) {
    // The same conversion the save facade applies to a stored double.
    return platform::ToText(balance);
}

void CurrencyController::startInitialising() {
    InitialisationObject::startInitialising();
    _currentState = InitialisationState::INITIALISING;
    Load();
    SaveDataFacade::_pOnSave().Subscribe(platform::Delegate<void()>(&CurrencyController::Save));
    _currentState = InitialisationState::FINISHED;
}

void CurrencyController::Load() {
    const platform::Ref<GameData> data = VeskaDataAssetReference::GetDataAsset<GameData>();
    if (!data)
        return;
    // The two balances are checked apart: coins can fall back to their start value while gems keep
    // the saved one.
    _coins = LoadBalance(SAVE_KEY_COINS, SAVE_KEY_COINS_HASH, data->_pStartCoins());
    _gems = LoadBalance(SAVE_KEY_GEMS, SAVE_KEY_GEMS_HASH, data->_pStartGems());
    _isLoaded = true;
}

double CurrencyController::LoadBalance(std::string_view key, std::string_view hashKey, double startValue) {
    if (!SaveDataFacade::HasKey(key) || !SaveDataFacade::HasKey(hashKey))
        return startValue;
    const double value = SaveDataFacade::GetDouble(key, 0.0);
    // "NaN" or "Infinity" has a digest like any text, but no balance can be made from it.
    if (!std::isfinite(value))
        return startValue;
    const std::string stored = SaveDataFacade::GetString(hashKey, std::string()).value_or(std::string());
    // The digest covers the text, not the bits of the double. A balance of 0.1 + 0.2 is written as
    // "0.3" and hashed as "0.3"; it loads as 0.3, gives the same text again and passes, although
    // the last bits differ from the balance in memory.
    return CryptoHash(BalanceText(value)) == stored ? value : startValue;
}

void CurrencyController::SaveBalance(std::string_view key, std::string_view hashKey, double balance) {
    SaveDataFacade::SetDouble(key, balance);
    SaveDataFacade::SetString(hashKey, CryptoHash(BalanceText(balance)));
}

void CurrencyController::Save() {
    if (!_isLoaded)
        return;
    SaveBalance(SAVE_KEY_COINS, SAVE_KEY_COINS_HASH, _coins);
    SaveBalance(SAVE_KEY_GEMS, SAVE_KEY_GEMS_HASH, _gems);
}
