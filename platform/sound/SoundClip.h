#pragma once
// SoundClip: a sound asset. Headless, nothing is decoded: a clip is its name (the file's) and
// its length in seconds, read from a descriptor in the app package,
//   assets/resources/sounds/Splash.json: {"type": "platform.SoundClip", "fields": {"length": 1.25}}
// with optional "channels" (default 1) and "loadType" (`SoundLoadType`, default DecodedOnLoad),
// and loaded by path (`Resources::Load<SoundClip>("sounds/Splash")`) or referenced from content
// like any data asset. Clips made at run time belong to the engine and live until quit.

#include <cstdint>
#include <string>

#include "platform/content/DataAsset.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"

namespace platform {

/// How a clip's samples are held once loaded (headless, nothing is held; diagnostics show it).
enum class SoundLoadType { DecodedOnLoad = 0, KeptCompressed = 1, StreamedFromPackage = 2 };

}  // namespace platform

KELMO_ENUM(platform::SoundLoadType, "platform.SoundLoadType",
           {{platform::SoundLoadType::DecodedOnLoad, "DecodedOnLoad"},
            {platform::SoundLoadType::KeptCompressed, "KeptCompressed"},
            {platform::SoundLoadType::StreamedFromPackage, "StreamedFromPackage"}})

namespace platform {

class SoundClip final : public DataAsset {
    KELMO_OBJECT(SoundClip, DataAsset, "platform.SoundClip")
public:
    SoundClip() = default;

    /// A clip of `length` seconds (a negative or non-finite length counts as 0).
    static Ref<SoundClip> Create(std::string name, float length, int channels = 1,
                                 SoundLoadType loadType = SoundLoadType::DecodedOnLoad);

    /// Seconds; never negative.
    float length() const;
    /// At least 1 (content below 1 reads 1).
    int channels() const { return channels_ > 0 ? channels_ : 1; }
    SoundLoadType loadType() const { return loadType_; }

    /// The samples it would hold decoded: length × 44,100 a second (rounded up) × channels × 2
    /// bytes, whatever the load type.
    std::int64_t RuntimeMemorySize() const override;

    static void Reflect(TypeBuilder<SoundClip>& t) {
        t.Field("length", &SoundClip::length_, kSerialized);
        t.Field("channels", &SoundClip::channels_, kSerialized);
        t.Field("loadType", &SoundClip::loadType_, kSerialized);
    }

private:
    float length_ = 0.0f;
    int channels_ = 1;
    SoundLoadType loadType_ = SoundLoadType::DecodedOnLoad;
};

}  // namespace platform
