#include "game/world/Resource.h"

KELMO_REGISTER_TYPE(Resource)
