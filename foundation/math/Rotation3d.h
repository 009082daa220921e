#pragma once
// Rotation3d: an orientation held as a quaternion together with its three rotated unit axes,
// so that rotating a vector costs nine multiplications and six additions (no quaternion
// product, no trigonometry). Value type, copied on assignment; made without a constructor
// it holds zeros everywhere (a zero quaternion and zero axes, not the identity), so it
// rotates everything to zero until `SetIdentity` or a quaternion is set.
//
// The axes are never written on their own: every change of the quaternion recomputes all
// three from it, without normalising it (a non-unit quaternion gives scaled axes).

#include <string>

#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform {
class Transform;
}

namespace VeskaEngine {

class Rotation3d {
public:
    Rotation3d() = default;
    /// Stores the quaternion and derives the axes.
    explicit Rotation3d(platform::Quaternion rotation);
    /// The transform's world rotation. Throws platform::NullReferenceError for an empty
    /// reference and platform::DeadReferenceError for a destroyed transform.
    explicit Rotation3d(const platform::Ref<platform::Transform>& transform);

    platform::Quaternion _pQuaternion() const { return _quat; }
    void _pQuaternion(platform::Quaternion value);

    platform::Vector3 _pRight() const { return _right; }
    platform::Vector3 _pUp() const { return _up; }
    platform::Vector3 _pForward() const { return _forward; }
    /// Turns the rotation so that right points along `value` (any length); the current up,
    /// made perpendicular to it, guides the rest.
    void _pRight(platform::Vector3 value);
    /// Turns the rotation so that up points along `value`; the current right guides the rest.
    void _pUp(platform::Vector3 value);
    /// Turns the rotation so that forward points along `value`; the current up guides the rest.
    void _pForward(platform::Vector3 value);

    /// Axis i: 0 right, 1 up, 2 forward; any other i gives the zero vector.
    platform::Vector3 operator[](int i) const;
    /// Component j (0 x, 1 y, 2 z) of axis i; a j outside 0..2 throws
    /// platform::IndexOutOfRangeError.
    float operator()(int i, int j) const;

    /// Quaternion (0, 0, 0, 1) and the unit axes.
    void SetIdentity();
    /// right × v.x + up × v.y + forward × v.z.
    platform::Vector3 RotateVector(platform::Vector3 v) const;
    /// (dot(right, v), dot(up, v), dot(forward, v)): undoes `RotateVector` for a unit quaternion.
    platform::Vector3 InverseRotateVector(platform::Vector3 v) const;

    /// "[right,up,forward]", each axis in the vector's default text.
    std::string ToString() const;

private:
    platform::Vector3 _pTransposedRight() const { return {_right.x, _up.x, _forward.x}; }
    platform::Vector3 _pTransposedUp() const { return {_right.y, _up.y, _forward.y}; }
    platform::Vector3 _pTransposedForward() const { return {_right.z, _up.z, _forward.z}; }
    void UpdateAxes();

    platform::Vector3 _right;
    platform::Vector3 _up;
    platform::Vector3 _forward;
    platform::Quaternion _quat;
};

namespace detail {

/// The three axes of a quaternion by the closed formulas (no normalisation).
void AxesFromQuaternion(platform::Quaternion q, platform::Vector3& right, platform::Vector3& up,
                        platform::Vector3& forward);
/// The rotations that make one axis point along `value` exactly, guided by a current axis
/// (shared by Rotation3d and the transform wrapper).
platform::Quaternion RotationWithForward(platform::Vector3 value, platform::Vector3 currentUp);
platform::Quaternion RotationWithUp(platform::Vector3 value, platform::Vector3 currentRight);
platform::Quaternion RotationWithRight(platform::Vector3 value, platform::Vector3 currentUp);

}  // namespace detail

}  // namespace VeskaEngine
