#include "game/world/CrewCharacter.h"

KELMO_REGISTER_TYPE(CrewCharacter)
