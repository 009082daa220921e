#pragma once
// PhysicsHelper: one-dimensional impulse formulas for two bodies along a contact direction,
// two overlap tests (box against box, ray against circle) and a query listing the scene's
// joints with the rigid body on each.
//
// The impulse formulas work on speeds along one axis: velA and velB are the bodies'
// velocities along the contact direction, invMassA and invMassB their inverse masses (0 for
// an immovable body). The returned impulse j is applied as +j to body A and −j to body B,
// so the relative speed velA − velB changes by j × (invMassA + invMassB). Nothing is
// validated: two immovable bodies give an infinite or NaN impulse.

#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Box.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"

namespace VeskaPhysics {

class PhysicsHelper {
public:
    PhysicsHelper() = delete;

    /// The impulse after which the relative speed is `wantSpeedDelta`.
    static float CalculateRequiredImpulse(float invMassA, float invMassB, float velA, float velB,
                                          float wantSpeedDelta);
    /// The impulse after which the relative speed is −bounce times what it was.
    static float CalculateCollisionImpulse(float invMassA, float invMassB, float velA, float velB,
                                           float bounce);
    /// The impulse that cancels the relative speed, limited to [−maxImpulse, maxImpulse]
    /// (the lower bound is applied first).
    static float CalculateBrakingImpulse(float invMassA, float invMassB, float velA, float velB,
                                         float maxImpulse);
    /// The cancelling impulse limited to ±|normalImpulse × frictionCoeff|.
    static float CalculateFrictionImpulse(float invMassA, float invMassB, float velA, float velB,
                                          float normalImpulse, float frictionCoeff);

    /// Smallest-overlap test of two axis-aligned boxes. `penetration` is the smallest of the
    /// six overlaps and `normal` the direction in which moving A by it separates the boxes
    /// (ties prefer y, then x, then z, and up before down). True when penetration ≥ 0, so
    /// touching boxes collide; separated boxes give false and minus the widest gap.
    static bool DoBoundsCollisionTest(const platform::Box& boundsA, const platform::Box& boundsB,
                                      platform::Vector3& normal, float& penetration);
    /// The first crossing of a ray with a circle, `rayHitDist` measured in lengths of
    /// `rayDir`. No crossing (or a zero `rayDir`): false and 0. A near crossing more than
    /// `circleRadius` behind the start: false, with that (negative) distance. Otherwise true,
    /// with a crossing behind the start reported as 0.
    static bool DoRayCircleTest(platform::Vector2 rayStart, platform::Vector2 rayDir,
                                platform::Vector2 circlePos, float circleRadius, float& rayHitDist);
    /// Fills `joints` with every joint on an object active in the hierarchy of the loaded
    /// scenes whose layer is in `layerMask` (bit layer & 31; −1 keeps all), and
    /// `rigidbodies` with the rigid body on each joint's object (empty when it has none),
    /// entry for entry.
    static void GetJointsAndTheirRigidbodies(std::vector<platform::Ref<platform::Joint>>& joints,
                                             std::vector<platform::Ref<platform::Rigidbody>>& rigidbodies,
                                             int layerMask = -1);
};

}  // namespace VeskaPhysics
