/*
 * Creates, blends and applies rotations stored as quaternions, with angles in degrees at the
 * interface and radians inside. Two facts shape much of the code: q and -q are the same rotation,
 * so blending and angle measurement correct for the sign, and the formulas for applying a rotation
 * assume unit length, so most constructions end in a normalisation. LookAlong builds an
 * orthonormal frame and converts it through FromAxes, falling back to RotationBetween when the up
 * direction is of no use. TurnTowards combines Angle with SlerpUnclamped. Zero-length directions
 * give the identity instead of a division by zero.
 */
#include "platform/math/Quaternion.h"

#include <fmt/format.h>

#include <cmath>
#include <ostream>

#include "platform/math/Scalar.h"
#include "platform/math/detail/Components.h"
#include "platform/math/detail/FixedText.h"

namespace platform {

namespace {

constexpr Quaternion Negated(Quaternion q) {
    return {-q.x, -q.y, -q.z, -q.w};
}

// The unit quaternion of the rotation matrix whose columns are `right`, `up` and
// `forward` (orthonormal, with right × up = forward). Branches on the largest
// diagonal term so the square root never works on a small, cancelled value.
Quaternion FromAxes(Vector3 right, Vector3 up, Vector3 forward) {
    // Named by row and column, so each input vector fills one column.
    const float m00 = right.x, m01 = up.x, m02 = forward.x;
    const float m10 = right.y, m11 = up.y, m12 = forward.y;
    const float m20 = right.z, m21 = up.z, m22 = forward.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        // For a unit quaternion trace + 1 = 4w², so s = 4w. Differences such as m21 - m12 equal
        // 4wx, and dividing by s leaves x. The other branches do the same with x, y or z in place
        // of w: a half turn about x has the diagonal (1, -1, -1), so s = 4 and x = 1.
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

// A unit vector perpendicular to the unit vector `v`.
Vector3 AnyPerpendicular(Vector3 v) {
    // Crossing with a nearly parallel axis would give a very short vector. Once |v.x| reaches 0.9,
    // |v.y| is at most about 0.44, so up is far enough away.
    return Vector3::Cross(v, std::fabs(v.x) < 0.9f ? Vector3::right() : Vector3::up()).normalized();
}

// Degrees into [0, 360), with -0 and values that round up to 360 mapped to 0.
float WrapDegrees(float degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 and needs the added turn to become 270.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f)
        wrapped += 360.0f;
    if (wrapped >= 360.0f)
        wrapped = 0.0f;
    // Adding +0 turns -0 into +0, so the addition is not redundant.
    return wrapped + 0.0f;
}

}  // namespace

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
    const float hx = xDegrees * Scalar::Deg2Rad * 0.5f;
    const float hy = yDegrees * Scalar::Deg2Rad * 0.5f;
    const float hz = zDegrees * Scalar::Deg2Rad * 0.5f;
    const Quaternion qx(std::sin(hx), 0.0f, 0.0f, std::cos(hx));
    const Quaternion qy(0.0f, std::sin(hy), 0.0f, std::cos(hy));
    const Quaternion qz(0.0f, 0.0f, std::sin(hz), std::cos(hz));
    // The rightmost factor acts first: z, then x, then y. eulerAngles undoes exactly this order,
    // so the two must change together.
    return qy * qx * qz;
}

Quaternion Quaternion::Euler(Vector3 eulerDegrees) {
    return Euler(eulerDegrees.x, eulerDegrees.y, eulerDegrees.z);
}

Vector3 Quaternion::eulerAngles() const {
    // The matrix entries below hold for unit quaternions.
    const Quaternion q = normalized();
    // Entries of the rotation matrix R = Ry * Rx * Rz that the decomposition needs.
    const float sinX = 2.0f * (q.w * q.x - q.y * q.z);  // -R12
    const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    // The root is never negative, which keeps x within -90..90 before wrapping; -30 is then
    // reported as 330.
    const float cosX = std::sqrt(m10 * m10 + m11 * m11);
    // atan2 of sine and cosine keeps x accurate near ±90, where asin would not.
    float ex = std::atan2(sinX, cosX);
    float ey = 0.0f;
    float ez = 0.0f;
    // Near ±90 the entries used for y and z shrink with cosX, and atan2 would work on rounding
    // noise.
    if (cosX > 1e-4f) {
        const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
        const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: only y - z (or y + z) is defined; give it all to y.
        const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
        ex = sinX > 0.0f ? Scalar::PI * 0.5f : -Scalar::PI * 0.5f;
        // With z fixed at 0, m00 is the cosine of y and m20 its negated sine. Euler(90, 30, 10)
        // thus reads back as about (90, 20, 0), the same rotation.
        ey = std::atan2(-m20, m00);
    }
    return {WrapDegrees(ex * Scalar::Rad2Deg), WrapDegrees(ey * Scalar::Rad2Deg),
            WrapDegrees(ez * Scalar::Rad2Deg)};
}

Quaternion Quaternion::AngleAxis(float angleDegrees, Vector3 axis) {
    const Vector3 unit = axis.normalized();
    if (unit.magnitudeSquared() == 0.0f)
        return identity();
    const float half = angleDegrees * Scalar::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

void Quaternion::ToAngleAxis(float& angleDegrees, Vector3& axis) const {
    Quaternion q = *this;
    if (std::fabs(q.w) > 1.0f)
        q.Normalize();
    const Vector3 imaginary(q.x, q.y, q.z);
    const float sine = imaginary.magnitude();
    // atan2 rather than acos(w): accurate for small angles too.
    angleDegrees = 2.0f * std::atan2(sine, q.w) * Scalar::Rad2Deg;
    // With almost no imaginary part the axis is undefined, so a fixed unit vector stands in for
    // it.
    axis = sine > 1e-6f ? imaginary / sine : Vector3::right();
}

Quaternion Quaternion::LookAlong(Vector3 forward, Vector3 upwards) {
    const Vector3 f = forward.normalized();
    if (f.magnitudeSquared() == 0.0f)
        return identity();
    const Vector3 r = Vector3::Cross(upwards.normalized(), f).normalized();
    // The cross product vanishes when upwards is zero or parallel to forward. Any roll is then
    // acceptable, so the shortest turn from +z is used.
    if (r.magnitudeSquared() == 0.0f)
        return RotationBetween(Vector3::forward(), f);
    // The up axis is recomputed from f and r, as upwards need not be perpendicular to forward.
    // Both are perpendicular unit vectors, so the product needs no normalising.
    return FromAxes(r, Vector3::Cross(f, r), f);
}

Quaternion Quaternion::RotationBetween(Vector3 from, Vector3 to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a.magnitudeSquared() == 0.0f || b.magnitudeSquared() == 0.0f)
        return identity();
    const float cosine = Vector3::Dot(a, b);
    // For opposite directions both the cross product and 1 + cosine vanish. A half turn about any
    // perpendicular axis does the job, and its w is cos 90° = 0.
    if (cosine < -1.0f + 1e-6f) {
        const Vector3 axis = AnyPerpendicular(a);
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    // (sin θ · axis, 1 + cos θ) is the half-angle quaternion scaled by 2 cos(θ/2).
    const Vector3 c = Vector3::Cross(a, b);
    // From +x to +y: c = (0, 0, 1) and w = 1, normalised to (0, 0, 0.7071, 0.7071), a quarter turn
    // about z.
    return Quaternion(c.x, c.y, c.z, 1.0f + cosine).normalized();
}

Quaternion Quaternion::Inverse(Quaternion rotation) {
    const float sqrNorm = Dot(rotation, rotation);
    if (sqrNorm == 0.0f)
        return {};
    // The conjugate over the squared length, which also inverts non-unit quaternions: w = 2 alone
    // gives 2 / 4 = 0.5.
    return {-rotation.x / sqrNorm, -rotation.y / sqrNorm, -rotation.z / sqrNorm, rotation.w / sqrNorm};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    if (a == b)
        return 0.0f;
    // The absolute value treats q and -q as equal; the cap stops rounding from pushing acos
    // outside its domain, where it gives NaN.
    const float dot = Scalar::Min(std::fabs(Dot(a, b)), 1.0f);
    return std::acos(dot) * 2.0f * Scalar::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Scalar::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float cosine = Dot(a, b);
    // A negative dot product means the long way round; negating one end keeps the rotation and
    // takes the shorter arc.
    if (cosine < 0.0f) {
        b = Negated(b);
        cosine = -cosine;
    }
    // Nearly equal rotations: sin θ would be too small to divide by.
    if (cosine > 0.9995f)
        return LerpUnclamped(a, b, t);
    const float theta = std::acos(Scalar::Min(cosine, 1.0f));
    const float sine = std::sin(theta);
    // The weights keep the turning speed constant: t = 0 gives 1 and 0, and t = 0.5 gives equal
    // weights.
    const float wa = std::sin((1.0f - t) * theta) / sine;
    const float wb = std::sin(t * theta) / sine;
    return Quaternion(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb)
        .normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Scalar::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    if (Dot(a, b) < 0.0f)
        b = Negated(b);
    // A straight blend cuts inside the unit sphere, so it is normalised back; the turn therefore
    // runs slightly faster in the middle than near the ends.
    return Quaternion(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t)
        .normalized();
}

Quaternion Quaternion::TurnTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Covers the zero angle, which would otherwise be a divisor, and returns the exact target once
    // it is within reach.
    if (angle == 0.0f || maxDegreesDelta >= angle)
        return to;
    // Turning 30 degrees of a 90-degree gap gives t = 1/3. A negative step gives a negative t and
    // turns away from the target.
    return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

Quaternion Quaternion::normalized() const {
    const float length = std::sqrt(Dot(*this, *this));
    if (length < Scalar::Epsilon)
        return identity();
    return {x / length, y / length, z / length, w / length};
}

float Quaternion::operator[](int index) const {
    return const_cast<Quaternion&>(*this)[index];
}

float& Quaternion::operator[](int index) {
    // The order of this table defines the indices: 0..3 are x, y, z, w.
    static constexpr float Quaternion::*kComponents[] = {&Quaternion::x, &Quaternion::y, &Quaternion::z,
                                                         &Quaternion::w};
    return detail::Component(*this, kComponents, index, "Invalid Quaternion index!");
}

std::string Quaternion::ToString() const {
    return fmt::format("({})", detail::FixedList({x, y, z, w}, 2));
}

Vector3 operator*(Quaternion rotation, Vector3 point) {
    // Doubling first lets each product below serve as a 2xy-style term of the rotation matrix,
    // which is then applied row by row. For a quarter turn about z, zz and wz are both 1, so (1,
    // 0, 0) becomes (0, 1, 0). A non-unit quaternion would distort the point.
    const float x2 = rotation.x * 2.0f, y2 = rotation.y * 2.0f, z2 = rotation.z * 2.0f;
    const float xx = rotation.x * x2, yy = rotation.y * y2, zz = rotation.z * z2;
    const float xy = rotation.x * y2, xz = rotation.x * z2, yz = rotation.y * z2;
    const float wx = rotation.w * x2, wy = rotation.w * y2, wz = rotation.w * z2;
    return {(1.0f - (yy + zz)) * point.x + (xy - wz) * point.y + (xz + wy) * point.z,
            (xy + wz) * point.x + (1.0f - (xx + zz)) * point.y + (yz - wx) * point.z,
            (xz - wy) * point.x + (yz + wx) * point.y + (1.0f - (xx + yy)) * point.z};
}

std::ostream& operator<<(std::ostream& out, const Quaternion& q) {
    return out << q.ToString();
}

}  // namespace platform
