#include "game/world/Player.h"

KELMO_REGISTER_TYPE(Player)
