/*
 * Carries one sound request from loading through playback to completion. `LoadAudio` stores the
 * request and starts it at once when there is no delay; otherwise `UpdateElement` starts it later,
 * and then watches for the source to fall silent. `_startTime` and `_startedPlaying` together tell
 * whether the player is waiting, started, or stopped before it began. A source must be assigned
 * and a group loaded before anything plays, because `StartPlaying` dereferences both.
 */
#include "ui/sound/SoundFacadePooledElement.h"

#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"

KELMO_REGISTER_TYPE(SoundFacadePooledElement)

platform::Ref<platform::SoundSource> SoundFacadePooledElement::LoadAudio(
    std::shared_ptr<const SoundFacadeSoundEffectInfo> src, float delay, DCompleted onCompleted,
    DCompletedBespoke onCompletedBespoke, std::optional<std::string> tagName,
    std::shared_ptr<SoundSpawnBehaviourBase> soundSpawnBehaviour, platform::Vector3 position,
    const platform::Ref<platform::Transform>& tf, bool isModified, bool isLoop) {
    // Read here because the behaviour is moved into the member further down. A modified player
    // without a behaviour is not restarted.
    const bool restart = !isModified || (soundSpawnBehaviour && soundSpawnBehaviour->_pRetrigger());
    platform::SoundSource& source = *_audioSource;
    // A new clip stops a sounding source in this engine, so a player that goes on keeps its own.
    if (restart)
        source.SetClip(src->GetClip());
    source.SetOutput(src->mixer);
    source.SetLoop(isLoop);

    _spawnBehaviour = std::move(soundSpawnBehaviour);
    _tag = std::move(tagName);
    _onCompletedBespoke = std::move(onCompletedBespoke);
    _onCompleted = std::move(onCompleted);
    // Moved last, since the clip and the mixer are read through `src` above.
    _soundEffectInfo = std::move(src);

    transform().SetPosition(position);
    _trackableTransform = tf;
    // A transform overrides `position`; without one the player stays where it was put.
    if (tf)
        transform().SetPosition(tf->position());

    // A player that goes on keeps its old start time, so a new `delay` has no effect on it.
    if (restart) {
        _startedPlaying = false;
        _startTime = platform::Time::unscaledTime() + delay;
    }
    if (delay == 0.0f) {
        if (restart) {
            StartPlaying(true);
        } else if (_spawnBehaviour) {
            _spawnBehaviour->OnSoundContinue(source);
        }
    } else if (!restart && _spawnBehaviour) {
        _spawnBehaviour->OnSoundContinue(source);
    }
    return _audioSource;
}

// Copies the group's settings anew at each start, which discards what a behaviour changed: a
// volume raised from 0.5 to 0.7 is 0.5 again after a restart.
void SoundFacadePooledElement::StartPlaying(bool resetPosition) {
    platform::SoundSource& source = *_audioSource;
    const SoundFacadeSoundEffectInfo& info = *_soundEffectInfo;
    _startedPlaying = true;
    source.SetVolume(info.volume);
    source.SetStereoPan(info.pan);
    source.SetSpatialBlend(info.space);
    source.SetDopplerLevel(info.dopplerLevel);
    source.SetSpread(info.spread);
    source.SetReverbZoneMix(info.reverbZoneMix);
    source.SetRolloffMode(info.rolloffMode);
    source.SetMinDistance(info.minDistance);
    source.SetMaxDistance(info.maxDistance);
    source.SetPitch(info.pitch);
    if (resetPosition)
        source.SetPlayPosition(0.0f);
    else if (source.isPlaying())
        source.Stop();  // a retriggered player that sounded through its delay starts over
    source.Play();
    if (_spawnBehaviour)
        _spawnBehaviour->OnSoundPlay(source);
}

void SoundFacadePooledElement::UpdateElement() {
    if (platform::Time::unscaledTime() < _startTime)
        return;
    // A negative start time marks a player stopped while waiting; it skips the start and falls
    // through to completion.
    if (_startTime >= 0.0f && !_startedPlaying) {
        StartPlaying(false);
        return;
    }
    if (_audioSource && _audioSource->isPlaying())
        return;
    // Back to the pool first, so that the caller's callback finds this player free.
    DCompletedBespoke bespoke = std::move(_onCompletedBespoke);
    _onCompletedBespoke = {};
    // This copy keeps the group alive for the callback even if `_onCompleted` leads to the player
    // being loaded again.
    std::shared_ptr<const SoundFacadeSoundEffectInfo> info = _soundEffectInfo;
    if (_onCompleted.IsCallable())
        _onCompleted(platform::Ref<SoundFacadePooledElement>(this));
    if (bespoke.IsCallable() && info)
        bespoke(*info);
}

void SoundFacadePooledElement::LateUpdateElement() {
    if (_trackableTransform)
        transform().SetPosition(_trackableTransform->position());
}

void SoundFacadePooledElement::Stop() {
    if (_audioSource)
        _audioSource->Stop();
    // With a delay of 2 seconds and a stop after 1, the -1 ends the wait, so the next step
    // completes the player without it having sounded.
    if (!_startedPlaying)
        _startTime = -1.0f;
}

void SoundFacadePooledElement::OnHijack() {
    if (_audioSource)
        _audioSource->Stop();
    _onCompletedBespoke = {};
    _startedPlaying = false;
}
