#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"

namespace platform {

Collider::~Collider() {
    // A collider freed without OnDestroy (the engine's teardown) still leaves the world.
    if (PhysicsWorld* world = PhysicsWorld::TryCurrent())
        world->Remove(*this);
}

void Collider::OnWake() {
    if (PhysicsWorld* world = PhysicsWorld::TryCurrent())
        world->Add(*this);
}

void Collider::OnDestroy() {
    if (PhysicsWorld* world = PhysicsWorld::TryCurrent())
        world->Remove(*this);
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::Collider)
KELMO_REGISTER_TYPE(platform::BoxShape)
KELMO_REGISTER_TYPE(platform::SphereShape)
KELMO_REGISTER_TYPE(platform::CapsuleShape)
KELMO_REGISTER_TYPE(platform::MeshShape)
