#pragma once
// Virtual cameras, their noise, and the director that drives a real camera from them.
//
// A `VirtualCamera` describes a pose: it follows a target (the target's position plus an
// offset, approached with a damping time), looks at an optional target or else keeps its own
// rotation, and carries a field of view. A `CameraDirector` on a `Camera` places that camera
// at the pose of the live virtual camera of highest priority (ties: the one enabled last),
// blending over `blendTime` with ease-in-out when the choice changes. The camera rig runs on
// the unscaled clock right after the late-frame pass, so it sees the frame's final placements.

#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/reflect/Reflection.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace platform {

/// A camera placement: position, rotation and vertical field of view in degrees.
struct CameraPose {
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    float fieldOfView = 60.0f;
};

class VirtualCamera : public Component {
    KELMO_OBJECT(VirtualCamera, Component, "platform.VirtualCamera")
public:
    VirtualCamera() = default;

    int priority() const { return priority_; }
    void SetPriority(int priority) { priority_ = priority; }

    /// The followed transform (empty: the camera stays where its transform puts it).
    Ref<Transform> followTarget() const { return follow_; }
    void SetFollowTarget(Ref<Transform> target) { follow_ = target; }
    /// Added to the followed target's position.
    Vector3 followOffset() const { return followOffset_; }
    void SetFollowOffset(Vector3 offset) { followOffset_ = offset; }
    /// The time constant in seconds with which the camera closes on its followed point;
    /// 0 (or less) follows exactly.
    float damping() const { return damping_; }
    void SetDamping(float seconds) { damping_ = seconds; }

    /// The transform looked at (empty: the camera keeps its own rotation).
    Ref<Transform> lookAtTarget() const { return lookAt_; }
    void SetLookAtTarget(Ref<Transform> target) { lookAt_ = target; }

    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }

    /// Live: enabled on an active object.
    bool isLive() const { return isActiveAndEnabled(); }
    /// The pose of the last rig step (noise included).
    CameraPose pose() const { return pose_; }

    static void Reflect(TypeBuilder<VirtualCamera>& t) {
        t.Field("priority", &VirtualCamera::priority_, kSerialized);
        t.Field("followOffset", &VirtualCamera::followOffset_, kSerialized);
        t.Field("damping", &VirtualCamera::damping_, kSerialized);
        t.Field("fieldOfView", &VirtualCamera::fieldOfView_, kSerialized);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CameraRig;
    /// Moves the camera's transform after its target and computes its pose.
    void UpdatePose(float unscaledDelta);

    int priority_ = 10;
    Ref<Transform> follow_;
    Vector3 followOffset_;
    float damping_ = 0.0f;
    Ref<Transform> lookAt_;
    float fieldOfView_ = 60.0f;
    CameraPose pose_;
    std::uint64_t enableOrder_ = 0;
    bool snapFollow_ = true;
};

/// Shakes a virtual camera on the same object: a smooth, seeded offset per axis of position
/// (world units) and rotation (degrees), scaled by `amplitudeGain`, with time running at
/// `frequencyGain`. At amplitude gain 0 it adds exactly nothing.
class CameraNoise : public Component {
    KELMO_OBJECT(CameraNoise, Component, "platform.CameraNoise")
public:
    CameraNoise() = default;

    float amplitudeGain() const { return amplitudeGain_; }
    void SetAmplitudeGain(float gain) { amplitudeGain_ = gain; }
    float frequencyGain() const { return frequencyGain_; }
    void SetFrequencyGain(float gain) { frequencyGain_ = gain; }

    /// The profile: per-axis amplitudes and frequencies (cycles a second).
    Vector3 positionAmplitude() const { return positionAmplitude_; }
    void SetPositionAmplitude(Vector3 amplitude) { positionAmplitude_ = amplitude; }
    Vector3 rotationAmplitude() const { return rotationAmplitude_; }
    void SetRotationAmplitude(Vector3 degrees) { rotationAmplitude_ = degrees; }
    Vector3 frequency() const { return frequency_; }
    void SetFrequency(Vector3 cyclesPerSecond) { frequency_ = cyclesPerSecond; }
    /// Reseeds the phases (the same seed gives the same shake).
    void SetSeed(std::uint32_t seed);

    static void Reflect(TypeBuilder<CameraNoise>& t) {
        t.Field("amplitudeGain", &CameraNoise::amplitudeGain_, kSerialized);
        t.Field("frequencyGain", &CameraNoise::frequencyGain_, kSerialized);
        t.Field("positionAmplitude", &CameraNoise::positionAmplitude_, kSerialized);
        t.Field("rotationAmplitude", &CameraNoise::rotationAmplitude_, kSerialized);
        t.Field("frequency", &CameraNoise::frequency_, kSerialized);
    }

private:
    friend class VirtualCamera;
    void Advance(float unscaledDelta);
    void Apply(CameraPose& pose) const;

    float amplitudeGain_ = 1.0f;
    float frequencyGain_ = 1.0f;
    Vector3 positionAmplitude_{0.1f, 0.1f, 0.0f};
    Vector3 rotationAmplitude_{0.5f, 0.5f, 0.2f};
    Vector3 frequency_{1.0f, 1.3f, 0.7f};
    double time_ = 0.0;
    float phases_[12] = {0.0f, 1.7f, 3.1f, 4.6f, 0.9f, 2.3f, 5.2f, 3.9f, 1.1f, 2.8f, 4.1f, 5.7f};
};

/// Drives the `Camera` on its object from the virtual cameras. With no live virtual camera
/// the camera stays where it is.
class CameraDirector : public Component {
    KELMO_OBJECT(CameraDirector, Component, "platform.CameraDirector")
public:
    CameraDirector() = default;

    /// The live virtual camera of highest priority (ties: the latest enabled); empty when none.
    Ref<VirtualCamera> activeCamera() const;
    /// Seconds a switch blends over; 0 or less (or not a number) cuts.
    float blendTime() const { return blendTime_; }
    void SetBlendTime(float seconds) { blendTime_ = seconds; }
    bool isBlending() const { return blending_; }

    static void Reflect(TypeBuilder<CameraDirector>& t) {
        t.Field("blendTime", &CameraDirector::blendTime_, kSerialized);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CameraRig;
    void Drive(float unscaledDelta);

    float blendTime_ = 2.0f;
    Ref<VirtualCamera> current_;
    bool blending_ = false;
    float blendElapsed_ = 0.0f;
    CameraPose blendFrom_;
};

/// The camera rig service: knows the enabled virtual cameras and runs the rig phase.
class CameraRig {
public:
    CameraRig() = default;
    CameraRig(const CameraRig&) = delete;
    CameraRig& operator=(const CameraRig&) = delete;

    /// The installed service, or null (no engine runs).
    static CameraRig* TryCurrent() noexcept;
    static void Install(CameraRig* rig) noexcept;

    /// The rig phase: virtual cameras first, then every live director.
    void Step(float unscaledDelta);

    /// The live virtual camera of highest priority (ties: the latest enabled).
    VirtualCamera* Best() const;

private:
    friend class VirtualCamera;
    friend class CameraDirector;
    std::vector<Ref<VirtualCamera>> cameras_;
    std::vector<Ref<CameraDirector>> directors_;
    std::uint64_t nextEnableOrder_ = 1;
};

}  // namespace platform
