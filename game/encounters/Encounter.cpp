#include "game/encounters/Encounter.h"

KELMO_REGISTER_TYPE(Encounter)
