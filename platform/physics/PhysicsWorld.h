#pragma once
// PhysicsWorld: the engine service behind colliders, rays and character movers, over Bullet's
// collision module (no simulation). The engine owns one and installs it as the current one;
// colliders add themselves when they wake and leave when destroyed.
//
// Before each query, move and physics step the world brings itself up to date with the
// colliders: those that take part (Collider.h) are placed at their objects' world placement
// and scale; unmoved ones cost a comparison.
//
// Trigger events, judged in every physics step after OnPhysicsStep (`Step`):
// - a pair counts while its shapes touch, one side is a trigger and either side is a
//   CharacterMover or under a Rigidbody (on its object or an ancestor); two static colliders
//   raise nothing;
// - enter on the first step a pair counts, stay on each later step, exit on the first step it
//   no longer touches; within a step every enter goes out first, then every stay, then every
//   exit; each event goes to the enabled components of both objects, each told of the other
//   collider;
// - a pair whose collider is disabled, deactivated or destroyed ends without an exit; a
//   collider switched off and on again between two steps keeps its pairs;
// - a handler that disables or destroys a collider (or its object) drops that collider's
//   remaining events of the step; an exception ends only the call that threw it.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace platform {

class CharacterMover;
class Collider;
struct RayHit;

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The installed world, or null (no engine runs).
    static PhysicsWorld* TryCurrent() noexcept;
    static void Install(PhysicsWorld* world) noexcept;

    void Add(Collider& collider);
    void Remove(Collider& collider);

    /// The physics phase of a step: brings the world up to date and sends the trigger events.
    void Step();

    /// See Physics::CastRay; `hit` may be null.
    bool CastRay(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RayHit* hit);
    /// See CharacterMover::Move; returns the displacement made.
    Vector3 Move(CharacterMover& mover, Vector3 motion);

    /// Colliders taking part now (after the last update).
    std::size_t participantCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
