#pragma once
// Transform2d: a placement in the plane (position, rotation angle in radians, handedness)
// with its two rotated axes cached, so points and directions move between the local and the
// outer frame without trigonometry per call. The mirrored (right-handed) frame is the plain
// one with every x component negated.
//
// Value type, copied on assignment; made without a constructor it holds zeros everywhere,
// both axes included, yet maps points unchanged: an unrotated, unmirrored value takes a
// fast path that ignores the cached axes. Cosine and sine are evaluated only when the
// rotation or the handedness changes.

#include <string>

#include "platform/math/Vector2.h"

class Transform2d {
public:
    Transform2d() = default;
    /// Not mirrored; the axes derived from `rotation`.
    Transform2d(platform::Vector2 position, float rotation);

    /// Axes (1, 0) and (0, 1), position (0, 0), rotation 0, not mirrored.
    static Transform2d Identity() { return _identity; }

    platform::Vector2 Position() const { return _position; }
    /// Leaves the axes alone.
    void Position(platform::Vector2 value) { _position = value; }
    float Rotation() const { return _rotation; }
    void Rotation(float value);
    bool IsRightHanded() const { return _isRightHanded; }
    void IsRightHanded(bool value);
    /// True when the rotation is not exactly 0 (a full turn of 2π counts as rotated).
    bool IsRotated() const { return _rotation != 0.0f; }
    /// false: rotation 0 and unrotated axes (the x axis (−1, 0) when mirrored); true: nothing.
    void IsRotated(bool value);

    /// The x axis, negated when mirrored.
    platform::Vector2 Right() const { return _isRightHanded ? -_xaxis : _xaxis; }
    /// −x axis, or the x axis itself when mirrored.
    platform::Vector2 Left() const { return _isRightHanded ? _xaxis : -_xaxis; }
    platform::Vector2 Up() const { return _yaxis; }

    /// 0: the x axis, 1: the y axis, any other i: (0, 0).
    platform::Vector2 operator[](int i) const;
    /// Component j (0 x, 1 y) of axis i; a j outside 0..1 throws platform::IndexOutOfRangeError.
    float operator()(int i, int j) const { return (*this)[i][j]; }

    /// Unrotated axes (x axis (−1, 0) when mirrored), position (0, 0), rotation 0; the
    /// handedness stays.
    void SetIdentity();

    platform::Vector2 TransformPoint(platform::Vector2 p) const;
    platform::Vector2 TransformDirection(platform::Vector2 d) const;
    platform::Vector2 InverseTransformPoint(platform::Vector2 p) const;
    platform::Vector2 InverseTransformDirection(platform::Vector2 d) const;

    /// "[position,rotation]" in the default texts of a 2D vector and a float.
    std::string ToString() const;

private:
    constexpr Transform2d(platform::Vector2 xaxis, platform::Vector2 yaxis, platform::Vector2 position,
                          float rotation, bool isRightHanded)
        : _xaxis(xaxis),
          _yaxis(yaxis),
          _position(position),
          _rotation(rotation),
          _isRightHanded(isRightHanded) {}

    bool TakesFastPath() const { return _rotation == 0.0f && !_isRightHanded; }
    void UpdateAxes();
    platform::Vector2 _transposedXaxis() const { return {_xaxis.x, _yaxis.x}; }
    platform::Vector2 _transposedYaxis() const { return {_xaxis.y, _yaxis.y}; }

    static const Transform2d _identity;

    platform::Vector2 _xaxis;
    platform::Vector2 _yaxis;

public:
    /// Origin of the local frame in the outer frame.
    platform::Vector2 _position;

private:
    float _rotation = 0.0f;
    bool _isRightHanded = false;
};
