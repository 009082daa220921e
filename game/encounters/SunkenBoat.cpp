#include "game/encounters/SunkenBoat.h"

KELMO_REGISTER_TYPE(SunkenBoat)
