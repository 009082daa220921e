#pragma once
// SimpleTransform: a position with a Rotation3d (no scale), detached from the scene graph, to
// move points and directions between a local frame and the world using only the cached
// axes. Value type, copied on assignment; made without a constructor it holds zeros
// everywhere (zero axes, so every point maps onto the position) until `SetIdentity` or a
// rotation is set.

#include <string>

#include "foundation/math/Rotation3d.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

class SimpleTransform {
public:
    SimpleTransform() = default;
    SimpleTransform(platform::Vector3 position, platform::Quaternion rotation);
    /// The transform's world position and rotation; also the implicit conversion from a
    /// transform. Throws platform::NullReferenceError for an empty reference and
    /// platform::DeadReferenceError for a destroyed transform.
    SimpleTransform(const platform::Ref<platform::Transform>& transform);
    SimpleTransform(const platform::Transform& transform)
        : SimpleTransform(platform::Ref<platform::Transform>(transform)) {}

    platform::Vector3 position() const { return _position; }
    /// Leaves the rotation alone.
    void position(platform::Vector3 value) { _position = value; }
    platform::Quaternion rotation() const { return _rotation._pQuaternion(); }
    /// Stores the quaternion and re-derives the axes.
    void rotation(platform::Quaternion value) { _rotation._pQuaternion(value); }

    platform::Vector3 right() const { return _rotation._pRight(); }
    platform::Vector3 up() const { return _rotation._pUp(); }
    platform::Vector3 forward() const { return _rotation._pForward(); }

    /// Axis i: 0 right, 1 up, 2 forward; any other i gives the zero vector.
    platform::Vector3 operator[](int i) const { return _rotation[i]; }
    /// Component j of axis i; a j outside 0..2 throws platform::IndexOutOfRangeError.
    float operator()(int i, int j) const { return _rotation(i, j); }

    /// Position (0, 0, 0) and the identity rotation.
    void SetIdentity();
    /// position + the rotated point.
    platform::Vector3 TransformPoint(platform::Vector3 p) const;
    platform::Vector3 TransformDirection(platform::Vector3 d) const;
    /// The un-rotated (p − position).
    platform::Vector3 InverseTransformPoint(platform::Vector3 p) const;
    platform::Vector3 InverseTransformDirection(platform::Vector3 d) const;

    /// "[right,up,forward,position]", each in the vector's default text.
    std::string ToString() const;

private:
    platform::Vector3 _position;
    VeskaEngine::Rotation3d _rotation;
};
