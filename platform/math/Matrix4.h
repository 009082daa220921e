#pragma once
// A 4x4 float matrix acting on column vectors (M * v), so a transform built as A * B applies
// B first. Elements are named m<row><column> and stored column by column (m00, m10, m20,
// m30, m01, ...). Value type; default-constructed it is all zeros, not the identity.
// Equality is approximate: every column equal as a Vector4.
//
// Projection matrices work in the engine's own frame: the camera looks along +z of its
// local space, and points between the near and far planes map to normalised device
// coordinates with x, y and z in [-1, 1] (z = -1 on the near plane). `MultiplyPoint` does
// the projective divide.

#include <iosfwd>
#include <string>

#include "platform/core/TypeInfo.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace platform {

struct Matrix4 {
    float m00 = 0.0f, m10 = 0.0f, m20 = 0.0f, m30 = 0.0f;
    float m01 = 0.0f, m11 = 0.0f, m21 = 0.0f, m31 = 0.0f;
    float m02 = 0.0f, m12 = 0.0f, m22 = 0.0f, m32 = 0.0f;
    float m03 = 0.0f, m13 = 0.0f, m23 = 0.0f, m33 = 0.0f;

    constexpr Matrix4() = default;
    constexpr Matrix4(Vector4 column0, Vector4 column1, Vector4 column2, Vector4 column3)
        : m00(column0.x),
          m10(column0.y),
          m20(column0.z),
          m30(column0.w),
          m01(column1.x),
          m11(column1.y),
          m21(column1.z),
          m31(column1.w),
          m02(column2.x),
          m12(column2.y),
          m22(column2.z),
          m32(column2.w),
          m03(column3.x),
          m13(column3.y),
          m23(column3.z),
          m33(column3.w) {}

    static constexpr Matrix4 zero() { return {}; }
    static constexpr Matrix4 identity() {
        return {{1.0f, 0.0f, 0.0f, 0.0f},
                {0.0f, 1.0f, 0.0f, 0.0f},
                {0.0f, 0.0f, 1.0f, 0.0f},
                {0.0f, 0.0f, 0.0f, 1.0f}};
    }

    /// Translation, then rotation, then scale, applied to points in the opposite order:
    /// scale first, then rotate, then translate.
    static Matrix4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    static Matrix4 Translate(Vector3 offset);
    static Matrix4 Rotate(Quaternion rotation);
    static Matrix4 Scale(Vector3 scale);
    /// A perspective projection (see the frame note above); `fieldOfViewDegrees` is the
    /// vertical angle, `aspect` width over height. Degenerate arguments (aspect 0, near
    /// equal to far) give infinities or NaN.
    static Matrix4 Perspective(float fieldOfViewDegrees, float aspect, float zNear, float zFar);
    /// An orthographic projection of the box [left, right] × [bottom, top] × [zNear, zFar].
    static Matrix4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    /// The placement of an object at `from` whose forward (+z) points at `to` and whose up
    /// is as close to `up` as possible (`Quaternion::LookAlong`); not a view matrix.
    static Matrix4 LookAt(Vector3 from, Vector3 to, Vector3 up);

    /// Element at (row, column), both 0..3; other indices throw IndexOutOfRangeError.
    float operator()(int row, int column) const;
    float& operator()(int row, int column);
    /// Element at column-major index 0..15 (row + 4 * column); others throw.
    float operator[](int index) const;
    float& operator[](int index);
    /// Columns and rows 0..3; other indices throw IndexOutOfRangeError.
    Vector4 GetColumn(int index) const;
    void SetColumn(int index, Vector4 column);
    Vector4 GetRow(int index) const;

    /// The point transformed with the full matrix, divided by the resulting w.
    Vector3 MultiplyPoint(Vector3 point) const;
    /// The point transformed by the upper 3x4 part (no projective divide).
    Vector3 MultiplyPoint3x4(Vector3 point) const;
    /// The direction transformed by the upper-left 3x3 part (no translation).
    Vector3 MultiplyVector(Vector3 vector) const;

    /// The inverse; a singular matrix (determinant exactly 0) gives the zero matrix.
    Matrix4 inverse() const;
    Matrix4 transpose() const;
    float determinant() const;
    /// The rotation of the upper 3x3 part: forward from column 2, up from column 1 made
    /// perpendicular to it (scale and skew removed).
    Quaternion rotation() const;
    /// The column lengths, x negative when the 3x3 part mirrors; for a matrix without skew
    /// TRS(GetPosition(), rotation(), worldScale()) rebuilds it.
    Vector3 worldScale() const;
    /// The translation column (m03, m13, m23).
    Vector3 GetPosition() const { return {m03, m13, m23}; }

    /// Four rows, elements with five decimals separated by tabs, each row ending in "\n".
    std::string ToString() const;
};

Matrix4 operator*(const Matrix4& lhs, const Matrix4& rhs);
Vector4 operator*(const Matrix4& lhs, Vector4 vector);
bool operator==(const Matrix4& a, const Matrix4& b);

std::ostream& operator<<(std::ostream& out, const Matrix4& m);

}  // namespace platform

KELMO_TYPE_NAME(platform::Matrix4, "platform.Matrix4")
