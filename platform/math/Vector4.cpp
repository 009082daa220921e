/*
 * Implements the four-component float vector, with w treated like the other three fields
 * throughout: it counts towards length, distance, projection and the text. Blending, normalising
 * and stepping forward to the shared templates, and nothing here divides by w or treats it as a
 * homogeneous weight.
 */
#include "platform/math/Vector4.h"

#include <fmt/format.h>

#include <cmath>
#include <ostream>

#include "platform/math/Scalar.h"
#include "platform/math/detail/Components.h"
#include "platform/math/detail/FixedText.h"
#include "platform/math/detail/VectorAlgorithms.h"

namespace platform {

Vector4 Vector4::positiveInfinity() {
    return {Scalar::Infinity, Scalar::Infinity, Scalar::Infinity, Scalar::Infinity};
}

Vector4 Vector4::negativeInfinity() {
    return {Scalar::NegativeInfinity, Scalar::NegativeInfinity, Scalar::NegativeInfinity,
            Scalar::NegativeInfinity};
}

float Vector4::magnitude() const {
    return std::sqrt(magnitudeSquared());
}

Vector4 Vector4::normalized() const {
    return detail::Normalized(*this);
}

float Vector4::operator[](int index) const {
    // Reuses the mutable overload's range check and hands back a copy, so a const vector cannot be
    // changed through it.
    return const_cast<Vector4&>(*this)[index];
}

float& Vector4::operator[](int index) {
    static constexpr float Vector4::*kComponents[] = {&Vector4::x, &Vector4::y, &Vector4::z, &Vector4::w};
    return detail::Component(*this, kComponents, index, "Invalid Vector4 index!");
}

std::string Vector4::ToString() const {
    // Two decimals with ties away from zero, so 0.125 prints as 0.13; vectors that differ by less
    // than that may share the same text.
    return fmt::format("({})", detail::FixedList({x, y, z, w}, 2));
}

float Vector4::Distance(Vector4 a, Vector4 b) {
    return (a - b).magnitude();
}

Vector4 Vector4::Lerp(Vector4 a, Vector4 b, float t) {
    return detail::LerpUnclamped(a, b, Scalar::Clamp01(t));
}

Vector4 Vector4::LerpUnclamped(Vector4 a, Vector4 b, float t) {
    return detail::LerpUnclamped(a, b, t);
}

Vector4 Vector4::MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
    return detail::MoveTowards(current, target, maxDistanceDelta);
}

Vector4 Vector4::Project(Vector4 a, Vector4 b) {
    const float sqrLength = b.magnitudeSquared();
    // Checked before the division, since a zero b would otherwise give 0 / 0 and fill the result
    // with NaN.
    if (sqrLength < Scalar::Epsilon)
        return zero();
    // b may have any length: projecting (1, 2, 3, 4) on (0, 0, 0, 2) gives 8 / 4 = 2, hence (0, 0,
    // 0, 4).
    return b * (Dot(a, b) / sqrLength);
}

Vector4 Vector4::Min(Vector4 a, Vector4 b) {
    return {Scalar::Min(a.x, b.x), Scalar::Min(a.y, b.y), Scalar::Min(a.z, b.z), Scalar::Min(a.w, b.w)};
}

Vector4 Vector4::Max(Vector4 a, Vector4 b) {
    return {Scalar::Max(a.x, b.x), Scalar::Max(a.y, b.y), Scalar::Max(a.z, b.z), Scalar::Max(a.w, b.w)};
}

std::ostream& operator<<(std::ostream& out, const Vector4& v) {
    return out << v.ToString();
}

}  // namespace platform
