#pragma once
// Rigidbody: marks a scene object as a body that physics joints connect. For now it carries
// no simulation state of its own; joints and queries name it.

#include "platform/scene/Component.h"

namespace platform {

class Rigidbody : public Component {
    KELMO_OBJECT(Rigidbody, Component, "platform.Rigidbody")
public:
    Rigidbody() = default;
};

}  // namespace platform
