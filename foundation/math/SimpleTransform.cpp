/*
 * Moves points and directions between a local frame and the world by pairing a position with a
 * `Rotation3d`. Points are rotated and then shifted, and the inverse undoes these steps in the
 * opposite order, while directions skip the position. The constructor taking a transform copies
 * its values once, so later moves of that transform are not followed.
 */
#include "foundation/math/SimpleTransform.h"

#include "platform/scene/Transform.h"
#include "platform/text/CompositeFormat.h"

SimpleTransform::SimpleTransform(platform::Vector3 position, platform::Quaternion rotation)
    : _position(position), _rotation(rotation) {}

SimpleTransform::SimpleTransform(const platform::Ref<platform::Transform>& transform)
    : _position(transform->position()), _rotation(transform->rotation()) {}

void SimpleTransform::SetIdentity() {
    _position = platform::Vector3::zero();
    _rotation.SetIdentity();
}

platform::Vector3 SimpleTransform::TransformPoint(platform::Vector3 p) const {
    return _position + _rotation.RotateVector(p);
}

platform::Vector3 SimpleTransform::TransformDirection(platform::Vector3 d) const {
    return _rotation.RotateVector(d);
}

platform::Vector3 SimpleTransform::InverseTransformPoint(platform::Vector3 p) const {
    // The position comes off before the un-rotation, since it is expressed in world axes. With
    // position (10, 0, 0) and a quarter turn about y, local (0, 0, 1) maps to (11, 0, 0), and here
    // (1, 0, 0) turns back into (0, 0, 1).
    return _rotation.InverseRotateVector(p - _position);
}

platform::Vector3 SimpleTransform::InverseTransformDirection(platform::Vector3 d) const {
    return _rotation.InverseRotateVector(d);
}

std::string SimpleTransform::ToString() const {
    return platform::Format("[{0},{1},{2},{3}]", right().ToString(), up().ToString(), forward().ToString(),
                            _position.ToString());
}
