/*
 * Keeps an orientation as a quaternion with its three axes cached, and turns vectors with the axes
 * alone. A setter first settles the quaternion, either given outright or built by a `detail`
 * function from one wanted axis and one current axis, and `UpdateAxes` then rederives the cache.
 * `RotateVector` and `InverseRotateVector` read just that cache, so a change to `_quat` without
 * the last step would leave them on the old orientation.
 */
#include "foundation/math/Rotation3d.h"

#include "platform/scene/Transform.h"
#include "platform/text/CompositeFormat.h"

namespace VeskaEngine {

namespace detail {

// A quarter turn about y, q ≈ (0, 0.7071, 0, 0.7071), has 2y² = 2wy = 1, which gives right (0, 0,
// −1), up (0, 1, 0) and forward (1, 0, 0).
void AxesFromQuaternion(platform::Quaternion q, platform::Vector3& right, platform::Vector3& up,
                        platform::Vector3& forward) {
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    right = {1.0f - 2.0f * y * y - 2.0f * z * z, 2.0f * x * y + 2.0f * w * z, 2.0f * x * z - 2.0f * w * y};
    up = {2.0f * x * y - 2.0f * w * z, 1.0f - 2.0f * x * x - 2.0f * z * z, 2.0f * y * z + 2.0f * w * x};
    forward = {2.0f * x * z + 2.0f * w * y, 2.0f * y * z - 2.0f * w * x, 1.0f - 2.0f * x * x - 2.0f * y * y};
}

platform::Quaternion RotationWithForward(platform::Vector3 value, platform::Vector3 currentUp) {
    return platform::Quaternion::LookAlong(value, currentUp);
}

platform::Quaternion RotationWithUp(platform::Vector3 value, platform::Vector3 currentRight) {
    // right × up = forward, and it is already perpendicular to the new up.
    return platform::Quaternion::LookAlong(platform::Vector3::Cross(currentRight, value), value);
}

platform::Quaternion RotationWithRight(platform::Vector3 value, platform::Vector3 currentUp) {
    // value × currentUp is perpendicular to both, and crossing it with `value` again gives an up
    // square to `value`, so right can land on `value` exactly. A `value` parallel to `currentUp`
    // makes both products zero and leaves no direction to look along.
    const platform::Vector3 forward = platform::Vector3::Cross(value, currentUp);
    return platform::Quaternion::LookAlong(forward, platform::Vector3::Cross(forward, value));
}

}  // namespace detail

Rotation3d::Rotation3d(platform::Quaternion rotation) : _quat(rotation) {
    UpdateAxes();
}

Rotation3d::Rotation3d(const platform::Ref<platform::Transform>& transform) : _quat(transform->rotation()) {
    UpdateAxes();
}

void Rotation3d::_pQuaternion(platform::Quaternion value) {
    _quat = value;
    UpdateAxes();
}

void Rotation3d::_pRight(platform::Vector3 value) {
    // The guide is the `_up` of the old orientation, so it has to be read before `UpdateAxes`
    // replaces it.
    _quat = detail::RotationWithRight(value, _up);
    UpdateAxes();
}

void Rotation3d::_pUp(platform::Vector3 value) {
    _quat = detail::RotationWithUp(value, _right);
    UpdateAxes();
}

void Rotation3d::_pForward(platform::Vector3 value) {
    _quat = detail::RotationWithForward(value, _up);
    UpdateAxes();
}

platform::Vector3 Rotation3d::operator[](int i) const {
    switch (i) {
        case 0:
            return _right;
        case 1:
            return _up;
        case 2:
            return _forward;
        default:
            return {};
    }
}

float Rotation3d::operator()(int i, int j) const {
    // An i outside 0..2 selects the zero vector, so a valid j then reads 0.
    return (*this)[i][j];
}

void Rotation3d::SetIdentity() {
    _quat = platform::Quaternion::identity();
    _right = platform::Vector3::right();
    _up = platform::Vector3::up();
    _forward = platform::Vector3::forward();
}

platform::Vector3 Rotation3d::RotateVector(platform::Vector3 v) const {
    return _right * v.x + _up * v.y + _forward * v.z;
}

platform::Vector3 Rotation3d::InverseRotateVector(platform::Vector3 v) const {
    // Dot products with the axes apply the transposed matrix, which is the inverse only while the
    // axes are unit length and mutually perpendicular.
    return {platform::Vector3::Dot(_right, v), platform::Vector3::Dot(_up, v),
            platform::Vector3::Dot(_forward, v)};
}

std::string Rotation3d::ToString() const {
    return platform::Format("[{0},{1},{2}]", _right.ToString(), _up.ToString(), _forward.ToString());
}

void Rotation3d::UpdateAxes() {
    detail::AxesFromQuaternion(_quat, _right, _up, _forward);
}

}  // namespace VeskaEngine
