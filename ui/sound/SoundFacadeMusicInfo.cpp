/*
 * Picks the clip for a music group at the moment it is asked for, preferring direct references to
 * resource paths, and registers the group's fields for serialization.
 */
#include "ui/sound/SoundFacadeMusicInfo.h"

#include "platform/content/Resources.h"
#include "platform/math/Random.h"

platform::Ref<platform::SoundClip> SoundFacadeMusicInfo::GetClip() const {
    // The emptiness test keeps the draw from indexing an empty list; with 3 clips the index is 0,
    // 1 or 2. An unset entry drawn here is returned as it is, without falling back to the paths.
    if (!audioClips.empty())
        return audioClips[static_cast<std::size_t>(
            platform::Random::Range(0, static_cast<int>(audioClips.size())))];
    if (!resourceLoadedAudioClips.empty()) {
        const std::string& path = resourceLoadedAudioClips[static_cast<std::size_t>(
            platform::Random::Range(0, static_cast<int>(resourceLoadedAudioClips.size())))];
        return platform::Resources::Load<platform::SoundClip>(path);
    }
    return {};
}

void SoundFacadeMusicInfo::Reflect(platform::TypeBuilder<SoundFacadeMusicInfo>& t) {
    t.Field("musicGroupName", &SoundFacadeMusicInfo::musicGroupName, platform::kSerialized);
    t.Field("audioClips", &SoundFacadeMusicInfo::audioClips, platform::kSerialized);
    t.Field("resourceLoadedAudioClips", &SoundFacadeMusicInfo::resourceLoadedAudioClips,
            platform::kSerialized);
    t.Field("volume", &SoundFacadeMusicInfo::volume, platform::kSerialized);
    t.Field("pan", &SoundFacadeMusicInfo::pan, platform::kSerialized);
}
