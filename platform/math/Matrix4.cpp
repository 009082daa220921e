/*
 * Builds, reads, combines and takes apart 4x4 transforms. The single-part builders and LookAt all
 * go through TRS, so the layout of a placement is defined in one place, while the projections fill
 * a zero matrix element by element. Indexed access runs through one table of member pointers in
 * column order, with bounds checked beforehand. Inverse, transpose and determinant are handed to
 * glm, whose column layout matches. In the other direction, rotation and worldScale recover the
 * parts of a placement from its columns.
 */
#include "platform/math/Matrix4.h"

#include <cmath>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <ostream>

#include "platform/core/Errors.h"
#include "platform/math/Scalar.h"
#include "platform/math/detail/FixedText.h"

namespace platform {

namespace {

// Column-major element order; indexing through member pointers keeps the named fields.
constexpr float Matrix4::*kElements[16] = {&Matrix4::m00, &Matrix4::m10, &Matrix4::m20, &Matrix4::m30,
                                           &Matrix4::m01, &Matrix4::m11, &Matrix4::m21, &Matrix4::m31,
                                           &Matrix4::m02, &Matrix4::m12, &Matrix4::m22, &Matrix4::m32,
                                           &Matrix4::m03, &Matrix4::m13, &Matrix4::m23, &Matrix4::m33};

void CheckIndex(int index, int count, const char* message) {
    if (index < 0 || index >= count)
        throw IndexOutOfRangeError(message);
}

glm::mat4 ToGlm(const Matrix4& m) {
    // glm::mat4 takes its vectors as columns, so each argument lists one column from top to
    // bottom; passing rows would transpose the matrix.
    return glm::mat4(glm::vec4(m.m00, m.m10, m.m20, m.m30), glm::vec4(m.m01, m.m11, m.m21, m.m31),
                     glm::vec4(m.m02, m.m12, m.m22, m.m32), glm::vec4(m.m03, m.m13, m.m23, m.m33));
}

Matrix4 FromGlm(const glm::mat4& g) {
    // g[i] is column i in glm, which matches the order of the constructor.
    return {{g[0].x, g[0].y, g[0].z, g[0].w},
            {g[1].x, g[1].y, g[1].z, g[1].w},
            {g[2].x, g[2].y, g[2].z, g[2].w},
            {g[3].x, g[3].y, g[3].z, g[3].w}};
}

}  // namespace

Matrix4 Matrix4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    // Each of the first three columns is where a unit axis lands after rotation, stretched by its
    // scale. Scale therefore acts along the object's own axes, before the rotation.
    const Vector3 right = rotation * Vector3::right() * scale.x;
    const Vector3 up = rotation * Vector3::up() * scale.y;
    const Vector3 forward = rotation * Vector3::forward() * scale.z;
    return {Vector4(right, 0.0f), Vector4(up, 0.0f), Vector4(forward, 0.0f), Vector4(position, 1.0f)};
}

Matrix4 Matrix4::Translate(Vector3 offset) {
    return TRS(offset, Quaternion::identity(), Vector3::one());
}

Matrix4 Matrix4::Rotate(Quaternion rotation) {
    return TRS(Vector3::zero(), rotation, Vector3::one());
}

Matrix4 Matrix4::Scale(Vector3 scale) {
    return TRS(Vector3::zero(), Quaternion::identity(), scale);
}

Matrix4 Matrix4::Perspective(float fieldOfViewDegrees, float aspect, float zNear, float zFar) {
    // The cotangent of half the angle: at 90 degrees it is 1, so a point with y equal to its depth
    // lands on the top edge.
    const float focal = 1.0f / std::tan(fieldOfViewDegrees * Scalar::Deg2Rad * 0.5f);
    const float depth = zFar - zNear;
    Matrix4 m;
    m.m00 = focal / aspect;
    m.m11 = focal;
    // Together with m23 this sends zNear to -1 and zFar to 1 after the divide. For planes 1 and 3,
    // m22 = 2 and m23 = -3: depth 1 gives -1 / 1 and depth 3 gives 3 / 3. m33 has to stay 0 so
    // that w is the depth alone.
    m.m22 = (zFar + zNear) / depth;
    m.m23 = -2.0f * zFar * zNear / depth;
    m.m32 = 1.0f;  // w = view-space depth, so the divide gives perspective
    return m;
}

Matrix4 Matrix4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4 m;
    // Each axis is scaled to a length of 2 and its centre shifted to 0. For left 0 and right 10,
    // m00 = 0.2 and m03 = -1, so x = 10 maps to 1.
    m.m00 = 2.0f / (right - left);
    m.m11 = 2.0f / (top - bottom);
    m.m22 = 2.0f / (zFar - zNear);
    m.m03 = -(right + left) / (right - left);
    m.m13 = -(top + bottom) / (top - bottom);
    m.m23 = -(zFar + zNear) / (zFar - zNear);
    m.m33 = 1.0f;
    return m;
}

Matrix4 Matrix4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
    // When from equals to, the direction is zero and LookAlong falls back to the identity, which
    // leaves a plain translation.
    return TRS(from, Quaternion::LookAlong(to - from, up), Vector3::one());
}

float Matrix4::operator()(int row, int column) const {
    // Shares the checked lookup of the mutable overload; the cast is used for reading, and the
    // element is returned by value.
    return const_cast<Matrix4&>(*this)(row, column);
}

float& Matrix4::operator()(int row, int column) {
    // Row and column need separate checks, as a bad pair can still form a valid index: row 4,
    // column 0 would reach m01.
    CheckIndex(row, 4, "Invalid matrix index!");
    CheckIndex(column, 4, "Invalid matrix index!");
    return this->*kElements[row + column * 4];
}

float Matrix4::operator[](int index) const {
    return const_cast<Matrix4&>(*this)[index];
}

float& Matrix4::operator[](int index) {
    CheckIndex(index, 16, "Invalid matrix index!");
    return this->*kElements[index];
}

Vector4 Matrix4::GetColumn(int index) const {
    // Checked here as well, so that the error names the column instead of the general matrix
    // message of the element access.
    CheckIndex(index, 4, "Invalid column index!");
    const Matrix4& m = *this;
    return {m(0, index), m(1, index), m(2, index), m(3, index)};
}

void Matrix4::SetColumn(int index, Vector4 column) {
    CheckIndex(index, 4, "Invalid column index!");
    Matrix4& m = *this;
    m(0, index) = column.x;
    m(1, index) = column.y;
    m(2, index) = column.z;
    m(3, index) = column.w;
}

Vector4 Matrix4::GetRow(int index) const {
    CheckIndex(index, 4, "Invalid row index!");
    const Matrix4& m = *this;
    return {m(index, 0), m(index, 1), m(index, 2), m(index, 3)};
}

Vector3 Matrix4::MultiplyPoint(Vector3 point) const {
    const Vector4 p = *this * Vector4(point, 1.0f);
    // For a bottom row of (0, 0, 0, 1), w is 1 and the divide changes nothing. A point that gets w
    // = 0 yields infinities or NaN.
    const float inverseW = 1.0f / p.w;
    return {p.x * inverseW, p.y * inverseW, p.z * inverseW};
}

// Ignores the bottom row, so it agrees with MultiplyPoint for affine matrices but not for a
// perspective projection.
Vector3 Matrix4::MultiplyPoint3x4(Vector3 point) const {
    return {m00 * point.x + m01 * point.y + m02 * point.z + m03,
            m10 * point.x + m11 * point.y + m12 * point.z + m13,
            m20 * point.x + m21 * point.y + m22 * point.z + m23};
}

Vector3 Matrix4::MultiplyVector(Vector3 vector) const {
    return {m00 * vector.x + m01 * vector.y + m02 * vector.z,
            m10 * vector.x + m11 * vector.y + m12 * vector.z,
            m20 * vector.x + m21 * vector.y + m22 * vector.z};
}

Matrix4 Matrix4::inverse() const {
    const glm::mat4 g = ToGlm(*this);
    // The test is exact, so a nearly singular matrix is still inverted and may give very large
    // elements.
    if (glm::determinant(g) == 0.0f)
        return zero();
    return FromGlm(glm::inverse(g));
}

Matrix4 Matrix4::transpose() const {
    return FromGlm(glm::transpose(ToGlm(*this)));
}

float Matrix4::determinant() const {
    return glm::determinant(ToGlm(*this));
}

Quaternion Matrix4::rotation() const {
    // Column 0 plays no part, so a mirrored matrix still gives a proper rotation; worldScale
    // carries the mirroring.
    return Quaternion::LookAlong({m02, m12, m22}, {m01, m11, m21});
}

Vector3 Matrix4::worldScale() const {
    const Vector3 x(m00, m10, m20);
    const Vector3 y(m01, m11, m21);
    const Vector3 z(m02, m12, m22);
    // The triple product has the sign of the 3x3 determinant. It cannot tell which axis was
    // flipped, so x takes the sign: a scale of (1, -1, 1) reads back as (-1, 1, 1), with
    // rotation() giving a half turn about z to match.
    const float mirror = Vector3::Dot(Vector3::Cross(x, y), z) < 0.0f ? -1.0f : 1.0f;
    return {x.magnitude() * mirror, y.magnitude(), z.magnitude()};
}

std::string Matrix4::ToString() const {
    std::string text;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            if (column > 0)
                text += '\t';
            text += detail::FixedText((*this)(row, column), 5);
        }
        text += '\n';
    }
    return text;
}

Matrix4 operator*(const Matrix4& lhs, const Matrix4& rhs) {
    // Each result column is lhs applied to a column of rhs, which is why rhs acts first on a
    // vector.
    return {lhs * rhs.GetColumn(0), lhs * rhs.GetColumn(1), lhs * rhs.GetColumn(2), lhs * rhs.GetColumn(3)};
}

Vector4 operator*(const Matrix4& lhs, Vector4 v) {
    return {lhs.m00 * v.x + lhs.m01 * v.y + lhs.m02 * v.z + lhs.m03 * v.w,
            lhs.m10 * v.x + lhs.m11 * v.y + lhs.m12 * v.z + lhs.m13 * v.w,
            lhs.m20 * v.x + lhs.m21 * v.y + lhs.m22 * v.z + lhs.m23 * v.w,
            lhs.m30 * v.x + lhs.m31 * v.y + lhs.m32 * v.z + lhs.m33 * v.w};
}

bool operator==(const Matrix4& a, const Matrix4& b) {
    for (int column = 0; column < 4; ++column) {
        if (!(a.GetColumn(column) == b.GetColumn(column)))
            return false;
    }
    return true;
}

std::ostream& operator<<(std::ostream& out, const Matrix4& m) {
    return out << m.ToString();
}

}  // namespace platform
