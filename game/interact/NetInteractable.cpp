/*
 * Runs a net's work loop from two sources: frame time and the end events of the animation clips.
 * SwitchState is the hub: OnFrame times the gathering, the cast and haul events arrive through
 * OnCastComplete and OnRetrieveComplete, and two routines place the pieces and bank them over
 * several frames. Both routines share `_resources`, and `_isAddingResourceToInventory` keeps a
 * second banking from starting while one runs. Because a worker can leave in the middle of a
 * routine, code that runs after a wait checks the state again before going on.
 */
#include "game/interact/NetInteractable.h"

#include <cstdint>
#include <utility>

#include "game/economy/InventoryController.h"
#include "game/hud/ScreenGame.h"
#include "game/interact/InteractableHelpers.h"
#include "game/interact/NetAnimationEvents.h"
#include "game/world/CharacterBase.h"
#include "game/world/GameManager.h"
#include "game/world/LevelData.h"
#include "game/world/Player.h"
#include "game/world/Resource.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"

KELMO_REGISTER_TYPE(NetInteractable)

using EResourceType = GameDefines::EResourceType;
using platform::Delegate;
using platform::Ref;

void NetInteractable::Reflect(platform::TypeBuilder<NetInteractable>& t) {
    t.Field("_resourcePoint", &NetInteractable::_resourcePoint, platform::kSerialized);
    t.Field("_numResources", &NetInteractable::_numResources, platform::kSerialized);
    t.Field("_resourcePool", &NetInteractable::_resourcePool, platform::kSerialized);
    t.Field("_gatherInterval", &NetInteractable::_gatherInterval, platform::kSerialized);
    t.Field("_animator", &NetInteractable::_animator, platform::kSerialized);
    t.Field("_animationEvents", &NetInteractable::_animationEvents, platform::kSerialized);
    t.Field("_foamPfx", &NetInteractable::_foamPfx, platform::kSerialized);
}

void NetInteractable::OnWake() {
    InteractableBase::OnWake();
    if (_animationEvents) {
        // OnDestroy builds the same object-and-method delegates to unsubscribe, so a handler
        // changed here must be changed there as well.
        _animationEvents->_onCastComplete.Subscribe(
            Delegate<void()>(*this, &NetInteractable::OnCastComplete));
        _animationEvents->_onRetrieveComplete.Subscribe(
            Delegate<void()>(*this, &NetInteractable::OnRetrieveComplete));
    }
    SwitchState(ENetState::IDLE);
}

void NetInteractable::OnDestroy() {
    if (_animationEvents) {
        _animationEvents->_onCastComplete.Unsubscribe(
            Delegate<void()>(*this, &NetInteractable::OnCastComplete));
        _animationEvents->_onRetrieveComplete.Unsubscribe(
            Delegate<void()>(*this, &NetInteractable::OnRetrieveComplete));
    }
    // Pieces that were hauled but not yet banked go back to their pool; they are not added to the
    // inventory.
    for (const Ref<Resource>& resource : _resources) {
        if (resource)
            resource->ReturnToPool();
    }
    _resources.clear();
}

void NetInteractable::OnFrame() {
    const float deltaTime = platform::Time::deltaTime();
    // Runs before the state checks, so the worker is pulled to the stand point in every state.
    InteractableHelpers::UpdateCharacterPositionAndRotation(_standPoint, transform().rotation(), _character,
                                                            deltaTime);
    if (_state == ENetState::GATHERING) {
        _gatherProgress += deltaTime;
        // Reaching the interval exactly is enough: with an interval of 3 s and frames of 0.5 s,
        // the sixth gathering frame starts the haul. An interval of 0 starts it on the first one.
        if (_gatherInterval <= _gatherProgress) {
            SwitchState(ENetState::RETRIEVE);
            return;
        }
    }
    if (_state != ENetState::CAST && _state != ENetState::GATHERING)
        return;
    if (const Ref<Player> player = platform::RefCast<Player>(_character)) {
        _dialProgress += deltaTime;
        // One dial spans two states. With a gather interval of 3 s the target is 3 + 5 = 8 s, and
        // `_dialProgress` runs from the start of the cast to the end of the gathering. The 5 s
        // only scale the dial; the cast itself ends with its clip.
        player->_pDialTarget(_gatherInterval + CAST_ANIM_TIME);
        player->_pDialProgress(_dialProgress);
        player->UpdateProgressDial();
    }
}

void NetInteractable::SwitchState(ENetState state) {
    _state = state;
    if (!_animator)
        return;
    if (const Ref<Player> player = platform::RefCast<Player>(_character))
        player->ResetProgressDial();
    switch (state) {
        case ENetState::CAST:
            SetNetFlag(GameDefines::ANIM_IS_WORKING_NET, true);
            _dialProgress = 0.0f;
            SetWorkerWorking(true);
            break;
        case ENetState::GATHERING:
            // `_dialProgress` is left as it is, so after the reset above the next frame puts the
            // dial back where the cast left it and it counts on.
            _gatherProgress = 0.0f;
            break;
        case ENetState::RETRIEVE:
            Retrieve();
            break;
        case ENetState::IDLE:
            if (_foamPfx)
                _foamPfx->SetActive(false);
            SetNetFlag(GameDefines::ANIM_IS_WORKING_NET, false);
            SetNetFlag(GameDefines::ANIM_IS_RETRIEVE, false);
            SetWorkerWorking(false);
            break;
    }
}

void NetInteractable::SetNetFlag(int hash, bool value) {
    if (_animator)
        _animator->SetBool(hash, value);
}

void NetInteractable::SetWorkerWorking(bool value) {
    if (_character && _character->_pAnimator())
        _character->_pAnimator()->SetBool(ANIM_IS_WORKING_DEVICE_STRINGTOHASH, value);
}

void NetInteractable::Retrieve() {
    if (!_resourcePoint)
        return;
    if (_foamPfx)
        _foamPfx->SetActive(true);
    RandomWeightedOnProbability<EResourceType> picker;
    // The picker is built from the table for each haul and moved into the routine, which takes it
    // by value and so keeps it alive across its waits.
    for (const ResourceSpawner::ResourcePoolItem& item : _resourcePool)
        picker.AddEntry(item._type, item._probability);
    StartRoutine(Haul(std::move(picker)));
}

platform::Routine NetInteractable::Haul(RandomWeightedOnProbability<EResourceType> picker) {
    // An empty table has nothing to draw (the picker would answer its default type): every step
    // places nothing, and the haul still plays so the loop goes on.
    const bool canDraw = !picker._pEntries().empty();
    for (int i = 0; i < _numResources; ++i) {
        const Ref<LevelData>& level = GameManager::_pLevelData();
        // Checked on every step, since the level or the point may have gone during the previous
        // wait. A step that fails the check still waits, so the length of the haul does not depend
        // on what was placed.
        if (canDraw && level && _resourcePoint) {
            const platform::Vector3 position =
                _resourcePoint->position() + platform::Random::PointInsideUnitSphere();
            const EResourceType type = picker.GetRandom();
            if (const Ref<platform::SceneObject> piece =
                    level->GetResourceFromPool(type, position, platform::Quaternion::identity())) {
                piece->transform().SetParent(_resourcePoint, true);
                if (const Ref<Resource> resource = piece->FindComponent<Resource>()) {
                    resource->SetState(Resource::EState::NET);
                    _resources.push_back(resource);
                }
            }
        }
        // Ten pieces take at least 10 × 0.01 = 0.1 s, as the wait also follows the last one.
        co_await platform::WaitSeconds(SPAWN_DELAY);
    }
    // Set only after the last piece, so the haul clip does not end, and banking does not begin
    // from it, while pieces are still being placed.
    SetNetFlag(GameDefines::ANIM_IS_RETRIEVE, true);
}

void NetInteractable::OnCastComplete() {
    SwitchState(ENetState::GATHERING);
}

void NetInteractable::OnRetrieveComplete() {
    // Banking may already be running because the worker left. A second routine would walk the same
    // list and credit pieces twice, so this path only finishes the haul.
    if (_isAddingResourceToInventory)
        OnHaulFinished();
    else
        StartRoutine(AddResourceToInventory(Delegate<void()>(*this, &NetInteractable::OnHaulFinished)));
}

void NetInteractable::OnHaulFinished() {
    SetNetFlag(GameDefines::ANIM_IS_RETRIEVE, false);
    // The worker may have left while the pieces were being banked, which puts the net in IDLE at
    // once. The callback of that banking still arrives here, and without this test it would cast a
    // net that nobody works.
    if (_state == ENetState::RETRIEVE)
        SwitchState(ENetState::CAST);
}

// `onComplete` is taken by value because the routine goes on after the caller has returned.
platform::Routine NetInteractable::AddResourceToInventory(Delegate<void()> onComplete) {
    if (_resources.empty()) {
        if (onComplete)
            onComplete();
        co_return;
    }
    _isAddingResourceToInventory = true;
    // Indexed, with the size read again on each pass: other code runs during the wait, and an
    // iterator would not survive a piece being added to the vector.
    for (std::size_t i = 0; i < _resources.size(); ++i) {
        if (const Ref<Resource> piece = _resources[i]) {
            const EResourceType type = piece->_pResourceType();
            // The callback captures only the type, so the credit does not depend on the piece,
            // which returns to its pool just below. The key is the type's value plus 1, so a type
            // of value 0 gets key 1 rather than 0.
            ScreenGame::MoveResourceOrCredit(
                type, piece->transform().position(), ICON_SPEED,
                Delegate<void()>::Keyed(static_cast<std::uint64_t>(type) + 1,
                                        [type] { InventoryController::AddInventory(type, 1); }));
            piece->ReturnToPool();
        }
        co_await platform::WaitSeconds(ADD_INVENTORY_INTERVAL);
    }
    // The flag and the list are cleared before the callback, since that may cast the net again and
    // must find it ready for a new haul.
    _isAddingResourceToInventory = false;
    _resources.clear();
    if (onComplete)
        onComplete();
}

void NetInteractable::OnCharacterStartWork(Ref<CharacterBase> character) {
    if (TakeWorker(std::move(character)))
        SwitchState(ENetState::CAST);
}

void NetInteractable::OnCharacterEndWork() {
    InteractableBase::OnCharacterEndWork();
    // With nothing to bank, or with a banking already under way, the net idles at once and a
    // running routine finishes by itself. Otherwise IDLE waits for the banking: four pieces delay
    // it by at least 4 × 0.1 = 0.4 s.
    if (_resources.empty() || _isAddingResourceToInventory)
        SwitchState(ENetState::IDLE);
    else
        StartRoutine(AddResourceToInventory(Delegate<void()>(*this, &NetInteractable::SwitchToIdle)));
}

void NetInteractable::OnInteractionStart(platform::Collider& other) {
    if (IsPlayer(other))
        InteractableHelpers::OnWorkableInteractableStart(Ref<InteractableBase>(this));
}

void NetInteractable::OnInteractionEnd(platform::Collider& other) {
    InteractableBase::OnInteractionEnd(other);
    InteractableHelpers::OnWorkableInteractableEnd();
}
