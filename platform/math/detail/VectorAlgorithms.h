/*
 * Works through V's own magnitudeSquared, Dot and operators, with V() as the zero vector, so no
 * template names a component. No state is kept between calls; the caller of SmoothApproach must
 * carry the velocity from one step to the next.
 */
#pragma once
// The algorithms that Vector2, Vector3 and Vector4 share, written once over any of them.
// Included by their sources only.

#include <cmath>

#include "platform/math/Scalar.h"

namespace platform::detail {

template <class V>
V Normalized(V v) {
    const float length = std::sqrt(v.magnitudeSquared());
    return length > 1e-5f ? v / length : V();
}

template <class V>
V LerpUnclamped(V a, V b, float t) {
    return a + (b - a) * t;
}

template <class V>
V MoveTowards(V current, V target, float maxDistanceDelta) {
    const V toTarget = target - current;
    const float sqrDistance = toTarget.magnitudeSquared();
    // Equal points return early to avoid 0 / 0. The sign test matters because squaring hides it: a
    // negative delta must move away from the target, not land on it.
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

template <class V>
float Angle(V from, V to) {
    const float denominator = std::sqrt(from.magnitudeSquared() * to.magnitudeSquared());
    if (denominator < 1e-15f)
        return 0.0f;
    const float cosine = Scalar::Clamp(V::Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Scalar::Rad2Deg;
}

template <class V>
V ClampMagnitude(V vector, float maxLength) {
    const float sqrLength = vector.magnitudeSquared();
    // Past this test the length is above zero, so the division below is sound even for a maxLength
    // of 0.
    if (sqrLength <= maxLength * maxLength)
        return vector;
    return vector / std::sqrt(sqrLength) * maxLength;
}

template <class V>
V SmoothApproach(V current, V target, V& currentVelocity, float smoothTime, float maxSpeed, float deltaTime) {
    // A critically damped spring, integrated with a rational approximation of exp(-x).
    smoothTime = Scalar::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float k = omega * deltaTime;
    // With smoothTime 0.5 and deltaTime 0.1, omega is 4, k is 0.4 and decay about 0.670.
    const float decay = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
    const V originalTarget = target;
    const V change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    // Shifts the working target to match the capped gap: from 0 towards 10 with a cap of 5, the
    // spring aims at 5.
    target = current - change;
    const V temp = (currentVelocity + change * omega) * deltaTime;
    currentVelocity = (currentVelocity - temp * omega) * decay;
    V result = target + (change + temp) * decay;
    // Never overshoot the original target.
    if (V::Dot(originalTarget - current, result - originalTarget) > 0.0f) {
        // A positive dot means the result lies beyond the target, so it snaps there and the next
        // step starts at rest.
        result = originalTarget;
        currentVelocity = V();
    }
    return result;
}

}  // namespace platform::detail
