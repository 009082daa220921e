#include "platform/render/ParticleEffect.h"

#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"

namespace platform {

namespace {

/// The frame's scaled time, also when read inside a physics step (whose clock lags the frame's).
double FrameTime() {
    return Time::State().time;
}

}  // namespace

void ParticleEffect::Begin() {
    if (!isActiveAndEnabled())
        return;
    playing_ = true;
    startedAt_ = FrameTime();
    ++playCount_;
}

void ParticleEffect::ForEachBelow(bool play) {
    sceneObject().VisitSubtree(false, [&](const SceneObject& object) {
        for (std::size_t i = 0; i < object.componentCount(); ++i) {
            auto* effect = dynamic_cast<ParticleEffect*>(&object.GetComponentAt(i));
            if (!effect || !effect->IsAlive())
                continue;
            if (play)
                effect->Begin();
            else
                effect->playing_ = false;
        }
        return true;
    });
}

void ParticleEffect::Play() {
    if (isAttached() && isActiveAndEnabled())
        ForEachBelow(true);
}

void ParticleEffect::Stop() {
    playing_ = false;
    if (isAttached())
        ForEachBelow(false);
}

bool ParticleEffect::isPlaying() const {
    if (!playing_)
        return false;
    if (loop_)
        return true;
    // A tolerance far below a frame, so a run of frame steps that adds up to the duration ends it.
    return FrameTime() - startedAt_ < static_cast<double>(duration_) - 1e-9;
}

void ParticleEffect::OnEnable() {
    if (playOnActivation_)
        Begin();
}

void ParticleEffect::OnDisable() {
    playing_ = false;
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::ParticleEffect)
