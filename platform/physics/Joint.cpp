/*
 * Registers the joint component's type, whose members are defined in the header.
 */
#include "platform/physics/Joint.h"

KELMO_REGISTER_TYPE(platform::Joint)
