/*
 * Plays a clip as a clock: Advance moves a position in seconds by elapsed time and pitch, and no
 * sample is touched. Play, Pause, Resume and Stop switch the state, and time counts only while
 * Playing. Setters limit values on the way in, whereas Reflect names the fields directly. Enabling
 * enters the source with the SoundSystem; disabling stops it and takes it out.
 */
#include "platform/sound/SoundSource.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/sound/SoundSystem.h"

namespace platform {

namespace {
// Float dust from summing many frame steps must not make a clip play one frame past its end.
constexpr double kEndTolerance = 1e-6;

float AtLeastZero(float value) {
    return value > 0.0f ? value : 0.0f;  // a value that is not a number counts as 0 too
}

float Within(float value, float min, float max) {
    // Clamp would hand a NaN straight back, since every comparison with it is false.
    if (std::isnan(value))
        return min;
    return std::clamp(value, min, max);
}
}  // namespace

void SoundSource::Reflect(TypeBuilder<SoundSource>& t) {
    t.Field("clip", &SoundSource::clip_, kSerialized);
    t.Field("output", &SoundSource::output_, kSerialized);
    t.Field("loop", &SoundSource::loop_, kSerialized);
    t.Field("volume", &SoundSource::volume_, kSerialized);
    t.Field("pitch", &SoundSource::pitch_, kSerialized);
    t.Field("stereoPan", &SoundSource::stereoPan_, kSerialized);
    t.Field("spatialBlend", &SoundSource::spatialBlend_, kSerialized);
    t.Field("dopplerLevel", &SoundSource::dopplerLevel_, kSerialized);
    t.Field("spread", &SoundSource::spread_, kSerialized);
    t.Field("reverbZoneMix", &SoundSource::reverbZoneMix_, kSerialized);
    t.Field("rolloffMode", &SoundSource::rolloffMode_, kSerialized);
    t.Field("minDistance", &SoundSource::minDistance_, kSerialized);
    t.Field("maxDistance", &SoundSource::maxDistance_, kSerialized);
    t.Field("priority", &SoundSource::priority_, kSerialized);
    t.Field("mute", &SoundSource::mute_, kSerialized);
}

void SoundSource::SetClip(const Ref<SoundClip>& clip) {
    if (clip == clip_)
        return;
    // The position belongs to the old clip, so it is reset before the change; setting the same
    // clip again leaves playback running.
    Stop();
    clip_ = clip;
}

void SoundSource::SetVolume(float volume) {
    volume_ = Within(volume, 0.0f, 1.0f);
}
void SoundSource::SetPitch(float pitch) {
    pitch_ = AtLeastZero(pitch);
}
void SoundSource::SetStereoPan(float pan) {
    // Within would send a NaN to its minimum, here fully to one side, so it is put in the centre
    // instead.
    stereoPan_ = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
}
void SoundSource::SetSpatialBlend(float blend) {
    spatialBlend_ = Within(blend, 0.0f, 1.0f);
}
void SoundSource::SetDopplerLevel(float level) {
    dopplerLevel_ = AtLeastZero(level);
}
void SoundSource::SetSpread(float degrees) {
    spread_ = Within(degrees, 0.0f, 360.0f);
}
void SoundSource::SetReverbZoneMix(float mix) {
    reverbZoneMix_ = AtLeastZero(mix);
}
void SoundSource::SetMinDistance(float distance) {
    minDistance_ = AtLeastZero(distance);
}
void SoundSource::SetMaxDistance(float distance) {
    maxDistance_ = AtLeastZero(distance);
}
void SoundSource::SetPriority(int priority) {
    priority_ = std::clamp(priority, 0, 256);
}

// Does not touch the position: a paused source goes on from where it was, and one already playing
// is not restarted.
void SoundSource::Play() {
    if (state_ == State::Playing)
        return;
    if (!clip_) {
        Log::Warning("Sound source " + name() + " has no clip to play", this);
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("Sound source " + name() + " cannot play while it is disabled or its object is inactive",
                     this);
        return;
    }
    state_ = State::Playing;
}

void SoundSource::Stop() {
    state_ = State::Stopped;
    position_ = 0.0;
}

void SoundSource::Pause() {
    if (state_ == State::Playing)
        state_ = State::Paused;
}

// Unlike Play, this does not start a stopped source.
void SoundSource::Resume() {
    if (state_ == State::Paused)
        state_ = State::Playing;
}

void SoundSource::SetPlayPosition(float seconds) {
    if (std::isnan(seconds))
        return;
    const double length = clip_ ? clip_->length() : 0.0;
    // Without a clip the range is just 0. Seeking to 5 in a clip of 1.25 seconds gives 1.25, and a
    // playing source that does not loop then stops at the next Advance.
    position_ = std::clamp(static_cast<double>(seconds), 0.0, length);
}

float SoundSource::audibleLevel() const {
    if (state_ != State::Playing || mute_)
        return 0.0f;
    const MixerGroup* group = output_.Get();
    return volume_ * (group ? group->gain() : 1.0f);
}

void SoundSource::Advance(double seconds) {
    if (state_ != State::Playing)
        return;
    const SoundClip* clip = clip_.Get();
    if (!clip) {  // the clip's asset is gone
        Stop();
        return;
    }
    // A step of 0.02 seconds at pitch 1.5 adds 0.03; pitch 0 adds nothing.
    position_ += seconds * static_cast<double>(AtLeastZero(pitch_));
    const double length = clip->length();
    if (position_ + kEndTolerance < length)
        return;
    if (!loop_) {
        Stop();
        return;
    }
    // The overshoot is kept so that loops stay in time: 1.30 in a clip of 1.25 goes on at 0.05.
    // Length 0 is handled apart because fmod by 0 gives NaN.
    position_ = length > 0.0 ? std::fmod(position_, length) : 0.0;
    // A position a hair below the end passes through fmod unchanged; it counts as the start of the
    // next round.
    if (position_ + kEndTolerance >= length)
        position_ = 0.0;
}

void SoundSource::OnEnable() {
    if (SoundSystem* system = SoundSystem::TryCurrent())
        system->AddSource(*this);
}

void SoundSource::OnDisable() {
    // Runs with or without a sound system, so a source enabled again is silent until Play and then
    // starts from 0.
    Stop();
    if (SoundSystem* system = SoundSystem::TryCurrent())
        system->RemoveSource(*this);
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::SoundSource)
