#include "game/world/BoatUpgrade.h"

KELMO_REGISTER_TYPE(BoatUpgrade)
