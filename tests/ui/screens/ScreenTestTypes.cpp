/*
 * Registers the two test component types in one source file, outside the header.
 */
#include "tests/ui/screens/ScreenTestTypes.h"

KELMO_REGISTER_TYPE(kelmo::test::FakeTweener)
KELMO_REGISTER_TYPE(kelmo::test::BackScreen)
