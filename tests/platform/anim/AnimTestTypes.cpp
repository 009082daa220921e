/*
 * Registers the two animation test types with the reflection system.
 */
#include "tests/platform/anim/AnimTestTypes.h"

KELMO_REGISTER_TYPE(kelmo::test::EventProbe)
KELMO_REGISTER_TYPE(kelmo::test::RecordingBehaviour)
