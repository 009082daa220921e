/*
 * Registers the splash screen's type with the reflection system.
 */
#include "ui/screens/ScreenSplash.h"

KELMO_REGISTER_TYPE(ScreenSplash)
