#pragma once
// ScreenOverlayAssign: the overlay offering to send a free crew member to the device the player
// stands at. So far it carries what the devices need of it: the screen itself, which they show.

#include "platform/reflect/Reflection.h"
#include "ui/screens/ScreenBase.h"

class ScreenOverlayAssign : public ScreenBase<ScreenOverlayAssign> {
    KELMO_OBJECT(ScreenOverlayAssign, ScreenBase<ScreenOverlayAssign>, "ScreenOverlayAssign")
public:
    ScreenOverlayAssign() = default;
};
