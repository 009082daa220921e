/*
 * Gathers its colliders on waking so that the shared sinking exit can disable them.
 */
#include "game/encounters/GarbageIsland.h"

KELMO_REGISTER_TYPE(GarbageIsland)

void GarbageIsland::OnWake() {
    _colliders = CollectColliders();
}

void GarbageIsland::OnEndEncounter() {
    Encounter::OnEndEncounter();
    SinkAndDrift(_colliders);
}
