#pragma once
// SoundFacadeSoundEffectInfo: one designer-made sound-effect group. A request names the group;
// the group picks a clip at random for every start and carries the playback settings the
// player takes when it starts.

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/sound/Mixer.h"
#include "platform/sound/SoundClip.h"
#include "platform/sound/SoundSource.h"

class SoundFacadeSoundEffectInfo {
    KELMO_RECORD(SoundFacadeSoundEffectInfo, "SoundFacadeSoundEffectInfo")
public:
    std::string soundGroupName;
    std::vector<platform::Ref<platform::SoundClip>> audioClips;
    /// The output group of the player.
    platform::Ref<platform::MixerGroup> mixer;
    /// Priority for stealing a player when the pool is exhausted; higher survives.
    int poolPriority = 0;
    float volume = 1.0f;
    float pitch = 1.0f;
    float pan = 0.0f;
    /// Spatial blend: 0 = 2D, 1 = 3D.
    float space = 0.0f;
    float reverbZoneMix = 1.0f;
    float dopplerLevel = 0.0f;
    platform::SoundRolloff rolloffMode = platform::SoundRolloff::Logarithmic;
    float minDistance = 1.0f;
    float spread = 0.0f;
    float maxDistance = 500.0f;

    /// A clip drawn uniformly with the engine's random range; empty when there is none.
    platform::Ref<platform::SoundClip> GetClip() const;

    static void Reflect(platform::TypeBuilder<SoundFacadeSoundEffectInfo>& t);
};
