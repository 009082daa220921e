#pragma once
// SoundFacadePooledElement: one reusable sound-effect player of a SoundFacadePool, a component
// on its own scene object beside the sound source it plays through. A request loads it with a
// group, a delay, a placement and two callbacks; the pool steps it each frame until its source
// has stopped, then it completes: it goes back to its pool (`_onCompleted`) and only after that
// the caller's callback (`_onCompletedBespoke`, taken off the player first) runs, so a callback
// may replay its group at once.

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Delegate.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "platform/sound/SoundSource.h"
#include "ui/sound/SoundFacadeSoundEffectInfo.h"
#include "ui/sound/SoundSpawnBehaviourBase.h"

class SoundFacadePooledElement : public platform::Component {
    KELMO_OBJECT(SoundFacadePooledElement, platform::Component, "SoundFacadePooledElement")
public:
    using DCompleted = platform::Delegate<void(const platform::Ref<SoundFacadePooledElement>&)>;
    /// The caller's completion callback; it receives the group that was played.
    using DCompletedBespoke = platform::Delegate<void(const SoundFacadeSoundEffectInfo&)>;

    SoundFacadePooledElement() = default;

    const platform::Ref<platform::SoundSource>& _pAudioSource() const { return _audioSource; }
    void _pAudioSource(const platform::Ref<platform::SoundSource>& source) { _audioSource = source; }
    const std::optional<std::string>& _pTag() const { return _tag; }
    void _pTag(std::optional<std::string> tag) { _tag = std::move(tag); }
    /// The group's pool priority (0 without a group).
    int _pPriority() const { return _soundEffectInfo ? _soundEffectInfo->poolPriority : 0; }
    const std::shared_ptr<const SoundFacadeSoundEffectInfo>& _pSoundEffectInfo() const {
        return _soundEffectInfo;
    }
    const platform::Ref<platform::Transform>& _pTrackableTransform() const { return _trackableTransform; }

    /// Loads the player for a request and returns its source. A player that is not modified,
    /// or whose behaviour retriggers, (re)starts after `delay` unscaled seconds (at once for 0);
    /// a modified player without retrigger keeps its clip and sounding state and gets the
    /// behaviour's `OnSoundContinue`.
    platform::Ref<platform::SoundSource> LoadAudio(
        std::shared_ptr<const SoundFacadeSoundEffectInfo> src, float delay, DCompleted onCompleted,
        DCompletedBespoke onCompletedBespoke, std::optional<std::string> tagName,
        std::shared_ptr<SoundSpawnBehaviourBase> soundSpawnBehaviour, platform::Vector3 position,
        const platform::Ref<platform::Transform>& tf, bool isModified, bool isLoop);
    /// The per-frame step: starts a player whose delay has passed; completes one whose source
    /// has stopped.
    void UpdateElement();
    /// Follows the tracked transform (position only).
    void LateUpdateElement();
    /// Stops the source; the next step completes the player (its callback still runs).
    void Stop();
    /// Takes the player over for another request: stops it and drops the previous caller's
    /// completion callback, which never runs.
    void OnHijack();

private:
    void StartPlaying(bool resetPosition);

    platform::Ref<platform::SoundSource> _audioSource;
    std::shared_ptr<const SoundFacadeSoundEffectInfo> _soundEffectInfo;
    DCompleted _onCompleted;
    DCompletedBespoke _onCompletedBespoke;
    std::optional<std::string> _tag;
    float _startTime = 0.0f;
    bool _startedPlaying = false;
    platform::Ref<platform::Transform> _trackableTransform;
    std::shared_ptr<SoundSpawnBehaviourBase> _spawnBehaviour;
};
