/*
 * Registers the component's type; its header defines the rest inline.
 */
#include "content/ScreenDownloader.h"

KELMO_REGISTER_TYPE(ScreenDownloader)
