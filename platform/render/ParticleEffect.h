#pragma once
// ParticleEffect: a visual effect (splash, impact, sparkle) that plays for a while at its
// object. Headless it draws nothing; it keeps whether it plays, for how long, and how often it
// was started.
//
// - `Play` starts this effect and every enabled effect below it (on active objects), from the
//   beginning, also when one already plays. `Play` on a disabled effect, or on one whose object
//   is inactive in the hierarchy, does nothing.
// - `Stop` ends this effect and every effect below it at once.
// - A non-looping effect stops by itself `duration` seconds of scaled game time after it was
//   started (read on the frame's clock, so pausing the game time pauses it); a looping one
//   plays until stopped. A duration of 0 or less (or not a number) stops it at once.
// - With `playOnActivation` it starts whenever it becomes active and enabled: a pooled effect
//   plays each time its pool hands it out. Deactivation, disabling and destruction stop it.

#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"

namespace platform {

class ParticleEffect : public Component {
    KELMO_OBJECT(ParticleEffect, Component, "platform.ParticleEffect")
public:
    ParticleEffect() = default;

    /// Seconds one play lasts when not looping (default 1).
    float duration() const { return duration_; }
    void SetDuration(float seconds) { duration_ = seconds; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    /// Off unless set.
    bool playOnActivation() const { return playOnActivation_; }
    void SetPlayOnActivation(bool play) { playOnActivation_ = play; }

    void Play();
    void Stop();
    /// True from a start until it is stopped or its duration has run out.
    bool isPlaying() const;
    /// How often this effect started.
    int playCount() const { return playCount_; }

    static void Reflect(TypeBuilder<ParticleEffect>& t) {
        t.Field("duration", &ParticleEffect::duration_, kSerialized);
        t.Field("loop", &ParticleEffect::loop_, kSerialized);
        t.Field("playOnActivation", &ParticleEffect::playOnActivation_, kSerialized);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Plays or stops every effect of the active subtree, this object's first.
    void ForEachBelow(bool play);
    void Begin();

    float duration_ = 1.0f;
    bool loop_ = false;
    bool playOnActivation_ = false;
    bool playing_ = false;
    double startedAt_ = 0.0;
    int playCount_ = 0;
};

}  // namespace platform
