/*
 * Registers each concrete object type that the test fixture header declares.
 */
#include "tests/game/world/GameWorldTestTypes.h"

KELMO_REGISTER_TYPE(kelmo::test::TestPlayer)
KELMO_REGISTER_TYPE(kelmo::test::TestCrew)
KELMO_REGISTER_TYPE(kelmo::test::TestEncounter)
KELMO_REGISTER_TYPE(kelmo::test::TestMerchant)
