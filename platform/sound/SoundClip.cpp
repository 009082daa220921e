/*
 * Creates clips and corrects their numbers on reading: the fields keep whatever was stored, and
 * RuntimeMemorySize goes through length() and channels() to work from usable values.
 */
#include "platform/sound/SoundClip.h"

#include <cmath>
#include <utility>

namespace platform {

Ref<SoundClip> SoundClip::Create(std::string name, float length, int channels, SoundLoadType loadType) {
    Ref<SoundClip> clip = DataAsset::Create<SoundClip>();
    if (clip) {
        clip->SetName(std::move(name));
        clip->length_ = length;
        clip->channels_ = channels;
        clip->loadType_ = loadType;
    }
    return clip;
}

float SoundClip::length() const {
    // Content may write any number; a clip never plays for a negative or undefined time.
    return std::isfinite(length_) && length_ > 0.0f ? length_ : 0.0f;
}

std::int64_t SoundClip::RuntimeMemorySize() const {
    constexpr double kSamplesPerSecond = 44100.0;
    // For 1.25 seconds in mono this is 55125 samples, so 110250 bytes.
    const auto samples =
        static_cast<std::int64_t>(std::ceil(static_cast<double>(length()) * kSamplesPerSecond));
    return samples * channels() * 2;
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::SoundClip)
