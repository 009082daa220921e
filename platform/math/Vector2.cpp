/*
 * Implements the two-component float vector by forwarding shared algorithms to templates that the
 * larger vectors use too, and keeping here what depends on its own fields, such as the index
 * table, the text and the sign of a planar turn. Operands arrive by value, so results are new
 * vectors; SmoothApproach alone also writes back, into the velocity its caller passes in.
 */
#include "platform/math/Vector2.h"

#include <fmt/format.h>

#include <cmath>
#include <ostream>

#include "platform/math/Scalar.h"
#include "platform/math/detail/Components.h"
#include "platform/math/detail/FixedText.h"
#include "platform/math/detail/VectorAlgorithms.h"

namespace platform {

Vector2 Vector2::positiveInfinity() {
    return {Scalar::Infinity, Scalar::Infinity};
}
Vector2 Vector2::negativeInfinity() {
    return {Scalar::NegativeInfinity, Scalar::NegativeInfinity};
}

float Vector2::magnitude() const {
    return std::sqrt(magnitudeSquared());
}

Vector2 Vector2::normalized() const {
    return detail::Normalized(*this);
}

float Vector2::operator[](int index) const {
    // The cast picks the mutable overload, which does the bounds check; without it this operator
    // would call itself forever. Returning by value keeps the field read-only.
    return const_cast<Vector2&>(*this)[index];
}

float& Vector2::operator[](int index) {
    static constexpr float Vector2::*kComponents[] = {&Vector2::x, &Vector2::y};
    return detail::Component(*this, kComponents, index, "Invalid Vector2 index!");
}

std::string Vector2::ToString() const {
    return fmt::format("({})", detail::FixedList({x, y}, 2));
}

float Vector2::Distance(Vector2 a, Vector2 b) {
    return (a - b).magnitude();
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    return detail::LerpUnclamped(a, b, Scalar::Clamp01(t));
}

Vector2 Vector2::LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return detail::LerpUnclamped(a, b, t);
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    return detail::MoveTowards(current, target, maxDistanceDelta);
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    return detail::Angle(from, to);
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // The 2D cross product tells the side of the turn: from (1, 0) to (0, 1) it is 1, giving +90,
    // and with the arguments swapped it is -1, giving -90.
    return Angle(from, to) * Scalar::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::Reflect(Vector2 inDirection, Vector2 inNormal) {
    // Mirrors correctly only for a unit normal: (1, -1) against (0, 1) has dot -1, so (0, 2) is
    // added and the result is (1, 1).
    return -2.0f * Dot(inNormal, inDirection) * inNormal + inDirection;
}

Vector2 Vector2::Min(Vector2 a, Vector2 b) {
    return {Scalar::Min(a.x, b.x), Scalar::Min(a.y, b.y)};
}
Vector2 Vector2::Max(Vector2 a, Vector2 b) {
    return {Scalar::Max(a.x, b.x), Scalar::Max(a.y, b.y)};
}

Vector2 Vector2::ClampMagnitude(Vector2 vector, float maxLength) {
    return detail::ClampMagnitude(vector, maxLength);
}

Vector2 Vector2::SmoothApproach(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    return detail::SmoothApproach(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

std::ostream& operator<<(std::ostream& out, const Vector2& v) {
    return out << v.ToString();
}

}  // namespace platform
