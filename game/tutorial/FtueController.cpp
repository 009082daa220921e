#include "game/tutorial/FtueController.h"

KELMO_REGISTER_TYPE(FtueController)
