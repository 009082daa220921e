/*
 * Decides what happens when the player steps up to a workable device, and draws a device's worker
 * onto its stand point. A device hands itself in when its zone is entered; from there control goes
 * either to the crew-assign overlay or straight to the player's work, and leaving the zone ends
 * the overlay's flow. The pull is independent of that path and keeps no state, so a device calls
 * it each frame with its own worker.
 */
#include "game/interact/InteractableHelpers.h"

#include "game/interact/InteractableBase.h"
#include "game/overlays/ScreenOverlayAssign.h"
#include "game/world/CharacterBase.h"
#include "game/world/GameManager.h"
#include "game/world/Player.h"
#include "ui/input/Joystick.h"
#include "ui/screens/ScreenHelper.h"

using EBehaviour = GameDefines::EBehaviour;
using platform::Ref;
using platform::Vector3;

void InteractableHelpers::OnWorkableInteractableEnd() {
    ScreenHelper::EndScreenFlow(ScreenBase<ScreenOverlayAssign>::_pInstance());
}

void InteractableHelpers::OnWorkableInteractableStart(const Ref<InteractableBase>& interactable) {
    const Ref<GameManager> manager = GameManager::Existing();
    const Ref<CharacterBase> player = GameManager::_pPlayer();
    if (!manager || !player || !interactable)
        return;
    if (player->_pCurrentInteractable() || player->_pBehaviour() == EBehaviour::DIVE ||
        player->_pBehaviour() == EBehaviour::JUMP)
        return;
    // Recorded before the checks below: StartWorkInteractable takes no argument, so the player
    // must already hold the device when it is called.
    player->SetInteractable(interactable);
    // A device already worked is not offered again: a second worker would never be released.
    if (interactable->_pCharacter() || manager->IsCrewAssigned(interactable))
        return;
    if (manager->IsCrewAvailable())
        ScreenHelper::ShowScreen(ScreenBase<ScreenOverlayAssign>::_pInstance(), true);
    else
        player->StartWorkInteractable();
}

void InteractableHelpers::UpdateCharacterPositionAndRotation(const Ref<platform::Transform>& standPoint,
                                                             platform::Quaternion targetRot,
                                                             const Ref<CharacterBase>& character,
                                                             float deltaTime) {
    // An idle device has no worker but still calls this every frame, so a null character is an
    // ordinary case.
    if (!character || !standPoint)
        return;
    if (platform::RefCast<Player>(character) && Joystick::GetDirection().magnitude() > 0.0f)
        return;
    const float step = CHARACTER_POS_ROT_SPEED * deltaTime;
    const Vector3 at = character->_pPosition();
    const Vector3 stand = standPoint->position();
    const Vector3 target(stand.x, at.y, stand.z);
    platform::Transform& t = character->transform();
    // With a frame of 0.02 s the step is 5 × 0.02 = 0.1: the position moves at most 0.1 units and
    // stops at the target, while the rotation covers about a tenth of the turn that is left, so it
    // slows as it nears.
    t.SetPosition(Vector3::MoveTowards(at, target, step));
    t.SetRotation(platform::Quaternion::Lerp(t.rotation(), targetRot, step));
}
