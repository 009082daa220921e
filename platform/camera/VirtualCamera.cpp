/*
 * Each rig step turns the targets, damping and noise of the live virtual cameras into poses, then
 * lets the directors move their own objects to the winning pose. Components join the installed rig
 * when enabled and leave it when disabled, so the rig has to be installed before they are enabled.
 * Step updates the poses before it runs a director, because Drive reads the pose that UpdatePose
 * stored. The winner is worked out again on each request, so a changed priority counts from the
 * next step.
 */
#include "platform/camera/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Random.h"
#include "platform/scene/SceneObject.h"

namespace platform {

namespace {

CameraRig* g_installed = nullptr;

// Drops empty refs along with the item and keeps the order of the rest.
template <class T>
void Remove(std::vector<Ref<T>>& list, const T* item) {
    list.erase(
        std::remove_if(list.begin(), list.end(), [&](const Ref<T>& r) { return !r || r.Get() == item; }),
        list.end());
}

}  // namespace

CameraRig* CameraRig::TryCurrent() noexcept {
    return g_installed;
}

// Stores only the pointer, so the rig must outlive its installation; null takes it out. Components
// that are already enabled are not gathered and join only when enabled again.
void CameraRig::Install(CameraRig* rig) noexcept {
    g_installed = rig;
}

VirtualCamera* CameraRig::Best() const {
    VirtualCamera* best = nullptr;
    for (const Ref<VirtualCamera>& ref : cameras_) {
        VirtualCamera* camera = ref.Get();
        if (!camera || !camera->isLive())
            continue;
        // With priorities 10, 10 and 5 enabled in that order, the second wins: it ties with the
        // first but has the higher enable order, and the third loses on priority.
        if (!best || camera->priority_ > best->priority_ ||
            (camera->priority_ == best->priority_ && camera->enableOrder_ > best->enableOrder_))
            best = camera;
    }
    return best;
}

void CameraRig::Step(float unscaledDelta) {
    // Cameras that are not the current choice are updated too, so a switch finds them already at
    // their followed point.
    for (std::size_t i = 0; i < cameras_.size(); ++i) {
        if (VirtualCamera* camera = cameras_[i].Get(); camera && camera->isLive())
            camera->UpdatePose(unscaledDelta);
    }
    for (std::size_t i = 0; i < directors_.size(); ++i) {
        if (CameraDirector* director = directors_[i].Get(); director && director->isActiveAndEnabled())
            director->Drive(unscaledDelta);
    }
}

// ---- VirtualCamera ----

void VirtualCamera::OnEnable() {
    // A camera enabled again jumps to its target instead of gliding in from where it was left.
    snapFollow_ = true;
    if (CameraRig* rig = CameraRig::TryCurrent()) {
        enableOrder_ = rig->nextEnableOrder_++;
        // Removing first keeps the camera from being listed twice.
        Remove(rig->cameras_, this);
        rig->cameras_.push_back(Ref<VirtualCamera>(this));
    }
}

void VirtualCamera::OnDisable() {
    if (CameraRig* rig = CameraRig::TryCurrent())
        Remove(rig->cameras_, this);
}

void VirtualCamera::UpdatePose(float unscaledDelta) {
    Transform& own = transform();
    if (Transform* target = follow_.Get()) {
        const Vector3 desired = target->position() + followOffset_;
        // The negated test also sends a damping that is not a number to the exact follow.
        if (snapFollow_ || !(damping_ > 0.0f)) {
            own.SetPosition(desired);
        } else {
            // Closes the gap exponentially: after `damping` seconds about 63% of it is gone,
            // whatever the frame rate.
            const float keep = std::exp(-std::max(unscaledDelta, 0.0f) / damping_);
            // With a gap of 10 units, damping 0.5 and a step of 0.1 s, keep is about 0.82, so 8.2
            // units remain. A step of 0 moves nothing.
            own.SetPosition(desired + (own.position() - desired) * keep);
        }
    }
    // Cleared even without a target, so one assigned after the first step is approached with
    // damping.
    snapFollow_ = false;
    // Look-at and noise change only the pose, not the transform, so a shake never feeds into the
    // next step's follow.
    pose_.position = own.position();
    pose_.rotation = own.rotation();
    if (Transform* target = lookAt_.Get()) {
        const Vector3 along = target->position() - pose_.position;
        // Closer than about a millionth of a unit there is no usable direction, and the camera's
        // own rotation stays.
        if (along.magnitudeSquared() > 1e-12f)
            pose_.rotation = Quaternion::LookAlong(along);
    }
    pose_.fieldOfView = fieldOfView_;
    // Noise comes last, so the look-at cannot cancel it. While disabled its time stands still.
    if (Ref<CameraNoise> noise = sceneObject().FindComponent<CameraNoise>(); noise && noise->enabled()) {
        noise->Advance(unscaledDelta);
        noise->Apply(pose_);
    }
}

// ---- CameraNoise ----

void CameraNoise::SetSeed(std::uint32_t seed) {
    // All twelve phases are drawn in order from a fresh generator; time_ is left as it is.
    RandomGenerator random(seed);
    for (float& phase : phases_)
        phase = random.Range(0.0f, 6.2831853f);
}

void CameraNoise::Advance(float unscaledDelta) {
    // Time runs at the frequency gain, so changing the gain never jumps the shake.
    time_ += static_cast<double>(std::max(unscaledDelta, 0.0f)) * frequencyGain_;
}

void CameraNoise::Apply(CameraPose& pose) const {
    constexpr double kTwoPi = 6.283185307179586;
    // Two sines per axis at incommensurate rates give a smooth, non-repeating wobble in [-1, 1].
    auto wave = [&](int axis, float frequency) {
        const double t = time_ * kTwoPi * frequency;
        // The weights add up to 1, which bounds the wave. Each axis has two phases: position uses
        // axes 0 to 2, rotation 3 to 5, so rotation about y is axis 4 and reads phases 8 and 9.
        return static_cast<float>(0.6 * std::sin(t + phases_[2 * axis]) +
                                  0.4 * std::sin(t * 2.137 + phases_[2 * axis + 1]));
    };
    const float f[3] = {frequency_.x, frequency_.y, frequency_.z};
    const float pa[3] = {positionAmplitude_.x, positionAmplitude_.y, positionAmplitude_.z};
    const float ra[3] = {rotationAmplitude_.x, rotationAmplitude_.y, rotationAmplitude_.z};
    if (amplitudeGain_ == 0.0f)
        return;
    Vector3 offset;
    Vector3 angles;
    float* o[3] = {&offset.x, &offset.y, &offset.z};
    float* a[3] = {&angles.x, &angles.y, &angles.z};
    for (int axis = 0; axis < 3; ++axis) {
        *o[axis] = pa[axis] * amplitudeGain_ * wave(axis, f[axis]);
        *a[axis] = ra[axis] * amplitudeGain_ * wave(axis + 3, f[axis]);
    }
    // The offset is in the camera's own frame: a shake sideways stays sideways.
    pose.position = pose.position + pose.rotation * offset;
    // Must follow the offset, which uses the unshaken rotation. Multiplying on the right turns
    // about the camera's own axes.
    pose.rotation = pose.rotation * Quaternion::Euler(angles);
}

// ---- CameraDirector ----

void CameraDirector::OnEnable() {
    if (CameraRig* rig = CameraRig::TryCurrent()) {
        Remove(rig->directors_, this);
        rig->directors_.push_back(Ref<CameraDirector>(this));
    }
}

void CameraDirector::OnDisable() {
    if (CameraRig* rig = CameraRig::TryCurrent())
        Remove(rig->directors_, this);
}

// Asks the rig afresh, so between steps it can differ from the camera last driven.
Ref<VirtualCamera> CameraDirector::activeCamera() const {
    CameraRig* rig = CameraRig::TryCurrent();
    return rig ? Ref<VirtualCamera>(rig->Best()) : Ref<VirtualCamera>();
}

void CameraDirector::Drive(float unscaledDelta) {
    CameraRig* rig = CameraRig::TryCurrent();
    VirtualCamera* best = rig ? rig->Best() : nullptr;
    // current_ is kept here, so the same camera coming back starts no new blend.
    if (!best)
        return;
    Transform& own = transform();
    Ref<Camera> camera = sceneObject().FindComponent<Camera>();
    if (current_.Get() != best) {
        const bool first = !current_.IsSet();
        current_ = Ref<VirtualCamera>(best);
        // A switch blends from wherever the camera is now, mid-blend included; the first
        // choice and a blend time of 0, below 0 or not a number cut.
        if (!first && blendTime_ > 0.0f) {
            blending_ = true;
            blendElapsed_ = 0.0f;
            blendFrom_.position = own.position();
            blendFrom_.rotation = own.rotation();
            blendFrom_.fieldOfView = camera ? camera->fieldOfView() : best->fieldOfView();
        } else {
            blending_ = false;
        }
    } else if (blending_) {
        blendElapsed_ += std::max(unscaledDelta, 0.0f);
    }
    // Read anew each step, so a blend heads for where the chosen camera is now.
    CameraPose target = best->pose();
    if (blending_) {
        // Also ends the blend when the blend time is set to 0 or less midway, which keeps the
        // division below from meeting a zero.
        if (blendElapsed_ >= blendTime_) {
            blending_ = false;
        } else {
            const float s = blendElapsed_ / blendTime_;
            // At 0.5 s of a 2 s blend, s is 0.25 and eased about 0.156, so a field of view going
            // from 60 to 40 stands near 56.9.
            const float eased = s * s * (3.0f - 2.0f * s);
            target.position = Vector3::LerpUnclamped(blendFrom_.position, target.position, eased);
            target.rotation = Quaternion::SlerpUnclamped(blendFrom_.rotation, target.rotation, eased);
            target.fieldOfView =
                blendFrom_.fieldOfView + (target.fieldOfView - blendFrom_.fieldOfView) * eased;
        }
    }
    own.SetPositionAndRotation(target.position, target.rotation);
    if (camera)
        camera->SetFieldOfView(target.fieldOfView);
}

}  // namespace platform

// Scenes name the rig's components.
KELMO_REGISTER_TYPE(platform::VirtualCamera)
KELMO_REGISTER_TYPE(platform::CameraNoise)
KELMO_REGISTER_TYPE(platform::CameraDirector)
