#pragma once
// SoundFacade: the application's persistent audio service, a start-up job of the boot scene
// that survives scene loads. It owns
// - five volume channels, each driving one exposed decibel parameter of the designer's mixer:
//   a linear volume, the user's mute and prioritised mute requests (muted while any requester
//   holds one); with `_saveLevels` the volumes and user mutes are kept in the preferences store
//   ("sfv_N", "sfm_N"): loaded when the facade initialises, written into the store whenever a
//   channel's volume or user mute is set (the store's next flush keeps them) and again when
//   the facade is destroyed;
// - two looping 2D music tracks between which music changes at once or by an eased cross-fade;
// - a fade of the game sound-effect channel that can undo itself at the next active-scene
//   change, restoring the channel's own level;
// - the one sound listener, which follows `_pAudioListenerFollowTransform` (copied late in
//   every frame and again at the frame's end);
// - the sound-effect lookup and two pools of players (one-shot and looping) with named spawn
//   behaviours.
// Fades run on the unscaled clock; a fade time of 0 or less acts at once. Until the facade has
// initialised, and while it has no mixer, the static channel operations do nothing (reads give
// 0 / false); music and fades then keep their state but write nothing to a mixer.
//
// Callbacks given to the play operations run in the frame after their player stops, once the
// player is back in its pool; a callback whose owner died is skipped.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/requests/BooleanStateRequests.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/sound/Mixer.h"
#include "platform/sound/SoundListener.h"
#include "platform/sound/SoundSource.h"
#include "runtime/startup/InitialisationObject.h"
#include "ui/sound/SoundFacadeMusicInfo.h"
#include "ui/sound/SoundFacadePool.h"
#include "ui/sound/SoundFacadePooledElement.h"
#include "ui/sound/SoundFacadeSoundEffectInfo.h"

class SoundFacade : public InitialisationObject {
    KELMO_OBJECT(SoundFacade, InitialisationObject, "SoundFacade")
public:
    static constexpr float VOLUME_DB_MIN = -80.0f;
    static constexpr float VOLUME_DB_MAX = 0.0f;
    static constexpr float VOLUME_SCALAR_MIN = 0.0001f;
    static constexpr float VOLUME_SCALAR_MAX = 1.0f;
    static constexpr std::string_view MIXER_PARAM_VOL_MUSIC1 = "Music1Volume";
    static constexpr std::string_view MIXER_PARAM_VOL_MUSIC2 = "Music2Volume";
    static constexpr std::string_view MIXER_PARAM_VOL_MUSIC_MASTER = "MusicMasterVolume";
    static constexpr std::string_view MIXER_PARAM_VOL_SFX_MASTER = "SFXMaster";
    static constexpr std::string_view MIXER_PARAM_VOL_SFX_GAME = "SFXGameVolume";
    static constexpr std::string_view MIXER_PARAM_VOL_SFX_GUI = "SFXGUIVolume";
    static constexpr std::string_view MIXER_PARAM_VOL_MASTER = "MasterVolume";
    static constexpr std::string_view PREFS_KEY_PREFIX_MUTE = "sfm_";
    static constexpr std::string_view PREFS_KEY_PREFIX_VOLUME = "sfv_";

    enum class eVolumeChannels {
        MASTER = 0,
        MUSIC_MASTER = 1,
        SFX_MASTER = 2,
        SFX_GUI = 3,
        SFX_GAME = 4,
        NUM_CHANNELS = 5
    };
    enum class eMusicState { NONE = 0, TRACK1 = 1, TRACK2 = 2 };

    /// A requester of channel mutes: compared by identity.
    using Requester = BooleanStateRequests::Source;
    /// The caller's callback of a sound-effect request.
    using DSoundEffectCompleted = SoundFacadePooledElement::DCompletedBespoke;

    /// One channel's state. Not copied or moved: its mute requests refer to it.
    class MixerGroupVolume {
    public:
        MixerGroupVolume();
        MixerGroupVolume(const MixerGroupVolume&) = delete;
        MixerGroupVolume& operator=(const MixerGroupVolume&) = delete;

        bool _userMute = false;
        /// Linear, in [0.0001, 1] once set through SetVolumeLevel.
        float _volume = 1.0f;
        bool _requestedMute = false;

        bool _pMute() const { return _requestedMute || _userMute; }
        /// Adds (or, with `wantMute` false, removes) `requester`'s request to mute.
        void RequestMute(bool wantMute, const Requester& requester, int priority);

    private:
        void SetRequestedMute(bool mute) { _requestedMute = mute; }
        bool GetRequestedMute() { return _requestedMute; }
        BooleanStateRequests _muteRequests;
    };

    SoundFacade() = default;
    ~SoundFacade() override;

    // Designer fields.
    bool _saveLevels = false;
    platform::Ref<platform::Mixer> _mixerProject;
    platform::Ref<platform::MixerGroup> _mixerGroupMusicTrack1;
    platform::Ref<platform::MixerGroup> _mixerGroupMusicTrack2;
    int _oneShotPoolSize = 32;
    int _loopingPoolSize = 16;
    std::vector<SoundFacadeMusicInfo> _music;
    std::vector<SoundFacadeSoundEffectInfo> _soundEffectGroups;
    /// When set, the next frame logs the one-shot pool's report once and clears it.
    bool _debugReportPoolStatus = false;

    static void Reflect(platform::TypeBuilder<SoundFacade>& t);

    // Static access.
    /// Set when a facade initialises (a later one takes over); empty once it is destroyed.
    static platform::Ref<SoundFacade> _pInstance() { return _instance; }
    static bool _pExists() { return static_cast<bool>(_instance); }
    static platform::Ref<platform::Transform> _pAudioListenerFollowTransform() {
        return _audioListenerFollowTransform;
    }

    /// Clamps `volume` to [0.0001, 1], stores it and applies the channel's level.
    static void SetVolumeLevel(eVolumeChannels channel, float volume);
    /// The stored linear volume; 0 without an initialised facade with a mixer.
    static float GetVolumeLevel(eVolumeChannels channel);
    static void RequestMuteChannel(eVolumeChannels channel, bool mute, const Requester& requester,
                                   int priority);
    static void UserMuteChannel(eVolumeChannels channel, bool mute);
    /// False without an initialised facade with a mixer.
    static bool IsChannelMutedByUser(eVolumeChannels channel);
    /// What the listener follows (empty: nothing); works without a facade.
    static void MakeAudioListenerTrackTransform(const platform::Ref<platform::Transform>& followTarget);
    /// The channel's exposed parameter; empty for any other value.
    static std::string GetMizerGroupNameFromChannelType(eVolumeChannels type);
    /// 20 × log10(scalar), unclamped.
    static float ConvertLinearScalarToLogarithmicValue(float scalar);

    // Music.
    /// Unscaled seconds since start.
    float _pRealTime() const;
    /// Plays a music group at once or, with `crossFadeTime` > 0, by a cross-fade. The group
    /// already playing is left alone unless `allowRetrigger`.
    void PlayMusic(const std::string& soundGroupID, float crossFadeTime = 0.0f, bool allowRetrigger = false);
    void FadeMusicOut(float fadeTime);
    void FadeGameSFXOut(float fadeTime, bool resetFadeOnActiveSceneChange = true);
    /// Ends the game sound-effect fade and restores the SFX_GAME channel's own level.
    void ResetGameSFXFade();
    eMusicState _pMusicState() const { return _currentMusicState; }
    const platform::Ref<platform::SoundSource>& _pMusicTrack1() const { return _asMusic1; }
    const platform::Ref<platform::SoundSource>& _pMusicTrack2() const { return _asMusic2; }
    const platform::Ref<platform::SoundListener>& _pListener() const { return _listener; }

    // Sound effects: three forms each (no placement, a world location, a followed transform).
    /// The player's source, or empty: unknown group (logged), unknown spawn behaviour
    /// (logged), or no player free and none of lower priority to take over.
    platform::Ref<platform::SoundSource> PlayOneShotSFX(
        const std::string& soundGroupID, float delay = 0.0f, DSoundEffectCompleted onCompletedAction = {},
        std::optional<std::string> tagName = std::nullopt,
        const std::string& spawnBehaviour = "SoundSpawnBehaviourBase");
    platform::Ref<platform::SoundSource> PlayOneShotSFX(
        const std::string& soundGroupID, platform::Vector3 location, float delay = 0.0f,
        DSoundEffectCompleted onCompletedAction = {}, std::optional<std::string> tagName = std::nullopt,
        const std::string& spawnBehaviour = "SoundSpawnBehaviourBase");
    platform::Ref<platform::SoundSource> PlayOneShotSFX(
        const std::string& soundGroupID, const platform::Ref<platform::Transform>& followTarget,
        float delay = 0.0f, DSoundEffectCompleted onCompletedAction = {},
        std::optional<std::string> tagName = std::nullopt,
        const std::string& spawnBehaviour = "SoundSpawnBehaviourBase");
    /// As PlayOneShotSFX on the looping pool; an exhausted pool logs "No free elements!".
    platform::Ref<platform::SoundSource> PlayLoopingSFX(
        const std::string& soundGroupID, float delay = 0.0f, DSoundEffectCompleted onCompletedAction = {},
        std::optional<std::string> tagName = std::nullopt,
        const std::string& spawnBehaviour = "SoundSpawnBehaviourBase");
    platform::Ref<platform::SoundSource> PlayLoopingSFX(
        const std::string& soundGroupID, platform::Vector3 location, float delay = 0.0f,
        DSoundEffectCompleted onCompletedAction = {}, std::optional<std::string> tagName = std::nullopt,
        const std::string& spawnBehaviour = "SoundSpawnBehaviourBase");
    platform::Ref<platform::SoundSource> PlayLoopingSFX(
        const std::string& soundGroupID, const platform::Ref<platform::Transform>& followTarget,
        float delay = 0.0f, DSoundEffectCompleted onCompletedAction = {},
        std::optional<std::string> tagName = std::nullopt,
        const std::string& spawnBehaviour = "SoundSpawnBehaviourBase");

    // Stopping acts on the looping pool; a stopped player completes in the next frame.
    void StopAllLoopingAudio();
    void StopAllLoopingAudioByGroupName(const std::string& soundGroupID);
    void StopAllLoopingAudioByClipName(const std::string& clipName);
    void StopAllLoopingAudioByTag(const std::string& tagName);
    void StopAllLoopingAudioByTrackedTransform(const platform::Ref<platform::Transform>& followTarget);
    void StopLoopingAudioByAudioSource(const platform::Ref<platform::SoundSource>& source);

    // Queries: a player counts as playing while it is in use, its start delay included. The
    // one-shot pool is searched first.
    platform::Ref<platform::SoundSource> GetPlayingAudioSourceByTag(const std::string& tagName) const;
    platform::Ref<platform::SoundSource> GetPlayingAudioSourceByClipName(const std::string& clipName) const;
    /// Clears `targetArray`, then appends the matches, one-shots first.
    void GetAllPlayingAudioSourcesByTag(const std::string& tagName,
                                        std::vector<platform::Ref<platform::SoundSource>>& targetArray) const;
    void GetAllPlayingAudioSourcesByClipName(
        const std::string& clipName, std::vector<platform::Ref<platform::SoundSource>>& targetArray) const;

    /// Pool completion hooks: the player goes back to its pool.
    void OnOneShotSFXCompleted(const platform::Ref<SoundFacadePooledElement>& element);
    void OnLoopingSFXCompleted(const platform::Ref<SoundFacadePooledElement>& element);

    /// Empty until the facade has initialised.
    SoundFacadePool* _pOneShotPool() const { return _oneShotPool.get(); }
    SoundFacadePool* _pLoopingPool() const { return _loopingPool.get(); }

    void startInitialising() override;

protected:
    void OnWake() override;
    void OnDestroy() override;
    void OnFrame() override;
    void OnLateFrame() override;

private:
    void Initialise();
    void LoadLevels();
    void SaveLevels() const;
    void SaveChannel(eVolumeChannels channel) const;
    MixerGroupVolume* Channel(eVolumeChannels channel) const;
    /// The channel's parameter: -80 while muted, else the volume in decibels.
    void ApplyChannelVolume(eVolumeChannels channel);
    void SetMixerParameter(std::string_view name, float decibels);
    float GetMixerParameter(std::string_view name) const;
    static SoundFacade* ChannelFacade();

    void StartTrack(platform::SoundSource& track, const SoundFacadeMusicInfo& group);
    void UpdateMusicFade();
    void UpdateGameSfxFade();
    void OnActiveSceneChanged(platform::Scene& scene);
    void CopyListenerPlacement();
    platform::Routine ListenerRoutine();

    platform::Ref<platform::SoundSource> PlaySFX(bool looping, const std::string& soundGroupID,
                                                 platform::Vector3 location,
                                                 const platform::Ref<platform::Transform>& followTarget,
                                                 float delay, DSoundEffectCompleted onCompletedAction,
                                                 std::optional<std::string> tagName,
                                                 const std::string& spawnBehaviour);

    std::map<std::string, std::shared_ptr<const SoundFacadeMusicInfo>> _musicLookup;
    std::map<std::string, std::shared_ptr<const SoundFacadeSoundEffectInfo>> _sfxLookup;
    std::map<eVolumeChannels, std::unique_ptr<MixerGroupVolume>> _volumes;

    eMusicState _currentMusicState = eMusicState::NONE;
    platform::Ref<platform::SoundSource> _asMusic1;
    platform::Ref<platform::SoundSource> _asMusic2;
    std::shared_ptr<const SoundFacadeMusicInfo> _currentMusicGroup;
    platform::Ref<platform::SoundListener> _listener;

    bool _isMusicFading = false;
    float _musicFadeStartTime = 0.0f;
    float _musicFadeDuration = 0.0f;
    float _music1FadeStartDB = 0.0f;
    float _music2FadeStartDB = 0.0f;

    bool _isGameSfxFading = false;
    float _gameSfxFadeStartTime = 0.0f;
    float _gameSfxFadeDuration = 0.0f;
    float _gameSfxFadeStartDB = 0.0f;

    bool _initialised = false;
    // While the saved levels are loaded they are not written back.
    bool _loadingLevels = false;
    std::unique_ptr<SoundFacadePool> _oneShotPool;
    std::unique_ptr<SoundFacadePool> _loopingPool;

    static inline platform::Ref<SoundFacade> _instance;
    static inline platform::Ref<platform::Transform> _audioListenerFollowTransform;
};
