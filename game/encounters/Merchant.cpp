#include "game/encounters/Merchant.h"

KELMO_REGISTER_TYPE(Merchant)
