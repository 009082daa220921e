/*
 * Registers MeshFilter with the type system; its methods are inline in the header.
 */
#include "platform/render/MeshFilter.h"

KELMO_REGISTER_TYPE(platform::MeshFilter)
