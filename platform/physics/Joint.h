#pragma once
// Joint: a physics joint on a scene object, holding the rigid body it connects its own
// object's body to. The connected body is a designer field ("connectedBody"); empty means
// the joint is fixed to the world.

#include <utility>

#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"

namespace platform {

class Joint : public Component {
    KELMO_OBJECT(Joint, Component, "platform.Joint")
public:
    Joint() = default;

    const Ref<Rigidbody>& connectedBody() const { return connectedBody_; }
    void SetConnectedBody(Ref<Rigidbody> body) { connectedBody_ = std::move(body); }

    static void Reflect(TypeBuilder<Joint>& t) {
        t.Field("connectedBody", &Joint::connectedBody_, kSerialized);
    }

private:
    Ref<Rigidbody> connectedBody_;
};

}  // namespace platform
