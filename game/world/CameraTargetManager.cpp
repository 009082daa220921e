/*
 * Gives the follow camera the player's transform to follow. Wake either does so directly or leaves
 * it to the game manager's initialised event, and both ways end in SetTarget.
 */
#include "game/world/CameraTargetManager.h"

#include "game/world/GameManager.h"
#include "platform/core/Delegate.h"

KELMO_REGISTER_TYPE(CameraTargetManager)

void CameraTargetManager::Reflect(platform::TypeBuilder<CameraTargetManager>& t) {
    t.Field("_camera", &CameraTargetManager::_camera, platform::kSerialized);
}

void CameraTargetManager::OnWake() {
    if (GameManager::_pIsInitialised())
        SetTarget();
    else
        GameManager::_OnInitialised().Subscribe(
            platform::Delegate<void()>(*this, &CameraTargetManager::SetTarget));
}

void CameraTargetManager::OnDestroy() {
    // Built from the same object and method as the delegate in OnWake, so it names that
    // subscription.
    GameManager::_OnInitialised().Unsubscribe(
        platform::Delegate<void()>(*this, &CameraTargetManager::SetTarget));
}

void CameraTargetManager::SetTarget() {
    // The player is looked up when the target is set, not on wake, when there may be none yet.
    const platform::Ref<CharacterBase> player = GameManager::_pPlayer();
    if (_camera && player)
        _camera->SetFollowTarget(platform::Ref<platform::Transform>(&player->transform()));
}
