#pragma once
// CameraBlend: drives one camera from a start state to a target state over a duration along
// an easing curve. The owner calls `Update` with a time step of its choosing (scaled or
// unscaled); nothing hooks into the frame by itself. The blend keeps private copies of the
// states it was given. It keeps no finished flag: every update at or past the end applies
// the target again and calls the completion callback again, so the owner stops updating once
// it is called.
//
// A duration of 0 or less jumps to the target at the first update (and completes there).

#include <functional>

#include "foundation/camera/CameraState.h"
#include "foundation/easing/Easing.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"

namespace VeskaEngine {

class CameraBlend {
public:
    /// Copies the states, then applies the start to the camera at once. A missing camera
    /// fails here with the engine's null-object error.
    CameraBlend(const platform::Ref<platform::Camera>& blendCamera, const CameraState& start,
                const CameraState& target, float duration, Easing::EaseType easeType,
                std::function<void()> onComplete);

    /// Advances the clock by dt (never past the duration), applies the eased state and, at the
    /// end, calls the completion callback.
    void Update(float dt);
    /// First takes `target`'s current state as the target, then `Update(dt)`.
    void Update(const platform::Camera& target, float dt);

private:
    CameraBlend() = default;

    platform::Ref<platform::Camera> _blendCamera;
    float _duration = 0.0f;
    Easing::EaseType _easeType = Easing::EaseType::Linear;
    std::function<void()> _onComplete;
    CameraState _startState;
    CameraState _targetState;
    CameraState _blendState;
    float _clock = 0.0f;
};

}  // namespace VeskaEngine
