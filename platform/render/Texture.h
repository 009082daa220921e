#pragma once
// Texture: an image asset of width × height RGBA byte pixels, rows from the bottom up. Pixel
// changes are staged in memory and take effect for drawing when `Apply` uploads them (headless,
// the upload only counts). Textures made at run time belong to the engine and live until quit.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/ColorBytes.h"

namespace platform {

class Texture final : public Object {
    KELMO_OBJECT(Texture, Object, "platform.Texture")
public:
    Texture() = default;

    /// A new texture of `width` × `height` transparent black pixels, owned by the engine.
    /// Sizes below 1 throw ArgumentOutOfRangeError ("width" or "height").
    static Ref<Texture> Create(int width, int height);
    /// A new texture holding `pixels` (width × height of them, rows from the bottom up; another
    /// count throws ArgumentError), owned by the engine.
    static Ref<Texture> Create(int width, int height, std::vector<ColorBytes> pixels);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<ColorBytes>& pixels() const { return pixels_; }

    /// The pixel at (x, y); outside the texture throws IndexOutOfRangeError.
    ColorBytes GetPixel(int x, int y) const;
    /// Sets every pixel to `colour` (converted to bytes).
    void Fill(Color colour);
    /// Sets the pixels from `colours`, row by row; the count must be width × height, else
    /// ArgumentError.
    void SetPixels(const std::vector<Color>& colours);
    /// Uploads the staged pixels.
    void Apply();
    /// How many times the pixels were uploaded.
    int applyCount() const { return applyCount_; }

    /// The texture's kind and pixel format, as diagnostics name them: the engine has one kind,
    /// "Texture2D", of one format, "RGBA32" (four bytes a pixel).
    std::string_view kindName() const { return "Texture2D"; }
    std::string_view formatName() const { return "RGBA32"; }
    /// Width × height × 4 bytes.
    std::int64_t RuntimeMemorySize() const override {
        return static_cast<std::int64_t>(width_) * static_cast<std::int64_t>(height_) * 4;
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<ColorBytes> pixels_;
    int applyCount_ = 0;
};

}  // namespace platform
