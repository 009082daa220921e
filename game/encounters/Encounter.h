#pragma once
// Encounter: the base of the components on the roots of the encounter templates (the merchant,
// a garbage island, a sunken boat), which the level data names and draws from. So far only the
// type exists, so that templates and the level data can refer to it.

#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"

class Encounter : public platform::Component {
    KELMO_OBJECT(Encounter, platform::Component, "Encounter")
public:
    Encounter() = default;
};
