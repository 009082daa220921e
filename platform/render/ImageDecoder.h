#pragma once
// Image decoding for received and packaged textures: PNG and JPEG files (recognised by their
// signatures; every other format is refused) decoded to RGBA bytes. Images wider or taller
// than `kMaxImageDimension`, or with more than `kMaxImagePixels` pixels, are refused before
// any pixel memory is taken, so a hostile header cannot make the decoder allocate gigabytes.

#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/ColorBytes.h"
#include "platform/render/Texture.h"

namespace platform {

inline constexpr int kMaxImageDimension = 8192;
inline constexpr long long kMaxImagePixels = 4096LL * 4096LL;

struct DecodedImage {
    int width = 0;
    int height = 0;
    /// width × height pixels, rows from the bottom up (the texture's order).
    std::vector<ColorBytes> pixels;
};

/// The decoded image, or nothing when the bytes are not a PNG or JPEG file this decoder can
/// read within the caps. Needs no engine.
std::optional<DecodedImage> DecodeImage(std::string_view bytes);

/// A new engine-owned texture of the decoded image, or empty when `DecodeImage` refuses it.
Ref<Texture> DecodeTexture(std::string_view bytes);

}  // namespace platform
