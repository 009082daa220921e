/*
 * Registers the component type; its wake step is in the header.
 */
#include "runtime/startup/SetScreenSleepTimeout.h"

KELMO_REGISTER_TYPE(SetScreenSleepTimeout)
