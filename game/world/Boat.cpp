#include "game/world/Boat.h"

KELMO_REGISTER_TYPE(Boat)
