/*
 * Forwards both ray queries to the installed physics world, which is looked up anew on each call.
 * With no world installed a ray meets nothing and `hit` stays untouched.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"

namespace platform {

bool Physics::CastRay(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) {
    PhysicsWorld* world = PhysicsWorld::TryCurrent();
    return world && world->CastRay(origin, direction, maxDistance, layerMask, nullptr);
}

bool Physics::CastRay(Vector3 origin, Vector3 direction, RayHit& hit, float maxDistance, int layerMask) {
    PhysicsWorld* world = PhysicsWorld::TryCurrent();
    return world && world->CastRay(origin, direction, maxDistance, layerMask, &hit);
}

}  // namespace platform
