/*
 * Builds textures in memory and edits their staged pixels. Both Create overloads check the size
 * first, fill a new object and hand it to the current asset database, returning a reference to the
 * adopted object. Later edits keep the pixel count at width times height, which the index
 * calculation in GetPixel relies on.
 */
#include "platform/render/Texture.h"

#include <memory>

#include "platform/content/AssetDatabase.h"
#include "platform/core/Errors.h"

namespace platform {

Ref<Texture> Texture::Create(int width, int height) {
    if (width < 1)
        throw ArgumentOutOfRangeError("width");
    if (height < 1)
        throw ArgumentOutOfRangeError("height");
    auto texture = std::make_unique<Texture>();
    texture->width_ = width;
    texture->height_ = height;
    // Each side is widened before multiplying, since the product of two large ints could overflow
    // int.
    texture->pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), ColorBytes());
    return Ref<Texture>(
        static_cast<Texture*>(&AssetDatabase::Current().AdoptRuntimeAsset(std::move(texture))));
}

Ref<Texture> Texture::Create(int width, int height, std::vector<ColorBytes> pixels) {
    if (width < 1)
        throw ArgumentOutOfRangeError("width");
    if (height < 1)
        throw ArgumentOutOfRangeError("height");
    if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        throw ArgumentError("The pixel count does not match the texture's size");
    auto texture = std::make_unique<Texture>();
    texture->width_ = width;
    texture->height_ = height;
    texture->pixels_ = std::move(pixels);
    return Ref<Texture>(
        static_cast<Texture*>(&AssetDatabase::Current().AdoptRuntimeAsset(std::move(texture))));
}

ColorBytes Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw IndexOutOfRangeError("The pixel lies outside the texture");
    // Rows are stored one after another: in a texture 4 wide, (1, 2) is element 2 * 4 + 1 = 9.
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

void Texture::Fill(Color colour) {
    pixels_.assign(pixels_.size(), ColorBytes(colour));
}

void Texture::SetPixels(const std::vector<Color>& colours) {
    // Checked before the first write, so a wrong count leaves the pixels as they were.
    if (colours.size() != pixels_.size())
        throw ArgumentError("Fewer colours than the texture has pixels");
    for (std::size_t i = 0; i < colours.size(); ++i)
        pixels_[i] = ColorBytes(colours[i]);
}

void Texture::Apply() {
    ++applyCount_;
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::Texture)
