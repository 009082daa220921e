#include "game/world/CharacterBase.h"

KELMO_REGISTER_TYPE(CharacterBase)
