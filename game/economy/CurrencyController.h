#pragma once
// CurrencyController: the player's two balances, coins and gems, as static doubles with a change
// event each. A start-up job loads them once from the designer's GameData and the save, and
// writes them on every save event of the save facade.
//
// Saved data (global group): "cc_c" and "cc_g" hold the balances as their text (`BalanceText`:
// general format, at most 15 significant digits, "." as decimal point: "250", "12.5", "1E+15");
// "cc_ch" and "cc_gh" the SHA-256 of that text as 64 lowercase hex digits. At load, a balance
// passes when both of its keys exist, its stored text reads as a finite number and the digest of
// that number's text equals the stored digest exactly; otherwise the GameData's start balance
// applies, silently. Loading raises no event.
//
// Without a GameData record nothing is loaded (both balances keep their values, 0 at start) and
// the save event writes no balance keys, so such a run never overwrites saved balances.
//
// Changes are unbounded (a balance may fall below 0; callers check first). Main thread only;
// the events are raised inside the changing call.

#include <string>
#include <string_view>

#include "platform/core/Event.h"
#include "platform/reflect/Reflection.h"
#include "runtime/startup/InitialisationObject.h"

class CurrencyController : public InitialisationObject {
    KELMO_OBJECT(CurrencyController, InitialisationObject, "CurrencyController")
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[CurrencyController] ";
    static constexpr std::string_view SAVE_KEY_PREFIX = "cc_";
    static constexpr std::string_view SAVE_KEY_COINS = "cc_c";
    static constexpr std::string_view SAVE_KEY_COINS_HASH = "cc_ch";
    static constexpr std::string_view SAVE_KEY_GEMS = "cc_g";
    static constexpr std::string_view SAVE_KEY_GEMS_HASH = "cc_gh";

    CurrencyController() = default;

    static double _pCoins() { return _coins; }
    static double _pGems() { return _gems; }
    /// Raised after every coin change.
    static platform::Event<>& _OnCoinValueChanged();
    /// Raised after every gem change.
    static platform::Event<>& _OnGemValueChanged();

    static void AddCoins(double amount);
    static void DeductCoins(double amount);
    static void AddGems(double amount);
    static void DeductGems(double amount);
    /// SHA-256 of the UTF-8 bytes of `saveString`, as 64 lowercase hex digits.
    static std::string CryptoHash(std::string_view saveString);
    /// A balance's text: what is stored under its key and what its digest is taken over.
    static std::string BalanceText(double balance);
    static void AddDebug() {}

    /// The job's start: loads, subscribes `Save` to the save event, and finishes at once.
    void startInitialising() override;
    /// The save-event handler: "cc_c", "cc_ch", "cc_g", "cc_gh" in that order, once loaded.
    static void Save();

private:
    static void Load();
    /// The balance under `key` when it passes its check against `hashKey`, else `startValue`.
    static double LoadBalance(std::string_view key, std::string_view hashKey, double startValue);
    static void SaveBalance(std::string_view key, std::string_view hashKey, double balance);

    static inline double _coins = 0.0;
    static inline double _gems = 0.0;
    static inline bool _isLoaded = false;
};
