/*
 * Computes contact impulses for two bodies, tests boxes and rays for contact, and gathers joints
 * with their rigid bodies. The impulse functions solve the same relation, change in relative speed
 * = impulse × summed inverse mass, for different target speeds; braking and friction then clamp
 * the result. They only return the number, and applying it to both bodies is up to the caller. The
 * tests and the joint query deliver their details through reference parameters.
 */
#include "foundation/physics/PhysicsHelper.h"

#include <cmath>
#include <cstdint>

#include "foundation/math/MathHelper.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

using platform::Vector2;
using platform::Vector3;

namespace VeskaPhysics {

namespace {

// The lower bound first, as the callers expect for an inverted range.
float LimitTo(float value, float lower, float upper) {
    // With an inverted range such as lower 5 and upper −5, a value of 0 gives 5 and a value of 7
    // gives −5. NaN fails both comparisons and passes through.
    if (value < lower)
        return lower;
    if (value > upper)
        return upper;
    return value;
}

// With inverse masses 1 and 0.5 and speeds 3 and 0, the impulse is −3 / 1.5 = −2. A slows to 1 and
// B speeds up to 0 + 2 × 0.5 = 1, so they move together.
float CancellingImpulse(float invMassA, float invMassB, float velA, float velB) {
    return (velB - velA) / (invMassA + invMassB);
}

}  // namespace

float PhysicsHelper::CalculateRequiredImpulse(float invMassA, float invMassB, float velA, float velB,
                                              float wantSpeedDelta) {
    return (wantSpeedDelta - (velA - velB)) / (invMassA + invMassB);
}

float PhysicsHelper::CalculateCollisionImpulse(float invMassA, float invMassB, float velA, float velB,
                                               float bounce) {
    // For inverse masses 1 and 0.5, speeds 3 and 0 and bounce 0.5, this gives −3: A stops, B
    // reaches 1.5, and the relative speed goes from 3 to −1.5.
    return -(1.0f + bounce) * (velA - velB) / (invMassA + invMassB);
}

float PhysicsHelper::CalculateBrakingImpulse(float invMassA, float invMassB, float velA, float velB,
                                             float maxImpulse) {
    return LimitTo(CancellingImpulse(invMassA, invMassB, velA, velB), -maxImpulse, maxImpulse);
}

float PhysicsHelper::CalculateFrictionImpulse(float invMassA, float invMassB, float velA, float velB,
                                              float normalImpulse, float frictionCoeff) {
    // The absolute value keeps the range from inverting when the normal impulse is negative.
    const float limit = std::fabs(normalImpulse * frictionCoeff);
    return LimitTo(CancellingImpulse(invMassA, invMassB, velA, velB), -limit, limit);
}

bool PhysicsHelper::DoBoundsCollisionTest(const platform::Box& boundsA, const platform::Box& boundsB,
                                          Vector3& normal, float& penetration) {
    const Vector3 minA = boundsA.min(), maxA = boundsA.max();
    const Vector3 minB = boundsB.min(), maxB = boundsB.max();
    // Entry i is how far A must move along `directions[i]` to clear B, so both arrays must keep
    // the same order, which also settles ties. If A spans 0..2 on x and B spans 1.5..3.5, entry 2
    // is 0.5: moving A left by 0.5 makes them just touch.
    const float overlaps[6] = {maxB.y - minA.y, maxA.y - minB.y, maxA.x - minB.x,
                               maxB.x - minA.x, maxB.z - minA.z, maxA.z - minB.z};
    const Vector3 directions[6] = {Vector3::up(),    Vector3::down(),    Vector3::left(),
                                   Vector3::right(), Vector3::forward(), Vector3::back()};
    normal = Vector3::zero();
    penetration = overlaps[0];
    for (float overlap : overlaps) {
        if (overlap < penetration)
            penetration = overlap;
    }
    for (int i = 0; i < 6; ++i) {
        // Exact comparison works because `penetration` is a copy of one of these entries.
        if (overlaps[i] == penetration) {
            normal = directions[i];
            break;
        }
    }
    return penetration >= 0.0f;
}

bool PhysicsHelper::DoRayCircleTest(Vector2 rayStart, Vector2 rayDir, Vector2 circlePos, float circleRadius,
                                    float& rayHitDist) {
    const Vector2 d = rayStart - circlePos;
    float t = 0.0f;
    float farRoot = 0.0f;
    // Putting the ray into the circle equation gives a quadratic in t. From (0, 0) along (1, 0) to
    // a circle at (5, 0) of radius 2 the coefficients are 1, −10 and 21, with roots 3 and 7, so
    // the hit is at 3.
    if (!MathHelper::SolveQuadratic(rayDir.magnitudeSquared(), 2.0f * Vector2::Dot(d, rayDir),
                                    d.magnitudeSquared() - circleRadius * circleRadius, t, farRoot)) {
        rayHitDist = 0.0f;
        return false;
    }
    rayHitDist = t;
    if (t < -circleRadius)
        return false;
    if (t < 0.0f)
        rayHitDist = 0.0f;
    return true;
}

void PhysicsHelper::GetJointsAndTheirRigidbodies(std::vector<platform::Ref<platform::Joint>>& joints,
                                                 std::vector<platform::Ref<platform::Rigidbody>>& rigidbodies,
                                                 int layerMask) {
    joints = platform::Scenes::FindAll<platform::Joint>();
    rigidbodies.assign(joints.size(), platform::Ref<platform::Rigidbody>());
    const auto mask = static_cast<std::uint32_t>(layerMask);
    // Walking backwards means an erase shifts only entries already handled. The test precedes the
    // decrement, so the unsigned index stops correctly at 0 and an empty list is skipped.
    for (std::size_t i = joints.size(); i-- > 0;) {
        const platform::SceneObject& object = joints[i]->sceneObject();
        // Masking with 31 keeps the shift within the 32 bits, as a larger one would be undefined.
        const auto bit = std::uint32_t{1} << (static_cast<std::uint32_t>(object.layer()) & 31u);
        if ((mask & bit) != 0) {
            rigidbodies[i] = object.FindComponent<platform::Rigidbody>();
        } else {
            // Both lists lose the same index, which keeps each joint paired with its body.
            joints.erase(joints.begin() + static_cast<std::ptrdiff_t>(i));
            rigidbodies.erase(rigidbodies.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

}  // namespace VeskaPhysics
