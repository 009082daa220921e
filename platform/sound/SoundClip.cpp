#include "platform/sound/SoundClip.h"

#include <cmath>
#include <utility>

namespace platform {

Ref<SoundClip> SoundClip::Create(std::string name, float length) {
    Ref<SoundClip> clip = DataAsset::Create<SoundClip>();
    if (clip) {
        clip->SetName(std::move(name));
        clip->length_ = length;
    }
    return clip;
}

float SoundClip::length() const {
    // Content may write any number; a clip never plays for a negative or undefined time.
    return std::isfinite(length_) && length_ > 0.0f ? length_ : 0.0f;
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::SoundClip)
