#include "game/encounters/Encounter.h"

KELMO_REGISTER_TYPE(Encounter)

void Encounter::Reflect(platform::TypeBuilder<Encounter>& t) {
    t.Field("_jumpLandPoint", &Encounter::_jumpLandPoint, platform::kSerialized);
}
