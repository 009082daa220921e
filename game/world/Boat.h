#pragma once
// Boat: the component on the root of the boat's template, which the level data names. So far
// only the type exists, so that templates and the level data can refer to it.

#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"

class Boat : public platform::Component {
    KELMO_OBJECT(Boat, platform::Component, "Boat")
public:
    Boat() = default;
};
