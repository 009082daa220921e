/*
 * Maps points and directions between a plane frame and its outer frame, using axes cached from an
 * angle and a handedness flag. Changing either input refreshes the axes, and the four mapping
 * methods then need only products and sums. With zero rotation and no mirroring they bypass the
 * axes altogether, which is what lets a default-constructed value with zero axes work.
 */
#include "foundation/math/Transform2d.h"

#include <cmath>

#include "platform/text/CompositeFormat.h"

using platform::Vector2;

// `constinit` forces compile-time initialisation, so `Identity()` can be used even while other
// static objects are being constructed.
constinit const Transform2d Transform2d::_identity{{1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, 0.0f, false};

Transform2d::Transform2d(Vector2 position, float rotation) : _position(position), _rotation(rotation) {
    UpdateAxes();
}

void Transform2d::Rotation(float value) {
    _rotation = value;
    UpdateAxes();
}

void Transform2d::IsRightHanded(bool value) {
    _isRightHanded = value;
    UpdateAxes();
}

void Transform2d::IsRotated(bool value) {
    if (value)
        return;
    _rotation = 0.0f;
    // A mirrored frame does not take the fast path even at rotation 0, so the axes must be correct
    // here. Writing them directly gives exact values without cosine or sine.
    _xaxis = {_isRightHanded ? -1.0f : 1.0f, 0.0f};
    _yaxis = {0.0f, 1.0f};
}

Vector2 Transform2d::operator[](int i) const {
    switch (i) {
        case 0:
            return _xaxis;
        case 1:
            return _yaxis;
        default:
            return {};
    }
}

void Transform2d::SetIdentity() {
    _xaxis = {_isRightHanded ? -1.0f : 1.0f, 0.0f};
    _yaxis = {0.0f, 1.0f};
    _position = {};
    _rotation = 0.0f;
}

Vector2 Transform2d::TransformPoint(Vector2 p) const {
    if (TakesFastPath())
        return _position + p;
    return _position + _xaxis * p.x + _yaxis * p.y;
}

Vector2 Transform2d::TransformDirection(Vector2 d) const {
    if (TakesFastPath())
        return d;
    return _xaxis * d.x + _yaxis * d.y;
}

Vector2 Transform2d::InverseTransformPoint(Vector2 p) const {
    if (TakesFastPath())
        return p - _position;
    const Vector2 q = p - _position;
    // The axes are unit length and perpendicular, mirrored or not, so dot products with them
    // invert the mapping.
    return {Vector2::Dot(_xaxis, q), Vector2::Dot(_yaxis, q)};
}

Vector2 Transform2d::InverseTransformDirection(Vector2 d) const {
    if (TakesFastPath())
        return d;
    return {Vector2::Dot(_xaxis, d), Vector2::Dot(_yaxis, d)};
}

std::string Transform2d::ToString() const {
    return platform::Format("[{0},{1}]", _position.ToString(), _rotation);
}

void Transform2d::UpdateAxes() {
    const float c = std::cos(_rotation);
    const float s = std::sin(_rotation);
    if (_isRightHanded) {
        // Both x components are the negatives of those in the other branch. At a quarter turn the
        // plain axes are (0, 1) and (−1, 0), and the mirrored ones (0, 1) and (1, 0).
        _xaxis = {-c, s};
        _yaxis = {s, c};
    } else {
        _xaxis = {c, s};
        _yaxis = {-s, c};
    }
}
