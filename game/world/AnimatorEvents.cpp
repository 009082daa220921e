/*
 * Only registers the component's type; its code is in the header.
 */
#include "game/world/AnimatorEvents.h"

KELMO_REGISTER_TYPE(AnimatorEvents)
