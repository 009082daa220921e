/*
 * Gathers the survivor and the colliders on wake, rocks the visual each frame, and settles
 * everything when the encounter ends. Waking has to come first, because the ending works on the
 * references it collected. SharkKillSurvivor both acts and reports, and its result decides whether
 * the shark sinks.
 */
#include "game/encounters/SunkenBoat.h"

#include <cmath>

#include "game/world/GameManager.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/SceneObject.h"

KELMO_REGISTER_TYPE(SunkenBoat)

void SunkenBoat::Reflect(platform::TypeBuilder<SunkenBoat>& t) {
    t.Field("_visual", &SunkenBoat::_visual, platform::kSerialized);
    t.Field("_shark", &SunkenBoat::_shark, platform::kSerialized);
    t.Field("_bobIntensity", &SunkenBoat::_bobIntensity, platform::kSerialized);
    t.Field("_bobSpeed", &SunkenBoat::_bobSpeed, platform::kSerialized);
    t.Field("_bubbles", &SunkenBoat::_bubbles, platform::kSerialized);
}

void SunkenBoat::OnWake() {
    _survivor = sceneObject().FindComponentInChildren<CharacterBase>();
    _colliders = CollectColliders();
    if (!_survivor)
        return;
    const platform::Ref<GameManager> manager = GameManager::Existing();
    // The survivor is deactivated but _survivor keeps referring to it, which is why
    // SharkKillSurvivor has to test activeSelf as well as the reference.
    if (manager && manager->IsCrewCapacityReached())
        _survivor->sceneObject().SetActive(false);
}

void SunkenBoat::OnFrame() {
    if (!_visual)
        return;
    Bob(*_visual, _bobing, _bobSpeed, _bobIntensity);
}

void SunkenBoat::OnEndEncounter() {
    Encounter::OnEndEncounter();
    SinkAndDrift(_colliders);
    if (_bubbles)
        _bubbles->SetActive(true);
    // The call comes first in the condition so that it runs even when no shark is set.
    if (!SharkKillSurvivor() && _shark)
        _shark->Sink();
}

bool SunkenBoat::SharkKillSurvivor() {
    if (!_survivor || !_survivor->sceneObject().activeSelf() ||
        _survivor->_pBehaviour() != GameDefines::EBehaviour::ON_SUNKEN_BOAT)
        return false;
    if (_shark)
        _shark->KillSurvivor(_survivor);
    _survivor->SwitchBehaviour(GameDefines::EBehaviour::SWIM_FROM_SHARK);
    return true;
}
