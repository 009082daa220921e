#pragma once
// Merchant: the encounter that buys the fish in the hull. So far it carries what the game
// manager and the hull door need of it: the sale and the event raised for every fish sold.

#include "game/encounters/Encounter.h"
#include "platform/core/Delegate.h"
#include "platform/core/Event.h"
#include "platform/reflect/Reflection.h"

class Merchant : public Encounter {
    KELMO_OBJECT(Merchant, Encounter, "Merchant")
public:
    Merchant() = default;

    /// Raised for every fish sold to any merchant. Handlers carry their owner.
    static platform::Event<>& _OnPurchaseFish() {
        static platform::Event<> event;
        return event;
    }

    /// Sells every fish in the hull, then calls `onComplete`. The sale itself is not built yet:
    /// nothing happens and `onComplete` is not called.
    virtual void PurchaseFish(platform::Delegate<void()> onComplete) { (void)onComplete; }
};
