/*
 * Plays music and sound effects and controls the volume of the mixer channels. Initialise builds
 * two music sources, two effect pools, the listener and the name lookups, and publishes the
 * instance that the static volume methods work through. Music alternates between the two sources
 * while OnFrame moves their mixer levels during a fade. Effects go through PlaySFX, which takes an
 * element from the one-shot or looping pool; its completion callback hands it back. Channel
 * records hold the wanted volume and mutes, and ApplyChannelVolume turns them into mixer decibels.
 */
#include "ui/sound/SoundFacade.h"

#include <algorithm>
#include <cmath>

#include "foundation/easing/Easing.h"
#include "foundation/extensions/GeneralExtensions.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/NumberText.h"
#include "ui/sound/SoundSpawnBehaviourBase.h"

KELMO_REGISTER_TYPE(SoundFacade)

using platform::Log;
using platform::Ref;
using platform::SoundSource;
using platform::Transform;

namespace {

// Loops cast 0 up to this count to a channel, so the enum values must stay contiguous from 0 with
// NUM_CHANNELS last.
constexpr int kChannelCount = static_cast<int>(SoundFacade::eVolumeChannels::NUM_CHANNELS);

// The clamp on t keeps an eased value slightly outside 0 to 1 from pushing a level past its end
// points.
float Lerp(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// The key ends in the channel's number, not its name. Reordering the enum would make saved levels
// load into different channels.
std::string ChannelKey(std::string_view prefix, SoundFacade::eVolumeChannels channel) {
    std::string key(prefix);
    key += platform::ToText(static_cast<int>(channel));
    return key;
}

}  // namespace

// ---- MixerGroupVolume ----------------------------------------------------------------------

SoundFacade::MixerGroupVolume::MixerGroupVolume()
    : _muteRequests(BooleanStateRequests::DSetState(*this, &MixerGroupVolume::SetRequestedMute),
                    BooleanStateRequests::DGetState(*this, &MixerGroupVolume::GetRequestedMute), false) {}

// This only records the request; the mixer hears of it when ApplyChannelVolume runs, as
// RequestMuteChannel makes it do.
void SoundFacade::MixerGroupVolume::RequestMute(bool wantMute, const Requester& requester, int priority) {
    _muteRequests.RequestState(wantMute, requester, priority, true);
}

// ---- SoundFacade ---------------------------------------------------------------------------

SoundFacade::~SoundFacade() = default;

void SoundFacade::Reflect(platform::TypeBuilder<SoundFacade>& t) {
    t.Field("_saveLevels", &SoundFacade::_saveLevels, platform::kSerialized);
    t.Field("_mixerProject", &SoundFacade::_mixerProject, platform::kSerialized);
    t.Field("_mixerGroupMusicTrack1", &SoundFacade::_mixerGroupMusicTrack1, platform::kSerialized);
    t.Field("_mixerGroupMusicTrack2", &SoundFacade::_mixerGroupMusicTrack2, platform::kSerialized);
    t.Field("_oneShotPoolSize", &SoundFacade::_oneShotPoolSize, platform::kSerialized);
    t.Field("_loopingPoolSize", &SoundFacade::_loopingPoolSize, platform::kSerialized);
    t.Field("_music", &SoundFacade::_music, platform::kSerialized);
    t.Field("_soundEffectGroups", &SoundFacade::_soundEffectGroups, platform::kSerialized);
    t.Field("_debugReportPoolStatus", &SoundFacade::_debugReportPoolStatus, platform::kSerialized);
}

void SoundFacade::OnWake() {
    InitialisationObject::OnWake();
    // The records are created on wake, ahead of Initialise, because LoadLevels skips any channel
    // that has none.
    for (int i = 0; i < kChannelCount; ++i)
        _volumes[static_cast<eVolumeChannels>(i)] = std::make_unique<MixerGroupVolume>();
    platform::Scenes::MarkSurvivor(Ref<platform::Object>(this));
    // The routine may run before Initialise has made a listener; CopyListenerPlacement checks for
    // that.
    StartRoutine(ListenerRoutine());
}

void SoundFacade::startInitialising() {
    // The state blocks a nested call while Initialise is still running.
    if (_currentState == InitialisationState::INITIALISING)
        return;
    _currentState = InitialisationState::INITIALISING;
    Initialise();
    _currentState = InitialisationState::FINISHED;
}

void SoundFacade::Initialise() {
    Log::Info("Initialising Sound Facade");
    // This must come before LoadLevels: the static setters it calls reach the facade through
    // _instance, and would do nothing if it were unset.
    _instance = Ref<SoundFacade>(this);
    SoundSpawnBehaviourRegistrar::Register();
    _oneShotPool = std::make_unique<SoundFacadePool>(_oneShotPoolSize, "OneShot");
    _loopingPool = std::make_unique<SoundFacadePool>(_loopingPoolSize, "Looping");

    const Ref<Transform> self(transform());
    // Both tracks are set up alike and differ only in their mixer output. That separate output is
    // what lets a crossfade raise one and lower the other through mixer parameters, leaving the
    // source volumes to the music group.
    auto makeTrack = [&](const char* name, const Ref<platform::MixerGroup>& output) {
        Ref<platform::SceneObject> object = platform::SceneObject::Create(name, self);
        Ref<SoundSource> source = object->AddComponent<SoundSource>();
        source->SetSpatialBlend(0.0f);
        source->SetLoop(true);
        source->SetOutput(output);
        return source;
    };
    _asMusic1 = makeTrack("Music1", _mixerGroupMusicTrack1);
    _asMusic2 = makeTrack("Music2", _mixerGroupMusicTrack2);

    Ref<platform::SceneObject> listenerObject;
    // A child already named Listener is reused, so one placed beforehand keeps its other settings;
    // it gains a listener component if it lacks one.
    if (Transform* child = transform().Find("Listener"))
        listenerObject = Ref<platform::SceneObject>(child->sceneObject());
    else
        listenerObject = platform::SceneObject::Create("Listener", self);
    _listener = Extensions::EnsureComponent<platform::SoundListener>(*listenerObject);

    // A missing mixer group is reported but does not stop the setup; the track exists all the
    // same.
    if (!_mixerGroupMusicTrack1)
        Log::Error("mixerMusicTrack1 has not been set on SoundFacade");
    if (!_mixerGroupMusicTrack2)
        Log::Error("mixerMusicTrack2 has not been set on SoundFacade");

    // The lookups hold shared copies, so a playing element can keep its group alive on its own.
    // When two entries carry the same name, the later one replaces the earlier.
    for (const SoundFacadeMusicInfo& music : _music)
        _musicLookup[music.musicGroupName] = std::make_shared<const SoundFacadeMusicInfo>(music);
    for (const SoundFacadeSoundEffectInfo& group : _soundEffectGroups)
        _sfxLookup[group.soundGroupName] = std::make_shared<const SoundFacadeSoundEffectInfo>(group);

    // Both tracks start at the minimum, which is also the level the first crossfade reads as its
    // starting point.
    SetMixerParameter(MIXER_PARAM_VOL_MUSIC1, VOLUME_DB_MIN);
    SetMixerParameter(MIXER_PARAM_VOL_MUSIC2, VOLUME_DB_MIN);
    if (_saveLevels)
        LoadLevels();
    // Set last, because OnFrame uses the pools without a null check once this is true, and
    // OnDestroy takes it as proof that the levels were loaded.
    _initialised = true;
}

void SoundFacade::OnDestroy() {
    InitialisationObject::OnDestroy();
    // The handler is bound to this object, so a pending game effect reset must not outlive it.
    platform::Scenes::activeSceneChanged().Unsubscribe(
        platform::Bind(*this, &SoundFacade::OnActiveSceneChanged));
    // A facade that never loaded the saved levels would overwrite them with its defaults.
    if (_saveLevels && _initialised)
        SaveLevels();
}

// ---- Channels ------------------------------------------------------------------------------

SoundFacade::MixerGroupVolume* SoundFacade::Channel(eVolumeChannels channel) const {
    auto it = _volumes.find(channel);
    return it == _volumes.end() ? nullptr : it->second.get();
}

// Gives null until a facade has been initialised, and also when it has no mixer project. The
// static volume and mute methods then change nothing, not even the channel record, and the getters
// report 0 or false.
SoundFacade* SoundFacade::ChannelFacade() {
    SoundFacade* facade = _instance.Get();
    if (!_instance || !facade->_mixerProject)
        return nullptr;
    return facade;
}

void SoundFacade::SetMixerParameter(std::string_view name, float decibels) {
    if (_mixerProject)
        _mixerProject->SetParameter(name, decibels);
}

float SoundFacade::GetMixerParameter(std::string_view name) const {
    // The minimum is the answer when there is no mixer project, so a fade started then begins from
    // silence.
    float decibels = VOLUME_DB_MIN;
    if (_mixerProject)
        _mixerProject->GetParameter(name, decibels);
    return decibels;
}

void SoundFacade::ApplyChannelVolume(eVolumeChannels channel) {
    MixerGroupVolume* record = Channel(channel);
    if (!record)
        return;
    // A mute overrides the level sent to the mixer but leaves _volume alone, so lifting the mute
    // brings the earlier level back without anyone having to remember it.
    const float decibels =
        record->_pMute() ? VOLUME_DB_MIN : ConvertLinearScalarToLogarithmicValue(record->_volume);
    SetMixerParameter(GetMizerGroupNameFromChannelType(channel), decibels);
}

void SoundFacade::SaveChannel(eVolumeChannels channel) const {
    const MixerGroupVolume* record = Channel(channel);
    if (!record)
        return;
    // Only the volume and the user's own mute are stored. Mutes requested by other code last as
    // long as their record and are not written to the preferences.
    platform::Prefs::SetFloat(ChannelKey(PREFS_KEY_PREFIX_VOLUME, channel), record->_volume);
    platform::Prefs::SetInt(ChannelKey(PREFS_KEY_PREFIX_MUTE, channel), record->_userMute ? 1 : 0);
}

void SoundFacade::SaveLevels() const {
    for (int i = 0; i < kChannelCount; ++i)
        SaveChannel(static_cast<eVolumeChannels>(i));
}

void SoundFacade::LoadLevels() {
    // The flag stops the setters from saving during the load. UserMuteChannel saves volume and
    // mute together, so without the flag it would write the still unloaded volume over the stored
    // one before the code below reads it.
    _loadingLevels = true;
    for (int i = 0; i < kChannelCount; ++i) {
        const auto channel = static_cast<eVolumeChannels>(i);
        MixerGroupVolume* record = Channel(channel);
        if (!record)
            continue;
        const std::string muteKey = ChannelKey(PREFS_KEY_PREFIX_MUTE, channel);
        // A channel without a stored key keeps its initial value, and nothing is sent to the mixer
        // for it here.
        if (platform::Prefs::HasKey(muteKey)) {
            // Any stored number above 0 counts as muted; SaveChannel writes 1 or 0.
            record->_userMute = platform::Prefs::GetInt(muteKey, 0) > 0;
            UserMuteChannel(channel, record->_userMute);
        }
        const std::string volumeKey = ChannelKey(PREFS_KEY_PREFIX_VOLUME, channel);
        if (platform::Prefs::HasKey(volumeKey)) {
            // The record is also written directly because SetVolumeLevel returns early without a
            // mixer project. Otherwise SaveLevels, run on destruction, would replace the stored
            // level with the initial one.
            record->_volume = platform::Prefs::GetFloat(volumeKey, 1.0f);
            SetVolumeLevel(channel, record->_volume);
        }
    }
    _loadingLevels = false;
}

// The level is kept even while the channel is muted; the mixer then stays at the minimum and takes
// up the new level after the unmute. With _saveLevels on, each call also writes to the
// preferences, except during LoadLevels.
void SoundFacade::SetVolumeLevel(eVolumeChannels channel, float volume) {
    SoundFacade* facade = ChannelFacade();
    MixerGroupVolume* record = facade ? facade->Channel(channel) : nullptr;
    if (!record)
        return;
    // std::clamp would keep a NaN; a level that is not a number counts as silence.
    record->_volume =
        std::isnan(volume) ? VOLUME_SCALAR_MIN : std::clamp(volume, VOLUME_SCALAR_MIN, VOLUME_SCALAR_MAX);
    facade->ApplyChannelVolume(channel);
    if (facade->_saveLevels && !facade->_loadingLevels)
        facade->SaveChannel(channel);
}

float SoundFacade::GetVolumeLevel(eVolumeChannels channel) {
    SoundFacade* facade = ChannelFacade();
    MixerGroupVolume* record = facade ? facade->Channel(channel) : nullptr;
    return record ? record->_volume : 0.0f;
}

// Unlike UserMuteChannel, this saves nothing: the request belongs to the requester, and its
// priority is weighed by the record's request list.
void SoundFacade::RequestMuteChannel(eVolumeChannels channel, bool mute, const Requester& requester,
                                     int priority) {
    SoundFacade* facade = ChannelFacade();
    MixerGroupVolume* record = facade ? facade->Channel(channel) : nullptr;
    if (!record)
        return;
    record->RequestMute(mute, requester, priority);
    facade->ApplyChannelVolume(channel);
}

// Sets the player's own choice, which is kept apart from mute requests so that neither overwrites
// the other, and which is saved.
void SoundFacade::UserMuteChannel(eVolumeChannels channel, bool mute) {
    SoundFacade* facade = ChannelFacade();
    MixerGroupVolume* record = facade ? facade->Channel(channel) : nullptr;
    if (!record)
        return;
    record->_userMute = mute;
    facade->ApplyChannelVolume(channel);
    if (facade->_saveLevels && !facade->_loadingLevels)
        facade->SaveChannel(channel);
}

// Reports the user's setting alone; a channel silenced by a request still gives false.
bool SoundFacade::IsChannelMutedByUser(eVolumeChannels channel) {
    SoundFacade* facade = ChannelFacade();
    MixerGroupVolume* record = facade ? facade->Channel(channel) : nullptr;
    return record && record->_userMute;
}

// The latest caller wins. An empty reference ends the following and leaves the listener where it
// last stood.
void SoundFacade::MakeAudioListenerTrackTransform(const Ref<Transform>& followTarget) {
    _audioListenerFollowTransform = followTarget;
}

std::string SoundFacade::GetMizerGroupNameFromChannelType(eVolumeChannels type) {
    switch (type) {
        case eVolumeChannels::MASTER:
            return std::string(MIXER_PARAM_VOL_MASTER);
        case eVolumeChannels::MUSIC_MASTER:
            return std::string(MIXER_PARAM_VOL_MUSIC_MASTER);
        case eVolumeChannels::SFX_MASTER:
            return std::string(MIXER_PARAM_VOL_SFX_MASTER);
        case eVolumeChannels::SFX_GUI:
            return std::string(MIXER_PARAM_VOL_SFX_GUI);
        case eVolumeChannels::SFX_GAME:
            return std::string(MIXER_PARAM_VOL_SFX_GAME);
        default:
            return std::string();
    }
}

// Amplitude to decibels: 1 gives 0, 0.5 about -6 and 0.1 gives -20. The scalar must be above 0,
// since the logarithm of 0 is minus infinity.
float SoundFacade::ConvertLinearScalarToLogarithmicValue(float scalar) {
    return 20.0f * std::log10(scalar);
}

// ---- Music ---------------------------------------------------------------------------------

float SoundFacade::_pRealTime() const {
    // Unscaled time lets fades go on while the game's time is slowed or paused.
    return platform::Time::unscaledTime();
}

// Setting the volume here matters because stopping music at once leaves a source at volume 0. The
// source volume carries the group's level, while fades act on the mixer parameter.
void SoundFacade::StartTrack(SoundSource& track, const SoundFacadeMusicInfo& group) {
    track.SetClip(group.GetClip());
    track.SetStereoPan(group.pan);
    track.SetVolume(group.volume);
    // Playing a track starts its clip from the beginning, also when it was sounding already.
    track.Stop();
    track.Play();
}

void SoundFacade::PlayMusic(const std::string& soundGroupID, float crossFadeTime, bool allowRetrigger) {
    auto it = _musicLookup.find(soundGroupID);
    if (it == _musicLookup.end()) {
        Log::Error("No Music with Group ID Key: " + soundGroupID);
        return;
    }
    // Each name maps to one shared entry, so comparing pointers tells whether this music is
    // already current. Passing allowRetrigger restarts it on the other track.
    if (it->second == _currentMusicGroup && !allowRetrigger)
        return;
    _currentMusicGroup = it->second;
    const SoundFacadeMusicInfo& group = *_currentMusicGroup;
    if (crossFadeTime > 0.0f) {
        // The fade starts from the levels the mixer has now, not from the limits. A crossfade that
        // interrupts another therefore carries on without a jump in loudness.
        _music1FadeStartDB = GetMixerParameter(MIXER_PARAM_VOL_MUSIC1);
        _music2FadeStartDB = GetMixerParameter(MIXER_PARAM_VOL_MUSIC2);
        _musicFadeStartTime = _pRealTime();
        _musicFadeDuration = crossFadeTime;
        // The new music takes the source that is not current, so the old clip can sound on while
        // it fades. From NONE, the first track is used.
        if (_currentMusicState == eMusicState::TRACK1) {
            _currentMusicState = eMusicState::TRACK2;
            StartTrack(*_asMusic2, group);
        } else {
            _currentMusicState = eMusicState::TRACK1;
            StartTrack(*_asMusic1, group);
        }
        _isMusicFading = true;
        return;
    }
    const bool toTrack1 = _currentMusicState != eMusicState::TRACK1;
    SoundSource& on = toTrack1 ? *_asMusic1 : *_asMusic2;
    SoundSource& off = toTrack1 ? *_asMusic2 : *_asMusic1;
    // Both parameters are written outright, because the track about to play may still be at the
    // minimum from Initialise or from an earlier fade.
    SetMixerParameter(toTrack1 ? MIXER_PARAM_VOL_MUSIC1 : MIXER_PARAM_VOL_MUSIC2, VOLUME_DB_MAX);
    SetMixerParameter(toTrack1 ? MIXER_PARAM_VOL_MUSIC2 : MIXER_PARAM_VOL_MUSIC1, VOLUME_DB_MIN);
    off.SetVolume(0.0f);
    off.Stop();
    StartTrack(on, group);
    _currentMusicState = toTrack1 ? eMusicState::TRACK1 : eMusicState::TRACK2;
}

void SoundFacade::FadeMusicOut(float fadeTime) {
    if (fadeTime > 0.0f) {
        // NONE makes UpdateMusicFade lower both tracks, which also covers a crossfade that was
        // still under way. The sources keep playing until the fade has ended.
        _currentMusicState = eMusicState::NONE;
        _isMusicFading = true;
        _musicFadeStartTime = _pRealTime();
        _musicFadeDuration = fadeTime;
        _music1FadeStartDB = GetMixerParameter(MIXER_PARAM_VOL_MUSIC1);
        _music2FadeStartDB = GetMixerParameter(MIXER_PARAM_VOL_MUSIC2);
        return;
    }
    for (const Ref<SoundSource>& track : {_asMusic1, _asMusic2}) {
        // The tracks are empty until Initialise has run, so an early call passes over them.
        if (track) {
            track->SetVolume(0.0f);
            track->Stop();
        }
    }
    SetMixerParameter(MIXER_PARAM_VOL_MUSIC1, VOLUME_DB_MIN);
    SetMixerParameter(MIXER_PARAM_VOL_MUSIC2, VOLUME_DB_MIN);
    // With the group forgotten, PlayMusic accepts the same name again instead of treating it as
    // already playing.
    _currentMusicGroup.reset();
    _currentMusicState = eMusicState::NONE;
    _isMusicFading = false;
}

void SoundFacade::UpdateMusicFade() {
    const float elapsed = _pRealTime() - _musicFadeStartTime;
    // The duration is above 0 whenever a fade is running, as both places that start one check for
    // it, so the division is sound. A frame that overshoots, say 2.1 seconds into a 2 second fade,
    // ends here.
    if (elapsed / _musicFadeDuration >= 1.0f) {
        switch (_currentMusicState) {
            case eMusicState::TRACK1:
                // The final levels are set exactly, since the last eased step falls short of them,
                // and only then is the outgoing track stopped.
                SetMixerParameter(MIXER_PARAM_VOL_MUSIC2, VOLUME_DB_MIN);
                SetMixerParameter(MIXER_PARAM_VOL_MUSIC1, VOLUME_DB_MAX);
                _asMusic2->Stop();
                break;
            case eMusicState::TRACK2:
                SetMixerParameter(MIXER_PARAM_VOL_MUSIC1, VOLUME_DB_MIN);
                SetMixerParameter(MIXER_PARAM_VOL_MUSIC2, VOLUME_DB_MAX);
                _asMusic1->Stop();
                break;
            case eMusicState::NONE:
                SetMixerParameter(MIXER_PARAM_VOL_MUSIC1, VOLUME_DB_MIN);
                SetMixerParameter(MIXER_PARAM_VOL_MUSIC2, VOLUME_DB_MIN);
                _asMusic1->Stop();
                _asMusic2->Stop();
                _currentMusicGroup.reset();
                break;
        }
        _isMusicFading = false;
        return;
    }
    // The circular curves are unequal on purpose of the blend: halfway through, the falling track
    // has covered about 13 percent of its decibel range and the rising one about 87 percent. Both
    // are therefore well audible in the middle of a crossfade.
    const float in = Easing::Ease(Easing::EaseType::EaseInCircle, elapsed, _musicFadeDuration, 0.0f, 1.0f);
    const float out = Easing::Ease(Easing::EaseType::EaseOutCircle, elapsed, _musicFadeDuration, 0.0f, 1.0f);
    switch (_currentMusicState) {
        case eMusicState::TRACK1:
            SetMixerParameter(MIXER_PARAM_VOL_MUSIC1, Lerp(_music1FadeStartDB, VOLUME_DB_MAX, out));
            SetMixerParameter(MIXER_PARAM_VOL_MUSIC2, Lerp(_music2FadeStartDB, VOLUME_DB_MIN, in));
            break;
        case eMusicState::TRACK2:
            SetMixerParameter(MIXER_PARAM_VOL_MUSIC1, Lerp(_music1FadeStartDB, VOLUME_DB_MIN, in));
            SetMixerParameter(MIXER_PARAM_VOL_MUSIC2, Lerp(_music2FadeStartDB, VOLUME_DB_MAX, out));
            break;
        case eMusicState::NONE:
            SetMixerParameter(MIXER_PARAM_VOL_MUSIC1, Lerp(_music1FadeStartDB, VOLUME_DB_MIN, in));
            SetMixerParameter(MIXER_PARAM_VOL_MUSIC2, Lerp(_music2FadeStartDB, VOLUME_DB_MIN, in));
            break;
    }
}

// ---- Game sound-effect fade ----------------------------------------------------------------

void SoundFacade::FadeGameSFXOut(float fadeTime, bool resetFadeOnActiveSceneChange) {
    const auto handler = platform::Bind(*this, &SoundFacade::OnActiveSceneChanged);
    // Removing the handler first keeps repeated calls from subscribing it twice, and lets a later
    // call without the reset option cancel an earlier one that had it.
    platform::Scenes::activeSceneChanged().Unsubscribe(handler);
    if (fadeTime > 0.0f) {
        _isGameSfxFading = true;
        _gameSfxFadeStartTime = _pRealTime();
        _gameSfxFadeDuration = fadeTime;
        // The fade works on the mixer parameter alone. The channel record keeps its volume, which
        // is what ResetGameSFXFade restores from.
        _gameSfxFadeStartDB = GetMixerParameter(MIXER_PARAM_VOL_SFX_GAME);
    } else {
        _isGameSfxFading = false;
        SetMixerParameter(MIXER_PARAM_VOL_SFX_GAME, VOLUME_DB_MIN);
    }
    // The subscription does not depend on the fade still running: effects that faded out long ago
    // return at the next scene change.
    if (resetFadeOnActiveSceneChange)
        platform::Scenes::activeSceneChanged().Subscribe(handler);
}

void SoundFacade::OnActiveSceneChanged(platform::Scene& scene) {
    (void)scene;
    ResetGameSFXFade();
}

void SoundFacade::ResetGameSFXFade() {
    // Unsubscribing makes the reset happen once per request; later scene changes leave the channel
    // alone.
    platform::Scenes::activeSceneChanged().Unsubscribe(
        platform::Bind(*this, &SoundFacade::OnActiveSceneChanged));
    _isGameSfxFading = false;
    // Recomputes the level from the record, so a volume or mute changed during the fade is
    // respected.
    ApplyChannelVolume(eVolumeChannels::SFX_GAME);
}

void SoundFacade::UpdateGameSfxFade() {
    const float elapsed = _pRealTime() - _gameSfxFadeStartTime;
    if (elapsed / _gameSfxFadeDuration >= 1.0f) {
        // The channel stays at the minimum after the fade until something applies its volume
        // again, such as ResetGameSFXFade.
        SetMixerParameter(MIXER_PARAM_VOL_SFX_GAME, VOLUME_DB_MIN);
        _isGameSfxFading = false;
        return;
    }
    const float in = Easing::Ease(Easing::EaseType::EaseInCircle, elapsed, _gameSfxFadeDuration, 0.0f, 1.0f);
    SetMixerParameter(MIXER_PARAM_VOL_SFX_GAME, Lerp(_gameSfxFadeStartDB, VOLUME_DB_MIN, in));
}

// ---- Frame ---------------------------------------------------------------------------------

void SoundFacade::OnFrame() {
    // The pools and tracks used below do not exist before Initialise has finished.
    if (!_initialised)
        return;
    if (_isMusicFading)
        UpdateMusicFade();
    if (_isGameSfxFading)
        UpdateGameSfxFade();
    _oneShotPool->UpdateUsedElements();
    _loopingPool->UpdateUsedElements();
    // The flag works as a one-time switch: it is cleared after the report, which covers the
    // one-shot pool only.
    if (_debugReportPoolStatus && _oneShotPool) {
        Log::Info(_oneShotPool->ReportPools());
        _debugReportPoolStatus = false;
    }
}

void SoundFacade::OnLateFrame() {
    // This method has no check for _initialised, so each pool is tested before use.
    if (_oneShotPool)
        _oneShotPool->LateUpdateUsedElements();
    if (_loopingPool)
        _loopingPool->LateUpdateUsedElements();
    CopyListenerPlacement();
}

void SoundFacade::CopyListenerPlacement() {
    // The listener is moved rather than reparented, so it stays under the facade whatever happens
    // to the object it follows.
    if (_audioListenerFollowTransform && _listener) {
        const Transform& follow = *_audioListenerFollowTransform;
        _listener->transform().SetPositionAndRotation(follow.position(), follow.rotation());
    }
}

platform::Routine SoundFacade::ListenerRoutine() {
    for (;;) {
        // A second copy at the end of the frame catches a target that moved after OnLateFrame had
        // already run here.
        co_await platform::WaitFrameEnd();
        CopyListenerPlacement();
    }
}

// ---- Sound effects -------------------------------------------------------------------------

Ref<SoundSource> SoundFacade::PlaySFX(bool looping, const std::string& soundGroupID,
                                      platform::Vector3 location, const Ref<Transform>& followTarget,
                                      float delay, DSoundEffectCompleted onCompletedAction,
                                      std::optional<std::string> tagName, const std::string& spawnBehaviour) {
    // Every failure below returns an empty reference and drops onCompletedAction without calling
    // it, so a caller that waits for completion must check the result.
    auto it = _sfxLookup.find(soundGroupID);
    if (it == _sfxLookup.end()) {
        Log::Error("No SFX with Group ID Key: " + soundGroupID);
        return {};
    }
    std::shared_ptr<SoundSpawnBehaviourBase> behaviour = SoundSpawnBehaviourBase::Find(spawnBehaviour);
    if (!behaviour) {
        Log::Error("No sound spawn behaviour registered as: " + spawnBehaviour);
        return {};
    }
    SoundFacadePool* pool = looping ? _loopingPool.get() : _oneShotPool.get();
    if (!pool)
        return {};
    const int priority = it->second->poolPriority;
    Ref<SoundFacadePooledElement> element;
    bool modified = false;
    // The behaviour decides where the element comes from: a free one, one already held for this
    // group with a free one as fallback, or an existing one only.
    switch (behaviour->_pCreationBehaviour()) {
        case SoundSpawnBehaviourBase::CREATION_BEHAVIOUR::CREATE_NEW:
            element = pool->GetFreeElement(priority);
            break;
        case SoundSpawnBehaviourBase::CREATION_BEHAVIOUR::MODIFY_THEN_CREATE_IF_NONE_EXIST:
            element = pool->GetExistingElementByGroupName(soundGroupID);
            modified = true;
            if (!element) {
                element = pool->GetFreeElement(priority);
                // The fallback element is fresh, so the flag is taken back before LoadAudio sees
                // it.
                modified = false;
            }
            break;
        case SoundSpawnBehaviourBase::CREATION_BEHAVIOUR::ALWAYS_MODIFY:
            // With no element for this group there is nothing to modify, and the call ends below
            // with an empty result.
            element = pool->GetExistingElementByGroupName(soundGroupID);
            modified = true;
            break;
        default:
            return {};
    }
    if (!element) {
        // Only a looping request reports the lack of an element; a one-shot is dropped quietly.
        if (looping)
            Log::Error("No free elements!");
        return {};
    }
    // The callback must match the pool chosen above, because it returns the element to that pool.
    SoundFacadePooledElement::DCompleted onCompleted =
        looping ? SoundFacadePooledElement::DCompleted(*this, &SoundFacade::OnLoopingSFXCompleted)
                : SoundFacadePooledElement::DCompleted(*this, &SoundFacade::OnOneShotSFXCompleted);
    return element->LoadAudio(it->second, delay, std::move(onCompleted), std::move(onCompletedAction),
                              std::move(tagName), std::move(behaviour), location, followTarget, modified,
                              looping);
}

// The one-shot overloads differ only in placement: this one passes a zero location and no follow
// target.
Ref<SoundSource> SoundFacade::PlayOneShotSFX(const std::string& soundGroupID, float delay,
                                             DSoundEffectCompleted onCompletedAction,
                                             std::optional<std::string> tagName,
                                             const std::string& spawnBehaviour) {
    return PlaySFX(false, soundGroupID, {}, {}, delay, std::move(onCompletedAction), std::move(tagName),
                   spawnBehaviour);
}

Ref<SoundSource> SoundFacade::PlayOneShotSFX(const std::string& soundGroupID, platform::Vector3 location,
                                             float delay, DSoundEffectCompleted onCompletedAction,
                                             std::optional<std::string> tagName,
                                             const std::string& spawnBehaviour) {
    return PlaySFX(false, soundGroupID, location, {}, delay, std::move(onCompletedAction), std::move(tagName),
                   spawnBehaviour);
}

// The location stays zero here, as the position is meant to come from the follow target.
Ref<SoundSource> SoundFacade::PlayOneShotSFX(const std::string& soundGroupID,
                                             const Ref<Transform>& followTarget, float delay,
                                             DSoundEffectCompleted onCompletedAction,
                                             std::optional<std::string> tagName,
                                             const std::string& spawnBehaviour) {
    return PlaySFX(false, soundGroupID, {}, followTarget, delay, std::move(onCompletedAction),
                   std::move(tagName), spawnBehaviour);
}

// A looping sound draws on its own pool, so many short effects cannot use up the elements it
// needs.
Ref<SoundSource> SoundFacade::PlayLoopingSFX(const std::string& soundGroupID, float delay,
                                             DSoundEffectCompleted onCompletedAction,
                                             std::optional<std::string> tagName,
                                             const std::string& spawnBehaviour) {
    return PlaySFX(true, soundGroupID, {}, {}, delay, std::move(onCompletedAction), std::move(tagName),
                   spawnBehaviour);
}

Ref<SoundSource> SoundFacade::PlayLoopingSFX(const std::string& soundGroupID, platform::Vector3 location,
                                             float delay, DSoundEffectCompleted onCompletedAction,
                                             std::optional<std::string> tagName,
                                             const std::string& spawnBehaviour) {
    return PlaySFX(true, soundGroupID, location, {}, delay, std::move(onCompletedAction), std::move(tagName),
                   spawnBehaviour);
}

Ref<SoundSource> SoundFacade::PlayLoopingSFX(const std::string& soundGroupID,
                                             const Ref<Transform>& followTarget, float delay,
                                             DSoundEffectCompleted onCompletedAction,
                                             std::optional<std::string> tagName,
                                             const std::string& spawnBehaviour) {
    return PlaySFX(true, soundGroupID, {}, followTarget, delay, std::move(onCompletedAction),
                   std::move(tagName), spawnBehaviour);
}

// The group of stop methods from here on reaches the looping pool only; one-shots play on. Before
// Initialise they do nothing.
void SoundFacade::StopAllLoopingAudio() {
    if (_loopingPool)
        _loopingPool->StopAll();
}

void SoundFacade::StopAllLoopingAudioByGroupName(const std::string& soundGroupID) {
    if (_loopingPool)
        _loopingPool->StopAllByGroupName(soundGroupID);
}

void SoundFacade::StopAllLoopingAudioByClipName(const std::string& clipName) {
    if (_loopingPool)
        _loopingPool->StopAllByClipName(clipName);
}

void SoundFacade::StopAllLoopingAudioByTag(const std::string& tagName) {
    if (_loopingPool)
        _loopingPool->StopAllByTag(tagName);
}

void SoundFacade::StopAllLoopingAudioByTrackedTransform(const Ref<Transform>& followTarget) {
    if (_loopingPool)
        _loopingPool->StopAllByTransform(followTarget);
}

// Acts on the source itself, without asking whether it belongs to the looping pool; an empty
// reference is ignored.
void SoundFacade::StopLoopingAudioByAudioSource(const Ref<SoundSource>& source) {
    if (source)
        source->Stop();
}

Ref<SoundSource> SoundFacade::GetPlayingAudioSourceByTag(const std::string& tagName) const {
    // The one-shot pool is asked first, so its match wins when both pools hold one.
    if (_oneShotPool)
        if (Ref<SoundSource> found = _oneShotPool->FindActiveAudioSourceByTag(tagName))
            return found;
    return _loopingPool ? _loopingPool->FindActiveAudioSourceByTag(tagName) : Ref<SoundSource>();
}

Ref<SoundSource> SoundFacade::GetPlayingAudioSourceByClipName(const std::string& clipName) const {
    if (_oneShotPool)
        if (Ref<SoundSource> found = _oneShotPool->FindActiveAudioSource(clipName))
            return found;
    return _loopingPool ? _loopingPool->FindActiveAudioSource(clipName) : Ref<SoundSource>();
}

void SoundFacade::GetAllPlayingAudioSourcesByTag(const std::string& tagName,
                                                 std::vector<Ref<SoundSource>>& targetArray) const {
    // Always cleared: a list kept from an earlier query must not report players long gone.
    targetArray.clear();
    if (_oneShotPool)
        _oneShotPool->FindActiveAudioSourcesByTag(tagName, targetArray, false);
    if (_loopingPool)
        _loopingPool->FindActiveAudioSourcesByTag(tagName, targetArray, false);
}

void SoundFacade::GetAllPlayingAudioSourcesByClipName(const std::string& clipName,
                                                      std::vector<Ref<SoundSource>>& targetArray) const {
    // Emptied before the pool checks, so the caller gets an empty list even when no pool exists
    // yet.
    targetArray.clear();
    if (_oneShotPool)
        _oneShotPool->FindActiveAudioSources(clipName, targetArray);
    if (_loopingPool) {
        // The looping matches are gathered separately and appended, which keeps the one-shot
        // matches whatever the second query does to the list it is given.
        std::vector<Ref<SoundSource>> looping;
        _loopingPool->FindActiveAudioSources(clipName, looping);
        targetArray.insert(targetArray.end(), looping.begin(), looping.end());
    }
}

// Bound in PlaySFX as the completion callback of one-shot elements; the looping counterpart below
// does the same for its own pool.
void SoundFacade::OnOneShotSFXCompleted(const Ref<SoundFacadePooledElement>& element) {
    if (_oneShotPool)
        _oneShotPool->ReturnToPool(element);
}

void SoundFacade::OnLoopingSFXCompleted(const Ref<SoundFacadePooledElement>& element) {
    if (_loopingPool)
        _loopingPool->ReturnToPool(element);
}
