#include "platform/ui/Canvas.h"

KELMO_REGISTER_TYPE(platform::Canvas)
