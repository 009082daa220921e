#pragma once
// A 3D vector of floats in the engine's frame: left-handed, x right, y up, z forward.
// Value type; default-constructed it is (0, 0, 0). Equality is approximate: two vectors are
// equal when the squared length of their difference is below 1e-10 (so vectors holding
// infinities or NaN never compare equal).

#include <iosfwd>
#include <string>

#include "platform/core/TypeInfo.h"
#include "platform/math/Vector2.h"

namespace platform {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    /// (v.x, v.y, z).
    constexpr explicit Vector3(Vector2 v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}
    /// (x, y); z is dropped.
    constexpr explicit operator Vector2() const { return {x, y}; }

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }
    static Vector3 positiveInfinity();
    static Vector3 negativeInfinity();

    float magnitude() const;
    constexpr float magnitudeSquared() const { return x * x + y * y + z * z; }
    /// This vector scaled to length 1; a vector of length <= 1e-5 gives zero.
    Vector3 normalized() const;
    void Normalize() { *this = normalized(); }
    void Set(float newX, float newY, float newZ) {
        x = newX;
        y = newY;
        z = newZ;
    }
    /// 0 is x, 1 is y, 2 is z; any other index throws IndexOutOfRangeError.
    float operator[](int index) const;
    float& operator[](int index);

    /// "(1.00, 2.00, 3.00)".
    std::string ToString() const;

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    /// (a.y b.z - a.z b.y, a.z b.x - a.x b.z, a.x b.y - a.y b.x): right × up = forward.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b);
    /// t clamped to [0, 1].
    static Vector3 Lerp(Vector3 a, Vector3 b, float t);
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t);
    /// Moves `current` towards `target` by at most `maxDistanceDelta`, landing on it exactly.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
    /// The unsigned angle in degrees, in [0, 180]; 0 when either vector is (nearly) zero.
    static float Angle(Vector3 from, Vector3 to);
    /// `Angle` signed by the side of `axis` that cross(from, to) lies on (0 counts as +).
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    /// The part of `vector` along `onNormal` (any length); zero for a (nearly) zero normal.
    static Vector3 Project(Vector3 vector, Vector3 onNormal);
    /// `vector` minus its part along `planeNormal`.
    static Vector3 ProjectOnPlane(Vector3 vector, Vector3 planeNormal);
    /// Mirrors `inDirection` at the plane with the unit normal `inNormal`.
    static Vector3 Reflect(Vector3 inDirection, Vector3 inNormal);
    /// Component-wise product.
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Min(Vector3 a, Vector3 b);
    static Vector3 Max(Vector3 a, Vector3 b);
    static Vector3 ClampMagnitude(Vector3 vector, float maxLength);
    /// A critically damped spring towards `target` (see `Scalar::SmoothApproach`), the speed
    /// limit applying to the whole vector.
    static Vector3 SmoothApproach(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);
    /// Spherical interpolation, t clamped to [0, 1]: the direction turns at a constant rate
    /// from a's to b's while the length goes linearly from |a| to |b|. Opposite directions
    /// turn about an axis perpendicular to a; a (nearly) zero input interpolates linearly.
    static Vector3 Slerp(Vector3 a, Vector3 b, float t);

    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float d) {
        x *= d;
        y *= d;
        z *= d;
        return *this;
    }
    constexpr Vector3& operator/=(float d) {
        x /= d;
        y /= d;
        z /= d;
        return *this;
    }
};

constexpr Vector3 operator+(Vector3 a, Vector3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(Vector3 a, Vector3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator-(Vector3 a) {
    return {-a.x, -a.y, -a.z};
}
constexpr Vector3 operator*(Vector3 a, float d) {
    return {a.x * d, a.y * d, a.z * d};
}
constexpr Vector3 operator*(float d, Vector3 a) {
    return {a.x * d, a.y * d, a.z * d};
}
constexpr Vector3 operator/(Vector3 a, float d) {
    return {a.x / d, a.y / d, a.z / d};
}
constexpr bool operator==(Vector3 a, Vector3 b) {
    return (a - b).magnitudeSquared() < 1e-10f;
}

std::ostream& operator<<(std::ostream& out, const Vector3& v);

}  // namespace platform

KELMO_TYPE_NAME(platform::Vector3, "platform.Vector3")
