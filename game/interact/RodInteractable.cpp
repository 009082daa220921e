/*
 * Drives a rod through fishing, catching and waiting for room in the hull. OnFrame advances the
 * timed states, but a catch ends only when the thrown fish lands, through a callback that may come
 * after the rod has been released or stopped. The rods are linked by a static event: the one whose
 * catch will fill the hull warns the others before it throws. Fish count in the inventory on
 * landing and not at the catch, so the hull is tested both while fishing and again when a fish
 * arrives.
 */
#include "game/interact/RodInteractable.h"

#include <cstdint>

#include "game/economy/InventoryController.h"
#include "game/hud/ScreenGame.h"
#include "game/interact/InteractableHelpers.h"
#include "game/world/CharacterBase.h"
#include "game/world/GameManager.h"
#include "game/world/Player.h"
#include "game/world/TweenHelper.h"
#include "platform/core/Delegate.h"
#include "platform/core/Time.h"
#include "platform/math/Vector3.h"

KELMO_REGISTER_TYPE(RodInteractable)

using ERodState = GameDefines::ERodState;
using platform::Ref;

void RodInteractable::Reflect(platform::TypeBuilder<RodInteractable>& t) {
    t.Field("_animator", &RodInteractable::_animator, platform::kSerialized);
    t.Field("_catchInterval", &RodInteractable::_catchInterval, platform::kSerialized);
    t.Field("_fishTrans", &RodInteractable::_fishTrans, platform::kSerialized);
}

void RodInteractable::OnWake() {
    InteractableBase::OnWake();
    // The event is shared by all rods and outlives each of them, so this must stay paired with the
    // Unsubscribe in OnDestroy, which names the same object and method.
    _onHullCapacityReached().Subscribe(platform::Delegate<void(const Ref<RodInteractable>&)>(
        *this, &RodInteractable::OnPeekHullCapacityReached));
}

void RodInteractable::OnDestroy() {
    _onHullCapacityReached().Unsubscribe(platform::Delegate<void(const Ref<RodInteractable>&)>(
        *this, &RodInteractable::OnPeekHullCapacityReached));
    InteractableBase::OnDestroy();
}

void RodInteractable::OnInteractionStart(platform::Collider& other) {
    if (IsPlayer(other))
        InteractableHelpers::OnWorkableInteractableStart(Ref<InteractableBase>(this));
}

void RodInteractable::OnInteractionEnd(platform::Collider& other) {
    InteractableBase::OnInteractionEnd(other);
    InteractableHelpers::OnWorkableInteractableEnd();
}

void RodInteractable::OnCharacterStartWork(Ref<CharacterBase> character) {
    if (TakeWorker(std::move(character)))
        SwitchState(ERodState::FISHING);
}

void RodInteractable::OnCharacterEndWork() {
    InteractableBase::OnCharacterEndWork();
    SwitchState(ERodState::IDLE);
}

bool RodInteractable::WorkerIsPlayer() const {
    return static_cast<bool>(platform::RefCast<Player>(_character));
}

void RodInteractable::SetWorkerWorking(bool working) {
    if (_character && _character->_pAnimator())
        _character->_pAnimator()->SetBool(ANIM_IS_WORKING_DEVICE_STRINGTOHASH, working);
}

void RodInteractable::SwitchState(ERodState state) {
    _state = state;
    if (!_animator)
        return;
    if (const Ref<Player> player = platform::RefCast<Player>(_character))
        player->ResetProgressDial();
    switch (state) {
        case ERodState::FISHING:
            SetWorkerWorking(true);
            _animator->SetBool(GameDefines::ANIM_IS_FISHING_STRINGTOHASH, true);
            // Each round starts from 0 and drops the overshoot: with an interval of 2 s reached at
            // 2.03 s, the next catch again needs the full 2 s.
            _fishingProgress = 0.0f;
            break;
        case ERodState::CATCH:
            CatchFish();
            break;
        case ERodState::HULL_FULL:
            SetWorkerWorking(false);
            _animator->SetBool(GameDefines::ANIM_IS_FISHING_STRINGTOHASH, false);
            break;
        case ERodState::IDLE:
        case ERodState::CAST:
            _animator->SetBool(GameDefines::ANIM_IS_FISHING_STRINGTOHASH, false);
            break;
    }
}

void RodInteractable::OnFrame() {
    // A rod without its animator only records its states.
    if (!_animator)
        return;
    const Ref<GameManager> manager = GameManager::Existing();
    if (!manager)
        return;
    switch (_state) {
        case ERodState::FISHING:
            FishingStep();
            break;
        case ERodState::HULL_FULL:
            if (!manager->IsHullFull())
                SwitchState(ERodState::FISHING);
            break;
        // CATCH has no frame work: OnFishLanded moves the rod on.
        default:
            break;
    }
}

void RodInteractable::FishingStep() {
    const float dt = platform::Time::deltaTime();
    InteractableHelpers::UpdateCharacterPositionAndRotation(_standPoint, transform().rotation(), _character,
                                                            dt);
    // The manager is used without a check because OnFrame, the caller, has just made sure that it
    // exists. Testing the hull before adding time means that a full hull stops the rod even on the
    // frame that would have made the catch.
    if (GameManager::Existing()->IsHullFull()) {
        SwitchState(ERodState::HULL_FULL);
        return;
    }
    _fishingProgress += dt;
    if (const Ref<Player> player = platform::RefCast<Player>(_character)) {
        player->_pDialTarget(_catchInterval);
        player->_pDialProgress(_fishingProgress);
        player->UpdateProgressDial();
    }
    // At 0.5 s a frame an interval of 2 s is reached on the fourth frame. The dial has been
    // updated just before, so it shows the full value until the switch resets it.
    if (_fishingProgress >= _catchInterval)
        SwitchState(ERodState::CATCH);
}

void RodInteractable::CatchFish() {
    const Ref<GameManager> manager = GameManager::Existing();
    const Ref<RodInteractable> self(this);
    // Raised before the fish is chosen and thrown, so the other rods stop first. The rod passes
    // itself along, which lets its own handler leave it in CATCH.
    if (manager && manager->PeekHullCapacityReached())
        _onHullCapacityReached().Raise(self);
    _OnCatchFish().Raise();
    if (_animator)
        _animator->SetTrigger(GameDefines::ANIM_CATCH_STRINGTOHASH);
    _fishData = manager ? manager->GetRandomFish() : Ref<FishData>();
    if (!_fishData)
        return;
    const platform::Vector3 from = _fishTrans ? _fishTrans->position() : transform().position();
    // The callback gets its own copy because `_fishData` is overwritten by the next catch, which a
    // rod released and taken again can make while this fish is still in the air.
    const Ref<FishData> fishData = _fishData;
    TweenHelper::JumpFish(
        fishData, from, platform::Vector3::zero(),
        platform::Delegate<void()>::Keyed(
            static_cast<std::uint64_t>(self.InstanceId()), [self, fishData] { self->OnFishLanded(fishData); },
            Ref<platform::Object>(self)));
}

void RodInteractable::OnFishLanded(const Ref<FishData>& fishData) {
    const Ref<GameManager> manager = GameManager::Existing();
    if (!manager)
        return;
    // Asked again on landing, as other fish may have landed during the flight: with room for one
    // and two in the air, the first is added and the second finds the hull full.
    if (manager->IsHullFull()) {
        // The fish is lost; a rod left waiting for it fishes on once there is room.
        if (_state == ERodState::CATCH)
            SwitchState(ERodState::HULL_FULL);
        return;
    }
    InventoryController::AddFish(fishData->_pType(), 1);
    if (const Ref<ScreenGame> hud = ScreenGame::_pInstance())
        hud->PulseFishSlot();
    // The fish counts whatever the rod is doing now, but only a rod still in CATCH fishes on. One
    // that was released in the meantime stays IDLE.
    if (_state == ERodState::CATCH)
        SwitchState(ERodState::FISHING);
}

void RodInteractable::OnPeekHullCapacityReached(const Ref<RodInteractable>& rodInteractable) {
    // An idle rod must be left out: in HULL_FULL it would start fishing without a worker as soon
    // as there was room. The rod that raised the event must stay in CATCH so that its landing fish
    // can move it on.
    if (_state != ERodState::IDLE && rodInteractable != Ref<RodInteractable>(this))
        SwitchState(ERodState::HULL_FULL);
}
