#include "platform/math/Vector4.h"

#include <fmt/format.h>

#include <cmath>
#include <ostream>

#include "platform/math/Mathf.h"
#include "platform/math/detail/Components.h"
#include "platform/math/detail/FixedText.h"
#include "platform/math/detail/VectorAlgorithms.h"

namespace platform {

Vector4 Vector4::positiveInfinity() {
    return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
}

Vector4 Vector4::negativeInfinity() {
    return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity,
            Mathf::NegativeInfinity};
}

float Vector4::magnitude() const {
    return std::sqrt(sqrMagnitude());
}

Vector4 Vector4::normalized() const {
    return detail::Normalized(*this);
}

float Vector4::operator[](int index) const {
    return const_cast<Vector4&>(*this)[index];
}

float& Vector4::operator[](int index) {
    static constexpr float Vector4::*kComponents[] = {&Vector4::x, &Vector4::y, &Vector4::z, &Vector4::w};
    return detail::Component(*this, kComponents, index, "Invalid Vector4 index!");
}

std::string Vector4::ToString() const {
    return fmt::format("({})", detail::FixedList({x, y, z, w}, 2));
}

float Vector4::Distance(Vector4 a, Vector4 b) {
    return (a - b).magnitude();
}

Vector4 Vector4::Lerp(Vector4 a, Vector4 b, float t) {
    return detail::LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector4 Vector4::LerpUnclamped(Vector4 a, Vector4 b, float t) {
    return detail::LerpUnclamped(a, b, t);
}

Vector4 Vector4::MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
    return detail::MoveTowards(current, target, maxDistanceDelta);
}

Vector4 Vector4::Project(Vector4 a, Vector4 b) {
    const float sqrLength = b.sqrMagnitude();
    if (sqrLength < Mathf::Epsilon)
        return zero();
    return b * (Dot(a, b) / sqrLength);
}

Vector4 Vector4::Min(Vector4 a, Vector4 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
}

Vector4 Vector4::Max(Vector4 a, Vector4 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
}

std::ostream& operator<<(std::ostream& out, const Vector4& v) {
    return out << v.ToString();
}

}  // namespace platform
