/*
 * Registers the sprite type; its members are all defined in the header.
 */
#include "platform/ui/UiSprite.h"

KELMO_REGISTER_TYPE(platform::UiSprite)
