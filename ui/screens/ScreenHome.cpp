/*
 * Registers the home screen's type with reflection; ScreenBase supplies its behaviour.
 */
#include "ui/screens/ScreenHome.h"

KELMO_REGISTER_TYPE(ScreenHome)
