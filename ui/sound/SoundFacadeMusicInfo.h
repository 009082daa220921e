#pragma once
// SoundFacadeMusicInfo: one designer-made music group: clips referenced directly or by their
// resource paths, a volume and a stereo pan for the track that plays it.

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/sound/SoundClip.h"

class SoundFacadeMusicInfo {
    KELMO_RECORD(SoundFacadeMusicInfo, "SoundFacadeMusicInfo")
public:
    std::string musicGroupName;
    std::vector<platform::Ref<platform::SoundClip>> audioClips;
    /// Resource paths of clips, used when `audioClips` is empty.
    std::vector<std::string> resourceLoadedAudioClips;
    float volume = 1.0f;
    float pan = 0.0f;

    /// A clip drawn uniformly from `audioClips`; else a path drawn from
    /// `resourceLoadedAudioClips` and loaded from the resources (empty when that asset is not
    /// a clip); else empty.
    platform::Ref<platform::SoundClip> GetClip() const;

    static void Reflect(platform::TypeBuilder<SoundFacadeMusicInfo>& t);
};
