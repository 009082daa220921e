/*
 * Makes encoded images in memory: Pixels fills a buffer with four bytes per pixel, and the
 * stb_image_write encoders hand their output to Append, which collects it in the returned string.
 */
#include "tests/support/ImageBytes.h"

#include <stb_image_write.h>

#include <vector>

namespace kelmo::test {

namespace {

// An encoder may deliver its file in several pieces, so each piece is added to the end and nothing
// is overwritten.
void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

std::vector<unsigned char> Pixels(int width, int height, platform::ColorBytes fill) {
    std::vector<unsigned char> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(), {fill.r, fill.g, fill.b, fill.a});
    return pixels;
}

}  // namespace

std::string MakePng(int width, int height, platform::ColorBytes fill, platform::ColorBytes corner) {
    std::vector<unsigned char> pixels = Pixels(width, height, fill);
    // Rows are written from the top down, so the bottom-left pixel starts the last row.
    const std::size_t last = static_cast<std::size_t>(height - 1) * static_cast<std::size_t>(width) * 4;
    // In a 4 × 3 image the last row starts at byte 2 * 4 * 4 = 32. Width and height must be at
    // least 1, or the index falls outside the buffer.
    pixels[last] = corner.r;
    pixels[last + 1] = corner.g;
    pixels[last + 2] = corner.b;
    pixels[last + 3] = corner.a;
    std::string out;
    stbi_write_png_to_func(&Append, &out, width, height, 4, pixels.data(), width * 4);
    return out;
}

std::string MakeJpeg(int width, int height, platform::ColorBytes fill) {
    fill.a = 255;
    const std::vector<unsigned char> pixels = Pixels(width, height, fill);
    std::string out;
    // 95 is the quality on stb's scale of 1 to 100, so decoded colours are close to `fill` but
    // need not be equal.
    stbi_write_jpg_to_func(&Append, &out, width, height, 4, pixels.data(), 95);
    return out;
}

}  // namespace kelmo::test
