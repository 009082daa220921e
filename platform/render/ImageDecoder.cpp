/*
 * Turns PNG or JPEG bytes into bottom-up RGBA pixels, and those into a texture. The bytes pass a
 * signature and length check, then a header read against the size caps, and only then a full
 * decode, so the cheap tests come before the costly one. A refusal at any of these steps gives an
 * empty result and logs nothing here.
 */
#include "platform/render/ImageDecoder.h"

#include <stb_image.h>

#include <climits>
#include <cstring>

namespace platform {

namespace {

// Looks at the leading bytes only, so a match does not mean the file will decode. Input shorter
// than a signature does not match it.
bool HasImageSignature(std::string_view bytes) {
    static constexpr std::string_view kPng("\x89PNG\r\n\x1A\n", 8);
    static constexpr std::string_view kJpeg("\xFF\xD8\xFF", 3);
    return bytes.starts_with(kPng) || bytes.starts_with(kJpeg);
}

}  // namespace

std::optional<DecodedImage> DecodeImage(std::string_view bytes) {
    // The decoder takes its length as an int, so a longer buffer must be refused before the cast
    // below narrows it.
    if (!HasImageSignature(bytes) || bytes.size() > static_cast<std::size_t>(INT_MAX))
        return std::nullopt;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    // The header alone first: the caps apply before the decoder allocates the pixels.
    if (!stbi_info_from_memory(data, length, &width, &height, &channels))
        return std::nullopt;
    // 8192 × 2048 is exactly the pixel cap and passes; 8192 × 2049 is refused although each side
    // is within its own cap.
    if (width < 1 || height < 1 || width > kMaxImageDimension || height > kMaxImageDimension ||
        static_cast<long long>(width) * height > kMaxImagePixels)
        return std::nullopt;
    int decodedWidth = 0;
    int decodedHeight = 0;
    // The final 4 asks for four bytes a pixel whatever the file holds. The decoder sets channels
    // to the file's own count, so it must not be used as the pixel stride.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &decodedWidth, &decodedHeight, &channels, 4);
    if (!pixels)
        return std::nullopt;
    // The caps were checked against the header's size and the copy below uses that size, so a
    // decode of any other size is freed and refused.
    if (decodedWidth != width || decodedHeight != height) {
        stbi_image_free(pixels);
        return std::nullopt;
    }
    DecodedImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // The decoder gives rows from the top down; textures keep them from the bottom up.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // With height 3, y = 0 reads decoder row 2 and y = 2 reads row 0.
        const stbi_uc* source = pixels + static_cast<std::size_t>(height - 1 - y) * rowBytes;
        ColorBytes* target =
            image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) {
            const stbi_uc* p = source + static_cast<std::size_t>(x) * 4;
            target[x] = ColorBytes(p[0], p[1], p[2], p[3]);
        }
    }
    stbi_image_free(pixels);
    return image;
}

Ref<Texture> DecodeTexture(std::string_view bytes) {
    std::optional<DecodedImage> image = DecodeImage(bytes);
    if (!image)
        return {};
    return Texture::Create(image->width, image->height, std::move(image->pixels));
}

}  // namespace platform
