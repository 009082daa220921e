#pragma once
// SoundClip: a sound asset. Headless, nothing is decoded: a clip is its name (the file's) and
// its length in seconds, read from a descriptor in the app package,
//   assets/resources/sounds/Splash.json: {"type": "platform.SoundClip", "fields": {"length": 1.25}}
// and loaded by path (`Resources::Load<SoundClip>("sounds/Splash")`) or referenced from content
// like any data asset. Clips made at run time belong to the engine and live until quit.

#include <string>

#include "platform/content/DataAsset.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"

namespace platform {

class SoundClip final : public DataAsset {
    KELMO_OBJECT(SoundClip, DataAsset, "platform.SoundClip")
public:
    SoundClip() = default;

    /// A clip of `length` seconds (a negative or non-finite length counts as 0).
    static Ref<SoundClip> Create(std::string name, float length);

    /// Seconds; never negative.
    float length() const;

    static void Reflect(TypeBuilder<SoundClip>& t) { t.Field("length", &SoundClip::length_, kSerialized); }

private:
    float length_ = 0.0f;
};

}  // namespace platform
