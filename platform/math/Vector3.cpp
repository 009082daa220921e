/*
 * Implements the three-component float vector: length, blending and damping go to the shared
 * templates, while projection, axis-signed angles and spherical interpolation are worked out here
 * from Dot and Cross. ProjectOnPlane builds on Project, and Slerp falls back to LerpUnclamped
 * where a direction or turning plane is poorly defined.
 */
#include "platform/math/Vector3.h"

#include <fmt/format.h>

#include <cmath>
#include <ostream>

#include "platform/math/Scalar.h"
#include "platform/math/detail/Components.h"
#include "platform/math/detail/FixedText.h"
#include "platform/math/detail/VectorAlgorithms.h"

namespace platform {

Vector3 Vector3::positiveInfinity() {
    return {Scalar::Infinity, Scalar::Infinity, Scalar::Infinity};
}
Vector3 Vector3::negativeInfinity() {
    return {Scalar::NegativeInfinity, Scalar::NegativeInfinity, Scalar::NegativeInfinity};
}

float Vector3::magnitude() const {
    return std::sqrt(magnitudeSquared());
}

Vector3 Vector3::normalized() const {
    return detail::Normalized(*this);
}

float Vector3::operator[](int index) const {
    return const_cast<Vector3&>(*this)[index];
}

float& Vector3::operator[](int index) {
    // The order of this table defines what each index means, so it must stay x, y, z.
    static constexpr float Vector3::*kComponents[] = {&Vector3::x, &Vector3::y, &Vector3::z};
    return detail::Component(*this, kComponents, index, "Invalid Vector3 index!");
}

std::string Vector3::ToString() const {
    return fmt::format("({})", detail::FixedList({x, y, z}, 2));
}

float Vector3::Distance(Vector3 a, Vector3 b) {
    return (a - b).magnitude();
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    return detail::LerpUnclamped(a, b, Scalar::Clamp01(t));
}

Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return detail::LerpUnclamped(a, b, t);
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    return detail::MoveTowards(current, target, maxDistanceDelta);
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    return detail::Angle(from, to);
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // Only the sign of the dot product counts, so axis needs no particular length. Right to up
    // crosses to forward: +90 about forward, -90 about back.
    return Angle(from, to) * Scalar::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(Vector3 vector, Vector3 onNormal) {
    const float sqrLength = onNormal.magnitudeSquared();
    if (sqrLength < Scalar::Epsilon)
        return zero();
    // Dividing by the squared length makes up for a normal that is not unit length: (3, 4, 0) on
    // (2, 0, 0) gives 6 / 4 = 1.5, hence (3, 0, 0).
    return onNormal * (Dot(vector, onNormal) / sqrLength);
}

Vector3 Vector3::ProjectOnPlane(Vector3 vector, Vector3 planeNormal) {
    return vector - Project(vector, planeNormal);
}

Vector3 Vector3::Reflect(Vector3 inDirection, Vector3 inNormal) {
    return -2.0f * Dot(inNormal, inDirection) * inNormal + inDirection;
}

Vector3 Vector3::Min(Vector3 a, Vector3 b) {
    return {Scalar::Min(a.x, b.x), Scalar::Min(a.y, b.y), Scalar::Min(a.z, b.z)};
}

Vector3 Vector3::Max(Vector3 a, Vector3 b) {
    return {Scalar::Max(a.x, b.x), Scalar::Max(a.y, b.y), Scalar::Max(a.z, b.z)};
}

Vector3 Vector3::ClampMagnitude(Vector3 vector, float maxLength) {
    return detail::ClampMagnitude(vector, maxLength);
}

Vector3 Vector3::SmoothApproach(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    return detail::SmoothApproach(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    // Clamped once here, so the linear fallbacks below can use the unclamped version.
    t = Scalar::Clamp01(t);
    const float lengthA = a.magnitude();
    const float lengthB = b.magnitude();
    // A vector this short has no dependable direction, and dividing by its length could divide by
    // zero.
    if (lengthA <= 1e-5f || lengthB <= 1e-5f)
        return LerpUnclamped(a, b, t);
    const Vector3 from = a / lengthA;
    const Vector3 to = b / lengthB;
    // Rounding can push the dot of two unit vectors just past 1, where acos would return NaN.
    const float cosine = Scalar::Clamp(Dot(from, to), -1.0f, 1.0f);
    // Almost parallel directions leave a side vector too small to normalise accurately, and over
    // so small an angle a straight blend is nearly the same.
    if (cosine > 0.9999995f)
        return LerpUnclamped(a, b, t);
    // Turn within the plane of the two directions, spanned by `from` and the unit
    // `side` perpendicular to it.
    Vector3 side = to - from * cosine;
    // Opposite directions span no plane, so one is chosen by crossing with right, or with up when
    // from lies near the x axis and crossing with right would give almost zero.
    if (side.magnitudeSquared() < 1e-12f) {
        side = Cross(from, std::fabs(from.x) < 0.9f ? right() : up());
    }
    side.Normalize();
    const float angle = std::acos(cosine) * t;
    const Vector3 direction = from * std::cos(angle) + side * std::sin(angle);
    // Direction and length are blended separately: halfway from (2, 0, 0) to (0, 4, 0) the turn is
    // 45 degrees and the length 3.
    return direction * (lengthA + (lengthB - lengthA) * t);
}

std::ostream& operator<<(std::ostream& out, const Vector3& v) {
    return out << v.ToString();
}

}  // namespace platform
