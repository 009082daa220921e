#pragma once
// CameraState: a snapshot of the part of a camera that a blend moves: world pose, clip planes
// and vertical field of view (degrees). Projection mode and orthographic size are not part of
// it. A plain value: copies are independent.

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"

namespace VeskaEngine {

class CameraState {
public:
    /// All zeros (a zero rotation, not the identity).
    CameraState() = default;
    CameraState(const CameraState& sourceState) = default;
    CameraState& operator=(const CameraState& sourceState) = default;
    /// The camera's current state (`CopyFrom`); also an implicit conversion from a camera.
    CameraState(const platform::Camera& sourceCamera);  // NOLINT(google-explicit-constructor)

    platform::Vector3 _pPosition() const { return _position; }
    void _pPosition(platform::Vector3 value) { _position = value; }
    platform::Quaternion _pRotation() const { return _rotation; }
    void _pRotation(platform::Quaternion value) { _rotation = value; }
    float _pNearClip() const { return _nearClip; }
    void _pNearClip(float value) { _nearClip = value; }
    float _pFarClip() const { return _farClip; }
    void _pFarClip(float value) { _farClip = value; }
    float _pFieldOfView() const { return _fieldOfView; }
    void _pFieldOfView(float value) { _fieldOfView = value; }

    void CopyFrom(const CameraState& sourceState);
    /// Reads the transform's world position and rotation, then the near and far clip planes
    /// and the field of view.
    void CopyFrom(const platform::Camera& sourceCamera);
    /// Writes the world position, the world rotation, the near and far clip planes and the
    /// field of view, in that order.
    void CopyTo(platform::Camera& targetCamera) const;

    /// Sets this state between the two, with t clamped to [0, 1]: positions and the three
    /// numbers linearly, the rotation by spherical interpolation.
    void Lerp(const CameraState& startState, const CameraState& endState, float t);

private:
    platform::Vector3 _position;
    platform::Quaternion _rotation;
    float _nearClip = 0.0f;
    float _farClip = 0.0f;
    float _fieldOfView = 0.0f;
};

}  // namespace VeskaEngine
