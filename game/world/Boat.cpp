/*
 * Rocks the boat's body with two sine waves whose phases advance with frame time, and switches the
 * encounter zone's object.
 */
#include "game/world/Boat.h"

#include <cmath>

#include "game/world/GameManager.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"

KELMO_REGISTER_TYPE(Boat)

void Boat::Reflect(platform::TypeBuilder<Boat>& t) {
    t.Field("_boatMainTrans", &Boat::_boatMainTrans, platform::kSerialized);
    t.Field("_playerSpawnPoint", &Boat::_playerSpawnPoint, platform::kSerialized);
    t.Field("_crewSpawnPoint", &Boat::_crewSpawnPoint, platform::kSerialized);
    t.Field("_obstructionInteractable", &Boat::_obstructionInteractable, platform::kSerialized);
    t.Field("_bobIntensity", &Boat::_bobIntensity, platform::kSerialized);
    t.Field("_bobSpeed", &Boat::_bobSpeed, platform::kSerialized);
}

void Boat::ToggleObstructionInteractableActive(bool isActive) {
    if (_obstructionInteractable)
        _obstructionInteractable->sceneObject().SetActive(isActive);
}

void Boat::OnFrame() {
    // The phases stand still during boarding too, so the rocking resumes from the phase where it
    // stopped.
    if (!_boatMainTrans || GameManager::GetPlayerBehaviour() == GameDefines::EBehaviour::BOARD)
        return;
    const float dt = platform::Time::deltaTime();
    _bobing.x += dt * _bobSpeed;
    // The second axis runs at a third of the speed, so the axes do not swing in step: a speed of
    // 1.5 gives 1.5 and 0.5 radians per second.
    _bobing.y += dt * _bobSpeed / 3.0f;
    // Euler sets all three angles, so the current z is read back to survive.
    const float z = _boatMainTrans->localEulerAngles().z;
    _boatMainTrans->SetLocalRotation(platform::Quaternion::Euler(std::sin(_bobing.x) * _bobIntensity,
                                                                 std::sin(_bobing.y) * _bobIntensity, z));
}
