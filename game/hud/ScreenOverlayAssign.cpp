/*
 * Registers the type; the class adds no behaviour to ScreenBase.
 */
#include "game/hud/ScreenOverlayAssign.h"

KELMO_REGISTER_TYPE(ScreenOverlayAssign)
