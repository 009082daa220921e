/*
 * Registers the component's type; its remaining code is in the header.
 */
#include "diagnostics/debug/EditorColliderDebug.h"

KELMO_REGISTER_TYPE(EditorColliderDebug)
