/*
 * Supplies the clip for each start of a group and lists the group's fields for the engine's
 * reflection, so that they can be serialized. The drawing keeps no state, so the same clip may
 * come up twice in a row.
 */
#include "ui/sound/SoundFacadeSoundEffectInfo.h"

#include "platform/math/Random.h"

platform::Ref<platform::SoundClip> SoundFacadeSoundEffectInfo::GetClip() const {
    if (audioClips.empty())
        return {};
    // The upper bound is exclusive: three clips give an index from 0 to 2. The empty list is
    // handled first because it has no valid index.
    return audioClips[static_cast<std::size_t>(
        platform::Random::Range(0, static_cast<int>(audioClips.size())))];
}

// Each string equals its member's name and identifies the field in serialized data, so renaming a
// member and its string affects existing data. A new setting needs its own line here.
void SoundFacadeSoundEffectInfo::Reflect(platform::TypeBuilder<SoundFacadeSoundEffectInfo>& t) {
    t.Field("soundGroupName", &SoundFacadeSoundEffectInfo::soundGroupName, platform::kSerialized);
    t.Field("audioClips", &SoundFacadeSoundEffectInfo::audioClips, platform::kSerialized);
    t.Field("mixer", &SoundFacadeSoundEffectInfo::mixer, platform::kSerialized);
    t.Field("poolPriority", &SoundFacadeSoundEffectInfo::poolPriority, platform::kSerialized);
    t.Field("volume", &SoundFacadeSoundEffectInfo::volume, platform::kSerialized);
    t.Field("pitch", &SoundFacadeSoundEffectInfo::pitch, platform::kSerialized);
    t.Field("pan", &SoundFacadeSoundEffectInfo::pan, platform::kSerialized);
    t.Field("space", &SoundFacadeSoundEffectInfo::space, platform::kSerialized);
    t.Field("reverbZoneMix", &SoundFacadeSoundEffectInfo::reverbZoneMix, platform::kSerialized);
    t.Field("dopplerLevel", &SoundFacadeSoundEffectInfo::dopplerLevel, platform::kSerialized);
    t.Field("rolloffMode", &SoundFacadeSoundEffectInfo::rolloffMode, platform::kSerialized);
    t.Field("minDistance", &SoundFacadeSoundEffectInfo::minDistance, platform::kSerialized);
    t.Field("spread", &SoundFacadeSoundEffectInfo::spread, platform::kSerialized);
    t.Field("maxDistance", &SoundFacadeSoundEffectInfo::maxDistance, platform::kSerialized);
}
