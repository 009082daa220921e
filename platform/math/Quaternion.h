#pragma once
// A rotation quaternion (x, y, z, w) of floats in the engine's frame (left-handed, x right,
// y up, z forward). Value type; default-constructed it is (0, 0, 0, 0), not the identity.
//
// The product p * q rotates by q first, then by p. Euler angles are degrees and apply z,
// then x, then y about the fixed axes: Euler(x, y, z) = AngleAxis(y, up) * AngleAxis(x,
// right) * AngleAxis(z, forward). So Euler(0, 90, 0) turns forward into right and
// Euler(90, 0, 0) turns forward into down.
//
// Equality is approximate: two quaternions are equal when |Dot(a, b)| > 1 - 1e-6, which
// makes q and -q (the same rotation) equal.

#include <iosfwd>
#include <string>

#include "platform/core/TypeInfo.h"
#include "platform/math/Vector3.h"

namespace platform {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    /// The rotation by Euler angles in degrees (z, then x, then y about the fixed axes).
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion Euler(Vector3 eulerDegrees);
    /// Euler angles in degrees that `Euler` turns back into this rotation, each in
    /// [0, 360). x is taken in [-90, 90] before wrapping; at x = ±90 (gimbal lock) the
    /// whole turn about the vertical goes into y and z is 0. Works on the normalised value.
    Vector3 eulerAngles() const;
    void SetEulerAngles(Vector3 eulerDegrees) { *this = Euler(eulerDegrees); }

    /// The rotation by `angleDegrees` about `axis` (any length); a (nearly) zero axis gives
    /// the identity.
    static Quaternion AngleAxis(float angleDegrees, Vector3 axis);
    /// The angle in degrees (in [0, 360]) and unit axis of this rotation; the identity gives
    /// angle 0 and axis (1, 0, 0).
    void ToAngleAxis(float& angleDegrees, Vector3& axis) const;

    /// The rotation whose forward (+z) points along `forward` and whose up lies as close to
    /// `upwards` as the plane perpendicular to `forward` allows. `forward` of (nearly) zero
    /// length gives the identity; when `upwards` is zero or parallel to `forward` the result
    /// is the shortest turn from +z to `forward` (still a valid rotation).
    static Quaternion LookAlong(Vector3 forward, Vector3 upwards = Vector3::up());
    /// The shortest rotation turning the direction `from` into the direction `to`; identity
    /// when either is (nearly) zero; opposite directions turn 180° about an axis
    /// perpendicular to `from`.
    static Quaternion RotationBetween(Vector3 from, Vector3 to);

    /// The inverse rotation: the conjugate divided by the squared norm (for a unit
    /// quaternion, the conjugate); the zero quaternion gives zero.
    static Quaternion Inverse(Quaternion rotation);
    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// The angle in degrees (in [0, 180]) of the rotation from a to b; 0 when a == b.
    static float Angle(Quaternion a, Quaternion b);

    /// Spherical interpolation along the shorter arc with t clamped to [0, 1]; normalised.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    /// Component-wise interpolation along the shorter arc with t clamped to [0, 1], then
    /// normalised.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    /// Turns `from` towards `to` by at most `maxDegreesDelta`, landing on `to` exactly.
    static Quaternion TurnTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

    /// This quaternion scaled to length 1; a zero quaternion gives the identity.
    Quaternion normalized() const;
    void Normalize() { *this = normalized(); }
    void Set(float newX, float newY, float newZ, float newW) {
        x = newX;
        y = newY;
        z = newZ;
        w = newW;
    }
    /// 0..3 are x, y, z, w; any other index throws IndexOutOfRangeError.
    float operator[](int index) const;
    float& operator[](int index);

    /// "(0.00, 0.00, 0.00, 1.00)".
    std::string ToString() const;
};

/// The Hamilton product: rotates by `rhs` first, then by `lhs`.
constexpr Quaternion operator*(Quaternion lhs, Quaternion rhs) {
    return {lhs.w * rhs.x + lhs.x * rhs.w + lhs.y * rhs.z - lhs.z * rhs.y,
            lhs.w * rhs.y + lhs.y * rhs.w + lhs.z * rhs.x - lhs.x * rhs.z,
            lhs.w * rhs.z + lhs.z * rhs.w + lhs.x * rhs.y - lhs.y * rhs.x,
            lhs.w * rhs.w - lhs.x * rhs.x - lhs.y * rhs.y - lhs.z * rhs.z};
}

/// Rotates `point` by `rotation`, which should be a unit quaternion (for others the result
/// is no pure rotation).
Vector3 operator*(Quaternion rotation, Vector3 point);

constexpr bool operator==(Quaternion a, Quaternion b) {
    const float dot = Quaternion::Dot(a, b);
    return (dot < 0.0f ? -dot : dot) > 1.0f - 1e-6f;
}

std::ostream& operator<<(std::ostream& out, const Quaternion& q);

}  // namespace platform

KELMO_TYPE_NAME(platform::Quaternion, "platform.Quaternion")
