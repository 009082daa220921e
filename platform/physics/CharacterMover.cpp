/*
 * Passes a requested motion to the current physics world and derives a velocity from the
 * displacement it returns. Collision handling lies in the world; this code guards the input and
 * keeps the result.
 */
#include "platform/physics/CharacterMover.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

void CharacterMover::Move(Vector3 motion) {
    // Cleared first, so every early return, and a frame time of zero, leaves zero velocity.
    velocity_ = {};
    if (!isActiveAndEnabled())
        return;
    if (!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z) ||
        !std::isfinite(skinWidth_)) {
        Log::Error("A character mover was asked to move by a motion that is not a finite number; it stays.",
                   this);
        return;
    }
    PhysicsWorld* world = PhysicsWorld::TryCurrent();
    if (!world)
        return;
    const Vector3 moved = world->Move(*this, motion);
    const float dt = Time::deltaTime();
    if (dt > 0)
        velocity_ = moved / dt;
}

Vector3 CharacterMover::velocity() const {
    // Disabling hides the stored velocity without clearing it.
    return isActiveAndEnabled() ? velocity_ : Vector3{};
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::CharacterMover)
