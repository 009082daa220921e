/*
 * Runs the merchant as routines alongside a per-frame bob. Waking starts the sail-in, which loops
 * until the end of the encounter clears its flag. A sale takes fish out of the inventory one by
 * one and throws them; each landing callback then starts the payment, the pulse and the deck
 * model. Ending the encounter starts the sail-out, which destroys the object, and the destruction
 * hands the deck models back to their pools.
 */
#include "game/encounters/Merchant.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "game/economy/CurrencyController.h"
#include "game/economy/InventoryController.h"
#include "game/economy/ObjectPool.h"
#include "game/hud/ScreenGame.h"
#include "game/world/GameManager.h"
#include "game/world/TweenHelper.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tween.h"

KELMO_REGISTER_TYPE(Merchant)

using platform::Ref;
using platform::Vector3;

namespace {
// Keys of the sale's one-off callbacks; each callback is called once.
std::uint64_t NextCallbackKey() {
    // The counter is shared by all merchants and raised before use, so two callbacks do not get
    // the same key even when sales overlap.
    static std::uint64_t next = 0x4d65726300000000ull;
    return ++next;
}
}  // namespace

void Merchant::Reflect(platform::TypeBuilder<Merchant>& t) {
    t.Field("_xPosCurve", &Merchant::_xPosCurve, platform::kSerialized);
    t.Field("_visualRoot", &Merchant::_visualRoot, platform::kSerialized);
    t.Field("_visual", &Merchant::_visual, platform::kSerialized);
    t.Field("_bobIntensity", &Merchant::_bobIntensity, platform::kSerialized);
    t.Field("_bobSpeed", &Merchant::_bobSpeed, platform::kSerialized);
    t.Field("_deckHeight", &Merchant::_deckHeight, platform::kSerialized);
    t.Field("_outPath", &Merchant::_outPath, platform::kSerialized);
}

void Merchant::OnWake() {
    // The resting scale is taken before a pulse can change it; Pulse returns to this value each
    // time.
    if (_visual)
        _visualScale = _visual->localScale();
    // The flag goes up before the routine starts, because the loop tests it ahead of its first
    // pass.
    _isSailingIn = true;
    StartRoutine(SailIn());
}

platform::Routine Merchant::SailIn() {
    while (_isSailingIn) {
        if (_visualRoot) {
            const Ref<GameManager> manager = GameManager::Existing();
            // Progress follows the object's current z each frame; without a game manager it counts
            // as 1.
            const float p = manager ? manager->GetNormalisedEncounterZPos(transform().position().z) : 1.0f;
            _visualRoot->SetLocalPosition(Vector3(_xPosCurve.Evaluate(p), 0.0f, 0.0f));
        }
        co_await platform::NextFrame();
    }
}

void Merchant::OnFrame() {
    if (!_visual)
        return;
    Bob(*_visual, _bobing, _bobSpeed, _bobIntensity);
}

void Merchant::PurchaseFish(platform::Delegate<void()> onComplete) {
    // Returns without waiting for the sale, which runs on over later frames.
    StartRoutine(Sale(std::move(onComplete)));
}

Ref<FishData> Merchant::NextFishForSale() {
    const InventoryController::Inventory* inventory = InventoryController::_pInventory();
    const Ref<LevelData>& level = GameManager::_pLevelData();
    if (!inventory || !level || InventoryController::GetNumFish() <= 0)
        return {};
    for (const InventoryController::Fish& entry : inventory->_fish) {
        if (entry._amount <= 0)
            continue;
        // An entry without a record is passed over, not treated as the end: with amounts 0, 3 (no
        // record) and 2, the third entry's record is returned.
        if (Ref<FishData> record = level->GetFishDataByType(entry._type))
            return record;
    }
    return {};
}

platform::Routine Merchant::Sale(platform::Delegate<void()> onComplete) {
    for (;;) {
        // The hull is searched again on each pass, so fish added during a sale are sold too. Three
        // fish leave at about 0, 0.2 and 0.4 s; the search at 0.6 s finds none and the sale
        // completes at about 2.6 s.
        const Ref<FishData> fishData = NextFishForSale();
        if (!fishData)
            break;
        const GameDefines::EFishType type = fishData->_pType();
        // The fish is removed before it is thrown, so the next search cannot offer it again while
        // it is in the air.
        InventoryController::RemoveFish(type, 1);
        Vector3 landing = transform().position() + platform::Random::PointInsideUnitSphere() * 4.0f;
        // Only x and z of the random point survive, which puts the landing within 4 units sideways
        // of the merchant.
        landing.y = _deckHeight;
        const Ref<Merchant> self(this);
        // Not owned by the merchant: a fish that has left the hull is paid even if the merchant
        // is gone by the time it lands.
        TweenHelper::JumpFish(fishData, Vector3::zero(), landing,
                              platform::Delegate<void()>::Keyed(NextCallbackKey(), [self, fishData, landing] {
                                  if (self)
                                      self->OnFishLanded(fishData, landing);
                                  else
                                      CurrencyController::AddCoins(fishData->_pSellPrice());
                              }));
        // Raised as the fish leaves the hull, before it has landed or been paid for.
        _OnPurchaseFish().Raise();
        co_await platform::WaitSeconds(SALE_INTERVAL);
    }
    // This is a fixed wait; it does not check that the last fish has landed or its coins have
    // arrived.
    co_await platform::WaitSeconds(SALE_END_WAIT);
    if (onComplete.IsCallable())
        onComplete();
}

void Merchant::OnFishLanded(const Ref<FishData>& fishData, Vector3 position) {
    MakePayment(fishData->_pSellPrice());
    Pulse();
    AddFishToBoatDeck(fishData->_pType(), position);
}

void Merchant::MakePayment(double coinAmount) {
    const Ref<ScreenGame> hud = ScreenGame::_pInstance();
    if (!hud) {
        // No counter to fly to: the coins land at once.
        CurrencyController::AddCoins(coinAmount);
        return;
    }
    const Vector3 from =
        (_visual ? _visual->position() : transform().position()) + Vector3::up() * COIN_MOVER_HEIGHT_OFFSET;
    // The callback captures the amount and not the merchant, so the coins are credited even if the
    // merchant is destroyed during the flight.
    hud->MoveCoin(from, std::nullopt, 1.5f, UIMover::EMoveType::WORLD_TO_SCREEN,
                  platform::Delegate<void()>::Keyed(NextCallbackKey(), [coinAmount] {
                      CurrencyController::AddCoins(coinAmount);
                      // The screen is looked up again on arrival, since it may have gone while the
                      // coin was flying.
                      if (const Ref<ScreenGame> counter = ScreenGame::_pInstance())
                          counter->PulseCoinSlot();
                  }));
}

void Merchant::Pulse() {
    if (!_visual)
        return;
    // Fish leave 0.2 s apart and a punch lasts 0.25 s, so pulses can overlap. Without the kill and
    // the reset, a new punch would start from a half-finished scale and the visual would drift in
    // size.
    platform::Tweens::Kill(*_visual);
    _visual->SetLocalScale(_visualScale);
    platform::Tweens::PunchScale(*_visual, _visualScale * 0.2f, 0.25f, 10, 1.0f);
}

void Merchant::AddFishToBoatDeck(GameDefines::EFishType fishType, Vector3 position) {
    const Ref<ObjectPool> pools = ObjectPool::_pInstance();
    if (!pools)
        return;
    Ref<platform::SceneObject> model;
    if (fishType == GameDefines::EFishType::TUNA)
        model = pools->AllocateTunaFromPool(position, std::nullopt, _visual.Get());
    else if (fishType == GameDefines::EFishType::CLOWNFISH)
        model = pools->AllocateClownfishFromPool(position, std::nullopt, _visual.Get());
    // Only tuna and clownfish have a deck model; a fish of another type is paid for but leaves
    // nothing on the deck.
    if (!model)
        return;
    platform::Transform& at = model->transform();
    at.SetPosition(at.position() + Vector3::up() * _deckHeight);
    at.SetLocalEulerAngles(Vector3(0.0f, platform::Random::value() * 360.0f, -90.0f));
    // The jump ends at its own starting point, so the fish hops on the spot, and local space keeps
    // it on the deck as the visual bobs. It repeats until OnDestroy kills it.
    platform::Tweens::Jump(at, at.localPosition(), 1.0f, 1, 0.25f, platform::TweenSpace::Local)
        .Repeat(-1, platform::LoopMode::Yoyo);
    _fishOnBoat.push_back(model->FindComponent<Fish>());
}

void Merchant::OnEndEncounter() {
    Encounter::OnEndEncounter();
    // Both sailing routines write the visual root's position, so the sail-in has to stop or it
    // would pull the root back each frame.
    _isSailingIn = false;
    StartRoutine(SailOut());
}

platform::Routine Merchant::SailOut() {
    float distance = 0.0f;
    for (;;) {
        // Without a path the merchant is destroyed on the first pass.
        if (!_outPath || distance >= _outPath->length()) {
            platform::Destroy(Ref<platform::Object>(&sceneObject()));
            co_return;
        }
        const float dt = platform::Time::deltaTime();
        // At dt 0.02 the middle factor is 0.4 and the distance grows by 0.8; from dt 0.05 upwards
        // the factor stays at 1.
        distance += 100.0f * std::min(1.0f, 20.0f * dt) * dt;
        const Vector3 target = _outPath->PositionAtDistance(distance);
        if (_visualRoot) {
            const Vector3 from = _visualRoot->position();
            // The root closes a share of the gap each frame, a tenth at dt 0.02, so it trails the
            // path point smoothly; the cap at 1 prevents overshooting on a long frame.
            _visualRoot->SetPosition(from + (target - from) * std::min(1.0f, 5.0f * dt));
        }
        co_await platform::NextFrame();
    }
}

void Merchant::OnDestroy() {
    for (const Ref<Fish>& fish : _fishOnBoat) {
        if (!fish)
            continue;
        // The endless hop must be killed first, or it would go on moving a model that is back in
        // its pool.
        platform::Tweens::Kill(fish->transform());
        fish->ReturnToPool();
    }
    _fishOnBoat.clear();
    Encounter::OnDestroy();
}
