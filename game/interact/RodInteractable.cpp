#include "game/interact/RodInteractable.h"

KELMO_REGISTER_TYPE(RodInteractable)
