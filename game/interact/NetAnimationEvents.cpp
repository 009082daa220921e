/*
 * Registers the component type that relays the net's clip events.
 */
#include "game/interact/NetAnimationEvents.h"

KELMO_REGISTER_TYPE(NetAnimationEvents)
