#pragma once
// SoundSource: plays a sound clip from its object, out through a mixer group. Headless, nothing
// is heard: the source keeps the playback state (playing, paused, the play position) and an
// audible level that tests read.
//
// Playback:
// - `Play` starts the clip from the current play position (0 after `Stop` or once the clip has
//   ended); on a paused source it resumes; on a playing source it does nothing. Without a
//   clip, or while the source is disabled or its object inactive, it logs a warning and
//   nothing plays.
// - Once per frame, after OnLateFrame and the camera rig, every playing source advances by the
//   frame's unscaled time × pitch. A source that reaches its clip's end stops in that frame
//   (position back to 0) unless it loops, in which case the position wraps.
// - `Stop` ends playback and returns the position to 0; `Pause` holds it, `Resume` goes on.
// - Disabling the source or deactivating its object stops it. Giving a source another clip
//   stops it too (the new clip starts at 0); setting the clip it has changes nothing.
//
// Settings clamp to their ranges: volume, spatial blend [0, 1]; stereo pan [-1, 1]; spread
// [0, 360] degrees; pitch, doppler level, reverb zone mix, the distances: not below 0; priority
// [0, 256] (0 is the most important). Content sets the fields as they are written.

#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/sound/Mixer.h"
#include "platform/sound/SoundClip.h"

namespace platform {

/// How a 3D sound fades with distance between its minimum and maximum distance.
enum class SoundRolloff { Logarithmic, Linear, Custom };

class SoundSource : public Component {
    KELMO_OBJECT(SoundSource, Component, "platform.SoundSource")
public:
    SoundSource() = default;

    Ref<SoundClip> clip() const { return clip_; }
    /// Another clip stops the source and puts the position at 0.
    void SetClip(const Ref<SoundClip>& clip);
    /// The mixer group the source outputs to; empty: straight out.
    Ref<MixerGroup> output() const { return output_; }
    void SetOutput(const Ref<MixerGroup>& group) { output_ = group; }

    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float volume() const { return volume_; }
    void SetVolume(float volume);
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    float stereoPan() const { return stereoPan_; }
    void SetStereoPan(float pan);
    /// 0: heard the same everywhere (2D); 1: placed in the world (3D).
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);
    float dopplerLevel() const { return dopplerLevel_; }
    void SetDopplerLevel(float level);
    /// Degrees.
    float spread() const { return spread_; }
    void SetSpread(float degrees);
    float reverbZoneMix() const { return reverbZoneMix_; }
    void SetReverbZoneMix(float mix);
    SoundRolloff rolloffMode() const { return rolloffMode_; }
    void SetRolloffMode(SoundRolloff mode) { rolloffMode_ = mode; }
    float minDistance() const { return minDistance_; }
    void SetMinDistance(float distance);
    float maxDistance() const { return maxDistance_; }
    void SetMaxDistance(float distance);
    int priority() const { return priority_; }
    void SetPriority(int priority);
    /// A muted source plays on, unheard.
    bool mute() const { return mute_; }
    void SetMute(bool mute) { mute_ = mute; }

    void Play();
    void Stop();
    /// Holds a playing source at its position; nothing otherwise.
    void Pause();
    /// Goes on from where `Pause` held it; nothing otherwise.
    void Resume();
    /// True while the clip plays (not while paused).
    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }

    /// Seconds into the clip.
    float playPosition() const { return static_cast<float>(position_); }
    /// Moves within the clip, kept within [0, the clip's length]; a value that is not a number
    /// changes nothing.
    void SetPlayPosition(float seconds);

    /// What reaches the ear, before distance: volume × the output group chain's gain while
    /// playing and not muted; 0 otherwise.
    float audibleLevel() const;

    /// Advances a playing source by `seconds` of playback (the engine's audio step).
    void Advance(double seconds);

    static void Reflect(TypeBuilder<SoundSource>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Playing, Paused };

    Ref<SoundClip> clip_;
    Ref<MixerGroup> output_;
    bool loop_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float stereoPan_ = 0.0f;
    float spatialBlend_ = 0.0f;
    float dopplerLevel_ = 1.0f;
    float spread_ = 0.0f;
    float reverbZoneMix_ = 1.0f;
    SoundRolloff rolloffMode_ = SoundRolloff::Logarithmic;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    int priority_ = 128;
    bool mute_ = false;

    State state_ = State::Stopped;
    // Double, so that many small frame steps land on a clip's end where they should.
    double position_ = 0.0;
};

}  // namespace platform

KELMO_ENUM(platform::SoundRolloff, "platform.SoundRolloff",
           {{platform::SoundRolloff::Logarithmic, "Logarithmic"},
            {platform::SoundRolloff::Linear, "Linear"},
            {platform::SoundRolloff::Custom, "Custom"}})
