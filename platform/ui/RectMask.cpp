/*
 * Registers RectMask's type; the class itself is defined in the header.
 */
#include "platform/ui/RectMask.h"

KELMO_REGISTER_TYPE(platform::RectMask)
