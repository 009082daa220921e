#pragma once
// RodInteractable: a fishing rod on the boat, a workable device. Once a worker (the player or a
// crew member) has taken it, it fishes by itself: every `_catchInterval` seconds of fishing it
// catches a weighted random fish of the level, which jumps from the rod's tip to the hull at the
// world origin and is added to the inventory when it lands. A working player's dial shows the
// progress.
//
// States: IDLE → FISHING (a worker starts) → CATCH (`_catchInterval` seconds fished) → FISHING
// (the fish landed). FISHING → HULL_FULL when the hull's fish reach its capacity, and any working
// rod → HULL_FULL at once when another rod's catch is about to fill the hull, so fish already in
// the air do not overfill it; HULL_FULL → FISHING once there is room again (checked each frame).
// A working player leaving the zone releases the rod to IDLE; crew workers are never released.
// Every switch resets a working player's dial. CAST is never entered.
//
// A fish that lands in a full hull is lost; a rod still in CATCH then waits in HULL_FULL, so it
// fishes on by itself once there is room. A catch without a fish model to throw is added at once.
// Without an animator the rod records its state changes but does nothing else (it never
// catches); without a level fish record a catch stays in CATCH. Without a game manager the rod
// does not fish.

#include "game/interact/InteractableBase.h"
#include "game/world/FishData.h"
#include "game/world/GameDefines.h"
#include "platform/anim/StateAnimator.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Transform.h"

class RodInteractable : public InteractableBase {
    KELMO_OBJECT(RodInteractable, InteractableBase, "RodInteractable")
public:
    static constexpr const char* DEBUG_LOG_PREFIX = "[RodInteractable] ";

    RodInteractable() = default;

    GameDefines::EInteractableType _pInteractableType() const override {
        return GameDefines::EInteractableType::ROD;
    }
    GameDefines::ERodState _pState() const { return _state; }
    /// Seconds fished since the rod last entered FISHING.
    float _pFishingProgress() const { return _fishingProgress; }

    /// Raised by the rod whose catch is about to fill the hull; every rod listens from its wake
    /// to its destruction. Handlers carry their owner.
    static platform::Event<const platform::Ref<RodInteractable>&>& _onHullCapacityReached() {
        static platform::Event<const platform::Ref<RodInteractable>&> event;
        return event;
    }
    /// Raised at every catch of any rod. Handlers carry their owner.
    static platform::Event<>& _OnCatchFish() {
        static platform::Event<> event;
        return event;
    }

    /// The state machine's only entry: sets the state and, with an animator, resets a working
    /// player's dial and runs the state's entry (FISHING: worker's "IsWorkingDevice" and the
    /// rod's "IsFishing" on, progress 0; CATCH: `CatchFish`; HULL_FULL: both flags off; IDLE:
    /// "IsFishing" off).
    void SwitchState(GameDefines::ERodState state);
    /// Announces a catch that fills the hull, raises `_OnCatchFish`, sets "Catch" and throws a
    /// weighted random fish of the level from `_fishTrans` to the hull.
    void CatchFish();
    /// Another rod's catch fills the hull: a working rod other than `rodInteractable` goes to
    /// HULL_FULL.
    void OnPeekHullCapacityReached(const platform::Ref<RodInteractable>& rodInteractable);

    /// For the player: starts work, or offers the crew-assign overlay while a crew member is free.
    void OnInteractionStart(platform::Collider& other) override;
    /// The base end (a working player is released), then the crew-assign overlay's flow ends.
    void OnInteractionEnd(platform::Collider& other) override;
    /// The first worker takes the rod and it fishes; a rod that has a worker ignores others.
    void OnCharacterStartWork(platform::Ref<CharacterBase> character) override;
    /// The base release of the worker, then IDLE.
    void OnCharacterEndWork() override;

    static void Reflect(platform::TypeBuilder<RodInteractable>& t);

    // Designer fields.
    /// The rod model's animator: the "IsFishing" flag and the "Catch" trigger.
    platform::Ref<platform::StateAnimator> _animator;
    /// Seconds of fishing per catch; also the dial's target.
    float _catchInterval = 0.0f;
    /// The rod's tip, where a caught fish starts its jump.
    platform::Ref<platform::Transform> _fishTrans;

protected:
    void OnWake() override;
    void OnDestroy() override;
    void OnFrame() override;

private:
    void FishingStep();
    /// The thrown fish reached the hull.
    void OnFishLanded(const platform::Ref<FishData>& fishData);
    void SetWorkerWorking(bool working);
    bool WorkerIsPlayer() const;

    GameDefines::ERodState _state = GameDefines::ERodState::IDLE;
    float _fishingProgress = 0.0f;
    platform::Ref<FishData> _fishData;
};
