/*
 * Holds the interactables that react to the player's presence in a zone rather than to a worker.
 * Some act once, on entering or leaving; others run on every stay callback and judge from the
 * player's behaviour, facing and stick whether to jump, buy or head back. The stay handlers call
 * the base first, then make themselves the player's current interactable before testing direction.
 * Directions are compared by dot products of unit vectors, so the thresholds are cosines of
 * angles.
 */
#include "game/interact/TriggerInteractables.h"

#include "game/tutorial/FtueController.h"
#include "game/world/GameManager.h"
#include "game/world/Player.h"
#include "platform/core/Delegate.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"
#include "ui/input/Joystick.h"

KELMO_REGISTER_TYPE(CabinInteractable)
KELMO_REGISTER_TYPE(BoardBoatInteractable)
KELMO_REGISTER_TYPE(EncounterInteractable)
KELMO_REGISTER_TYPE(JumpInteractable)
KELMO_REGISTER_TYPE(PurchaseInteractable)
KELMO_REGISTER_TYPE(ReturnToBoatInteractable)

using EBehaviour = GameDefines::EBehaviour;
using platform::Ref;
using platform::Vector3;

namespace {

float StickLength() {
    return Joystick::GetDirection().magnitude();
}

/// The normalised direction from `from` to `to` on the ground plane.
Vector3 FlatDirection(Vector3 from, Vector3 to) {
    // The height is dropped before normalising, so a difference in level does not shorten the
    // ground part: from (1, 2, 1) to (4, 9, 5) gives (3, 0, 4) and then (0.6, 0, 0.8).
    return Vector3(to.x - from.x, 0.0f, to.z - from.z).normalized();
}

}  // namespace

// ---- Cabin ----

void CabinInteractable::OnWake() {
    InteractableBase::OnWake();
    Player::_OnBoardBoat().Subscribe(
        platform::Delegate<void()>(*this, &CabinInteractable::OnPlayerBoardBoat));
}

void CabinInteractable::OnDestroy() {
    Player::_OnBoardBoat().Unsubscribe(
        platform::Delegate<void()>(*this, &CabinInteractable::OnPlayerBoardBoat));
    InteractableBase::OnDestroy();
}

void CabinInteractable::OnPlayerBoardBoat() {
    // Kept as a point in time, so nothing has to count down, and boarding again simply moves it
    // later.
    _allowInteractionTime = platform::Time::time() + BOARD_INTERACTION_DELAY;
}

void CabinInteractable::OnInteractionStart(platform::Collider& other) {
    // A start that comes too soon after boarding, or while the tutorial is active, does not reach
    // the base.
    if (platform::Time::time() < _allowInteractionTime || FtueController::_pIsActive())
        return;
    InteractableBase::OnInteractionStart(other);
}

// ---- Boarding ----

void BoardBoatInteractable::OnTriggerEnter(platform::Collider& other) {
    InteractableBase::OnTriggerEnter(other);
    // Only the player's collider moves the flag, so a crew member crossing the zone neither grants
    // nor withdraws boarding.
    if (!IsPlayer(other))
        return;
    if (const Ref<CharacterBase> player = GameManager::_pPlayer())
        player->_pCanBoardBoat(true);
}

void BoardBoatInteractable::OnTriggerExit(platform::Collider& other) {
    InteractableBase::OnTriggerExit(other);
    if (!IsPlayer(other))
        return;
    if (const Ref<CharacterBase> player = GameManager::_pPlayer())
        player->_pCanBoardBoat(false);
}

// ---- Encounter ----

void EncounterInteractable::OnInteractionStart(platform::Collider& other) {
    if (!IsPlayer(other))
        return;
    // The dial is reset even when no encounter has been reached and the interaction goes no
    // further.
    if (const Ref<Player> player = platform::RefCast<Player>(GameManager::_pPlayer()))
        player->ResetProgressDial();
    const Ref<GameManager> manager = GameManager::Existing();
    if (manager && manager->_pCurrentEncounter() && manager->_pHasReachedEncounter())
        InteractableBase::OnInteractionStart(other);
}

void EncounterInteractable::OnDisable() {
    InteractableBase::OnDisable();
    // A zone that is switched off gets no exit callback, so the interaction is ended here.
    EndInteraction();
}

// ---- Jump ----

void JumpInteractable::Reflect(platform::TypeBuilder<JumpInteractable>& t) {
    t.Field("_pointRight", &JumpInteractable::_pointRight, platform::kSerialized);
    t.Field("_pointLeft", &JumpInteractable::_pointLeft, platform::kSerialized);
    t.Field("_navLink", &JumpInteractable::_navLink, platform::kSerialized);
}

void JumpInteractable::OnWake() {
    InteractableBase::OnWake();
    if (_navLink && _pointRight && _pointLeft) {
        // Copied once at wake and only when all three references are set; moving the points later
        // does not move the link.
        _navLink->startPoint = _pointRight->localPosition();
        _navLink->endPoint = _pointLeft->localPosition();
    }
}

void JumpInteractable::OnTriggerStay(platform::Collider& other) {
    InteractableBase::OnTriggerStay(other);
    if (platform::Time::time() < _cooldown)
        return;
    const Ref<CharacterBase> player = GameManager::_pPlayer();
    // Only a player walking on the boat may jump, so one already in the air is not sent off a
    // second time by the next stay callback.
    if (!IsPlayer(other) || !player || player->_pBehaviour() != EBehaviour::WALK_BOAT)
        return;
    if (StickLength() < 0.1f)
        return;
    player->SetInteractable(Ref<InteractableBase>(this));
    const Vector3 d = FlatDirection(other.transform().position(), transform().position());
    // A dot product of 0.5 is an angle of 60°: with a level heading, a player 45° off the zone's
    // centre (0.71) passes and one 70° off (0.34) does not.
    if (Vector3::Dot(d, other.transform().forward()) < 0.5f)
        return;
    // The sign tells which side the player comes from. With the zone at the origin and its right
    // along +x, a player at x = -2 has d = (1, 0, 0) and s = 1, so the target is `_pointRight`,
    // across the zone. An s of exactly 0 picks no target.
    const float s = Vector3::Dot(d, transform().right());
    Ref<platform::Transform> target;
    if (s < 0.0f)
        target = _pointLeft;
    else if (s > 0.0f)
        target = _pointRight;
    if (target)
        player->SwitchBehaviour(EBehaviour::JUMP, {target});
    // Starts even when no target was found. An attempt at 10.0 s allows the next at 10.25 s, so
    // the checks above do not run again on every callback.
    _cooldown = platform::Time::time() + 0.25f;
}

// ---- Purchase ----

void PurchaseInteractable::OnWake() {
    InteractableBase::OnWake();
    // The upgrade is looked up among the parents once; without one the zone's stay and exit do
    // nothing beyond the base.
    _upgrade = sceneObject().FindComponentInParents<BoatUpgrade>();
}

void PurchaseInteractable::OnTriggerStay(platform::Collider& other) {
    InteractableBase::OnTriggerStay(other);
    const Ref<CharacterBase> player = GameManager::_pPlayer();
    if (!_upgrade || !IsPlayer(other) || !player || player->_pBehaviour() != EBehaviour::WALK_BOAT)
        return;
    if (const Ref<Player> asPlayer = platform::RefCast<Player>(player))
        asPlayer->ResetProgressDial();
    player->SetInteractable(Ref<InteractableBase>(this));
    const Vector3 from = other.transform().position();
    // Unlike the jump, this keeps the height difference, so an upgrade placed well above or below
    // the player weakens the horizontal part of the direction.
    const Vector3 d = (_upgrade->transform().position() - from).normalized();
    // Any facing up to 90° from the upgrade passes, a wider cone than the 60° of the jump.
    if (Vector3::Dot(d, other.transform().forward()) < 0.0f)
        return;
    const float s = Vector3::Dot(d, transform().right());
    // A side of exactly 0, or no side at all (not a number), stops the purchase.
    if (!(s != 0.0f))
        _upgrade->StopPurchasing();
    else if (StickLength() > 0.1f)
        _upgrade->StartPurchasing();
    else
        _upgrade->StopPurchasing();
}

// A zone switched off with the player inside (its upgrade unlocked) sends no exit: the interaction
// ends here, so the player is free to take the device that replaces it.
void PurchaseInteractable::OnDisable() {
    InteractableBase::OnDisable();
    EndInteraction();
}

void PurchaseInteractable::OnTriggerExit(platform::Collider& other) {
    InteractableBase::OnTriggerExit(other);
    // Leaving ends a running purchase, since no further stay callback will come to stop it.
    if (_upgrade && IsPlayer(other))
        _upgrade->StopPurchasing();
}

// ---- Return to the boat ----

bool ReturnToBoatInteractable::IsBlocked() const {
    const Ref<GameManager> manager = GameManager::Existing();
    // Without a manager or a boat the answer is blocked, and OnTriggerStay relies on this: it uses
    // both afterwards without checking them again.
    if (!manager || !manager->_pBoat())
        return true;
    const EBehaviour behaviour = GameManager::GetPlayerBehaviour();
    // A jump under way must finish first; otherwise the stay callback would replace it with
    // another behaviour.
    return behaviour == EBehaviour::JUMP || behaviour == EBehaviour::JUMP_TO_ENCOUNTER ||
           behaviour == EBehaviour::JUMP_TO_BOAT;
}

void ReturnToBoatInteractable::OnTriggerStay(platform::Collider& other) {
    InteractableBase::OnTriggerStay(other);
    const Ref<CharacterBase> player = GameManager::_pPlayer();
    if (!IsPlayer(other) || !player || IsBlocked())
        return;
    player->SetInteractable(Ref<InteractableBase>(this));
    const Ref<GameManager> manager = GameManager::Existing();
    const Vector3 d = FlatDirection(other.transform().position(), manager->_pBoat()->transform().position());
    const float f = Vector3::Dot(d, other.transform().forward());
    // 0.25 is an angle of about 75°: 60° off the boat (0.5) passes, 80° off (0.17) does not. This
    // is decided anew on every stay, so inside the zone the return holds only while the stick is
    // pushed and the player faces the boat; otherwise the player goes back to walking the
    // encounter.
    if (f > 0.25f && StickLength() > 0.1f)
        player->SwitchBehaviour(EBehaviour::RETURN_TO_BOAT);
    else
        player->SwitchBehaviour(EBehaviour::WALK_ENCOUNTER);
}
