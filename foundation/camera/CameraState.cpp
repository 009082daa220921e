/*
 * Copies five camera values into a snapshot, mixes two snapshots, and writes one back to a camera.
 * CopyFrom, CopyTo and Lerp must cover the same fields, or a blend would leave one behind.
 */
#include "foundation/camera/CameraState.h"

#include "platform/math/Scalar.h"
#include "platform/scene/Transform.h"

namespace VeskaEngine {

CameraState::CameraState(const platform::Camera& sourceCamera) {
    // Sets every field, so nothing keeps its default.
    CopyFrom(sourceCamera);
}

void CameraState::CopyFrom(const CameraState& sourceState) {
    *this = sourceState;
}

void CameraState::CopyFrom(const platform::Camera& sourceCamera) {
    _position = sourceCamera.transform().position();
    _rotation = sourceCamera.transform().rotation();
    _nearClip = sourceCamera.nearClipPlane();
    _farClip = sourceCamera.farClipPlane();
    _fieldOfView = sourceCamera.fieldOfView();
}

void CameraState::CopyTo(platform::Camera& targetCamera) const {
    targetCamera.transform().SetPosition(_position);
    targetCamera.transform().SetRotation(_rotation);
    targetCamera.SetNearClipPlane(_nearClip);
    targetCamera.SetFarClipPlane(_farClip);
    targetCamera.SetFieldOfView(_fieldOfView);
}

// Each field is computed from the same field of the inputs alone, so this state may itself be one
// of them. With t = 0.25, a field of view going from 60 to 40 becomes 55.
void CameraState::Lerp(const CameraState& startState, const CameraState& endState, float t) {
    t = platform::Scalar::Clamp01(t);
    _position = startState._position + (endState._position - startState._position) * t;
    _rotation = platform::Quaternion::Slerp(startState._rotation, endState._rotation, t);
    _nearClip = startState._nearClip + (endState._nearClip - startState._nearClip) * t;
    _farClip = startState._farClip + (endState._farClip - startState._farClip) * t;
    _fieldOfView = startState._fieldOfView + (endState._fieldOfView - startState._fieldOfView) * t;
}

}  // namespace VeskaEngine
