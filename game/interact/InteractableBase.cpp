/*
 * Turns the player's trigger contacts into one interaction at a time. The player's current
 * interactable acts as the lock: a start sets it, which turns away the stay calls that follow, and
 * EndInteraction clears it. The worker in _character is tracked separately, so a device can be
 * occupied without the player being in its zone.
 */
#include "game/interact/InteractableBase.h"

#include "game/world/CharacterBase.h"
#include "game/world/GameManager.h"
#include "game/world/Player.h"
#include "platform/core/Delegate.h"
#include "platform/scene/SceneObject.h"
#include "ui/screens/ScreenHelper.h"

KELMO_REGISTER_TYPE(InteractableBase)

using platform::Ref;

void InteractableBase::Reflect(platform::TypeBuilder<InteractableBase>& t) {
    t.Field("_screenName", &InteractableBase::_screenName, platform::kSerialized);
    t.Field("_focusCamera", &InteractableBase::_focusCamera, platform::kSerialized);
    t.Field("_standPoint", &InteractableBase::_standPoint, platform::kSerialized);
    t.Field("_pfx", &InteractableBase::_pfx, platform::kSerialized);
}

void InteractableBase::OnWake() {
    // If the manager is already initialised, Initialise runs at once instead of waiting for an
    // event that may have fired before this object woke.
    if (GameManager::_pIsInitialised())
        Initialise();
    else
        GameManager::_OnInitialised().Subscribe(
            platform::Delegate<void()>(*this, &InteractableBase::Initialise));
}

void InteractableBase::Initialise() {
    if (_focusCamera)
        _focusCamera->SetPriority(0);
    if (Ref<platform::BoxShape> box = sceneObject().FindComponent<platform::BoxShape>())
        box->SetIsTrigger(true);
}

void InteractableBase::OnTriggerEnter(platform::Collider& other) {
    OnInteractionStart(other);
}

void InteractableBase::OnTriggerStay(platform::Collider& other) {
    OnInteractionStart(other);
}

void InteractableBase::OnTriggerExit(platform::Collider& other) {
    OnInteractionEnd(other);
}

bool InteractableBase::TakeWorker(Ref<CharacterBase> character) {
    // The first worker keeps the device until OnCharacterEndWork empties _character.
    if (_character)
        return false;
    _character = std::move(character);
    return true;
}

bool InteractableBase::IsPlayer(const platform::Collider& other) {
    return other.sceneObject().tag() == GameDefines::TAG_PLAYER;
}

void InteractableBase::OnInteractionStart(platform::Collider& other) {
    if (!IsPlayer(other))
        return;
    const Ref<CharacterBase> player = GameManager::_pPlayer();
    // Stay contacts repeat, so this test also keeps the camera and screen calls below from running
    // again during an interaction.
    if (!player || player->_pCurrentInteractable() || player->_pBehaviour() == GameDefines::EBehaviour::DIVE)
        return;
    GameManager::SetCamera(_focusCamera);
    ScreenHelper::ShowScreen(_screenName, true);
    player->SetInteractable(Ref<InteractableBase>(this));
}

void InteractableBase::OnInteractionEnd(platform::Collider& other) {
    if (IsPlayer(other))
        EndInteraction();
}

void InteractableBase::EndInteraction() {
    if (!GameManager::Existing())
        return;
    const Ref<CharacterBase> player = GameManager::_pPlayer();
    if (!player)
        return;
    // A claim held by another zone is left alone, as can happen when zones overlap.
    if (player->_pCurrentInteractable() == Ref<InteractableBase>(this))
        player->SetInteractable({});
    GameManager::ResetCamera();
    ScreenHelper::EndScreenFlow(_screenName);
    // EndWorkInteractable runs while _character still refers to the player; OnCharacterEndWork
    // clears it afterwards.
    if (_character && _character == player && platform::RefCast<Player>(_character)) {
        player->EndWorkInteractable();
        OnCharacterEndWork();
    }
}

void InteractableBase::OnCharacterStartWork(Ref<CharacterBase> character) {
    _character = std::move(character);
}

void InteractableBase::OnCharacterEndWork() {
    // The flag is reset first, because the animator is reached through _character, which is
    // emptied next.
    if (_character && _character->_pAnimator())
        _character->_pAnimator()->SetBool(ANIM_IS_WORKING_DEVICE_STRINGTOHASH, false);
    _character = {};
}

void InteractableBase::PlayPfx() {
    if (_pfx)
        _pfx->Play();
}
