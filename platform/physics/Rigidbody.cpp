/*
 * Registers the body marker's type; it has no other code here.
 */
#include "platform/physics/Rigidbody.h"

KELMO_REGISTER_TYPE(platform::Rigidbody)
