/*
 * Only registers the type SetScreenSleepTimeout with the platform's reflection.
 */
#include "runtime/lifecycle/SetScreenSleepTimeout.h"

KELMO_REGISTER_TYPE(SetScreenSleepTimeout)
