/*
 * Registers each singleton test type once, in a source file rather than the shared header.
 */
#include "tests/runtime/startup/SingletonTypes.h"

KELMO_REGISTER_TYPE(kelmo::test::PlainSingleton)
KELMO_REGISTER_TYPE(kelmo::test::TemplatedSingleton)
KELMO_REGISTER_TYPE(kelmo::test::ConflictSingleton)
KELMO_REGISTER_TYPE(kelmo::test::ResourceDataSingleton)
KELMO_REGISTER_TYPE(kelmo::test::ListedDataSingleton)
