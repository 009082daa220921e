/*
 * Registers both start-up test types once, outside their shared header.
 */
#include "tests/runtime/startup/StartUpTypes.h"

KELMO_REGISTER_TYPE(kelmo::test::StepJob)
KELMO_REGISTER_TYPE(kelmo::test::ProxyTarget)
