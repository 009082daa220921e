#pragma once
// Merchant: the encounter that buys the fish in the hull. It sails in beside the boat, its
// visual root offset sideways along `_xPosCurve` by the approach progress; on a sale every fish
// leaves the hull one at a time, 0.2 s apart, is thrown onto the deck and paid with its sell
// price when its coin icon reaches the counter; 2 s after the hull is found empty the sale
// completes. When the encounter ends it sails out along `_outPath` and destroys itself at the
// path's end; the fish hopping on its deck go back to their pools with it.
//
// The sale takes the first fish entry, in inventory order, that holds fish and has a record in
// the level; fish without a record stay in the hull, so the sale always ends. A fish that leaves
// the hull is always paid: when no model can be thrown, or no coin icon can fly, the coins are
// credited at once.

#include <vector>

#include "game/encounters/Encounter.h"
#include "game/world/Fish.h"
#include "game/world/FishData.h"
#include "game/world/GameDefines.h"
#include "platform/anim/Curve.h"
#include "platform/camera/SplinePath.h"
#include "platform/core/Delegate.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Transform.h"

class Merchant : public Encounter {
    KELMO_OBJECT(Merchant, Encounter, "Merchant")
public:
    static constexpr float COIN_MOVER_HEIGHT_OFFSET = 4.0f;
    static constexpr const char* DEBUG_LOG_PREFIX = "[Merchant] ";
    /// Seconds between two fish leaving the hull.
    static constexpr float SALE_INTERVAL = 0.2f;
    /// Seconds from finding the hull empty to the sale's completion.
    static constexpr float SALE_END_WAIT = 2.0f;

    Merchant() = default;

    GameDefines::EEncounterType _pType() const override { return GameDefines::EEncounterType::MERCHANT; }

    /// Raised for every fish that leaves the hull to any merchant. Handlers carry their owner.
    static platform::Event<>& _OnPurchaseFish() {
        static platform::Event<> event;
        return event;
    }

    /// Sells every fish in the hull, one at a time, then calls `onComplete`.
    virtual void PurchaseFish(platform::Delegate<void()> onComplete);
    /// Stops the sail-in and starts sailing out.
    void OnEndEncounter() override;

    /// The deck models, in the order they landed.
    const std::vector<platform::Ref<Fish>>& _pFishOnBoat() const { return _fishOnBoat; }
    bool _pIsSailingIn() const { return _isSailingIn; }

    static void Reflect(platform::TypeBuilder<Merchant>& t);

    // Designer fields.
    platform::Curve _xPosCurve;
    platform::Ref<platform::Transform> _visualRoot;
    platform::Ref<platform::Transform> _visual;
    /// Degrees.
    float _bobIntensity = 0.0f;
    /// Radians per second.
    float _bobSpeed = 0.0f;
    float _deckHeight = 0.0f;
    platform::Ref<platform::SplinePath> _outPath;

protected:
    void OnWake() override;
    void OnFrame() override;
    void OnDestroy() override;

    /// Flies a coin from above the visual to the counter; `coinAmount` is credited on arrival.
    void MakePayment(double coinAmount);
    void Pulse();
    void AddFishToBoatDeck(GameDefines::EFishType fishType, platform::Vector3 position);

private:
    platform::Routine SailIn();
    platform::Routine Sale(platform::Delegate<void()> onComplete);
    platform::Routine SailOut();
    void OnFishLanded(const platform::Ref<FishData>& fishData, platform::Vector3 position);
    /// The first fish entry with fish and a record in the level; its record, or empty.
    static platform::Ref<FishData> NextFishForSale();

    platform::Vector2 _bobing;
    bool _isSailingIn = false;
    platform::Vector3 _visualScale = platform::Vector3::one();
    std::vector<platform::Ref<Fish>> _fishOnBoat;
};
