#pragma once
// A 4D vector of floats (homogeneous points, matrix columns and rows, colours as numbers).
// Value type; default-constructed it is (0, 0, 0, 0). Equality is approximate: the squared
// length of the difference below 1e-10.

#include <iosfwd>
#include <string>

#include "platform/core/TypeInfo.h"
#include "platform/math/Vector3.h"

namespace platform {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    /// (v.x, v.y, v.z, w).
    constexpr explicit Vector4(Vector3 v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}
    /// (v.x, v.y, 0, 0).
    constexpr explicit Vector4(Vector2 v) : x(v.x), y(v.y) {}
    /// (x, y, z); w is dropped.
    constexpr explicit operator Vector3() const { return {x, y, z}; }
    /// (x, y); z and w are dropped.
    constexpr explicit operator Vector2() const { return {x, y}; }

    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static Vector4 positiveInfinity();
    static Vector4 negativeInfinity();

    float magnitude() const;
    constexpr float magnitudeSquared() const { return x * x + y * y + z * z + w * w; }
    /// This vector scaled to length 1; a vector of length <= 1e-5 gives zero.
    Vector4 normalized() const;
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

    /// "(1.00, 2.00, 3.00, 4.00)".
    std::string ToString() const;

    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Distance(Vector4 a, Vector4 b);
    /// t clamped to [0, 1].
    static Vector4 Lerp(Vector4 a, Vector4 b, float t);
    static Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t);
    /// Moves `current` towards `target` by at most `maxDistanceDelta`, landing on it exactly.
    static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta);
    /// The part of `a` along `b`; zero for a (nearly) zero `b`.
    static Vector4 Project(Vector4 a, Vector4 b);
    /// Component-wise product.
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static Vector4 Min(Vector4 a, Vector4 b);
    static Vector4 Max(Vector4 a, Vector4 b);

    constexpr Vector4& operator+=(Vector4 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    constexpr Vector4& operator-=(Vector4 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        w -= o.w;
        return *this;
    }
    constexpr Vector4& operator*=(float d) {
        x *= d;
        y *= d;
        z *= d;
        w *= d;
        return *this;
    }
    constexpr Vector4& operator/=(float d) {
        x /= d;
        y /= d;
        z /= d;
        w /= d;
        return *this;
    }
};

constexpr Vector4 operator+(Vector4 a, Vector4 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(Vector4 a, Vector4 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator-(Vector4 a) {
    return {-a.x, -a.y, -a.z, -a.w};
}
constexpr Vector4 operator*(Vector4 a, float d) {
    return {a.x * d, a.y * d, a.z * d, a.w * d};
}
constexpr Vector4 operator*(float d, Vector4 a) {
    return {a.x * d, a.y * d, a.z * d, a.w * d};
}
constexpr Vector4 operator/(Vector4 a, float d) {
    return {a.x / d, a.y / d, a.z / d, a.w / d};
}
constexpr bool operator==(Vector4 a, Vector4 b) {
    return (a - b).magnitudeSquared() < 1e-10f;
}

std::ostream& operator<<(std::ostream& out, const Vector4& v);

}  // namespace platform

KELMO_TYPE_NAME(platform::Vector4, "platform.Vector4")
