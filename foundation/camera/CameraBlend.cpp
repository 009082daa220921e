/*
 * Each update advances a clamped clock, eases it to a fraction, mixes the start and target states
 * by it and writes the result to the camera.
 */
#include "foundation/camera/CameraBlend.h"

#include <utility>

namespace VeskaEngine {

CameraBlend::CameraBlend(const platform::Ref<platform::Camera>& blendCamera, const CameraState& start,
                         const CameraState& target, float duration, Easing::EaseType easeType,
                         std::function<void()> onComplete)
    : _blendCamera(blendCamera),
      _duration(duration),
      _easeType(easeType),
      _onComplete(std::move(onComplete)),
      _startState(start),
      _targetState(target),
      _blendState(start) {
    _blendState.CopyTo(*_blendCamera);
}

void CameraBlend::Update(float dt) {
    _clock += dt;
    // With a duration of 2 and two steps of 1.5, the clock reads 1.5, then 2 rather than 3.
    if (_clock > _duration)
        _clock = _duration;
    // Time over duration has no value for an empty blend: it is at its end at once.
    const float eased = _duration > 0.0f ? Easing::Ease(_easeType, _clock, _duration, 0.0f, 1.0f) : 1.0f;
    _blendState.Lerp(_startState, _targetState, eased);
    _blendState.CopyTo(*_blendCamera);
    // Runs after the camera is written, so the callback finds the final pose applied.
    if (_clock >= _duration && _onComplete)
        _onComplete();
}

void CameraBlend::Update(const platform::Camera& target, float dt) {
    // Re-reading the target at each step lets the blend end on a moving camera.
    _targetState.CopyFrom(target);
    Update(dt);
}

}  // namespace VeskaEngine
