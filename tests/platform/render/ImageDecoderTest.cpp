/*
 * Checks decoding of PNG and JPEG bytes into pixels, the refusal of unusable input, and the step
 * from bytes to an engine texture. Only the texture test builds a harness; the plain decoder is
 * called without one. Refusal means an empty result, not an exception.
 */
#include "platform/render/ImageDecoder.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/EngineHarness.h"
#include "tests/support/ImageBytes.h"

namespace {

using platform::ColorBytes;
using platform::DecodeImage;

TEST(ImageDecoder, DecodesPngAndJpegWithRowsFromTheBottomUp) {
    const ColorBytes fill(200, 40, 10, 128);
    // One odd pixel reveals the row order. PNG stores its top row first, so the rows must be
    // flipped for index 0 to be bottom-left and index 11 top-right.
    const ColorBytes corner(1, 2, 3, 4);
    std::optional<platform::DecodedImage> png = DecodeImage(kelmo::test::MakePng(4, 3, fill, corner));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 4);
    EXPECT_EQ(png->height, 3);
    ASSERT_EQ(png->pixels.size(), 12u);
    EXPECT_EQ(png->pixels[0], corner);  // bottom-left
    EXPECT_EQ(png->pixels[11], fill);

    std::optional<platform::DecodedImage> jpeg =
        DecodeImage(kelmo::test::MakeJpeg(16, 8, ColorBytes(0, 0, 255, 255)));
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->width, 16);
    EXPECT_EQ(jpeg->height, 8);
    // JPEG is lossy, so blue is only required to be close to 255; it carries no alpha, so pixels
    // come out opaque.
    EXPECT_GT(jpeg->pixels[0].b, 230);
    EXPECT_EQ(jpeg->pixels[0].a, 255);
}

// A PNG header claiming `width` × `height` (the rest of the file is cut off).
std::string PngHeader(std::uint32_t width, std::uint32_t height) {
    std::string png = kelmo::test::MakePng(1, 1, ColorBytes(0, 0, 0, 255));
    // PNG integers are big-endian: 9000 is written as 00 00 23 28.
    auto put = [&png](std::size_t at, std::uint32_t v) {
        png[at] = static_cast<char>(v >> 24);
        png[at + 1] = static_cast<char>(v >> 16);
        png[at + 2] = static_cast<char>(v >> 8);
        png[at + 3] = static_cast<char>(v);
    };
    // The signature takes 8 bytes and the chunk's length and type 4 each, so the width starts at
    // 16 and the height at 20.
    put(16, width);  // IHDR's width and height follow the signature and the chunk head
    put(20, height);
    return png;
}

TEST(ImageDecoder, RefusesOtherFormatsDamagedFilesAndOversizedImages) {
    const std::string png = kelmo::test::MakePng(2, 2, ColorBytes(9, 9, 9, 255));
    const std::string bmp = "BM" + std::string(60, '\0');
    // The 20-byte cut ends between width and height. 9000 × 1 has few pixels but one long side,
    // 4097 × 4097 is just above 4096 squared, and the last product does not fit in 32 bits.
    for (const std::string& bytes :
         {std::string(), std::string("not an image"), bmp, png.substr(0, 20), png.substr(0, png.size() / 2),
          PngHeader(9000, 1), PngHeader(4097, 4097), PngHeader(0x7FFFFFFF, 0x7FFFFFFF)}) {
        EXPECT_FALSE(DecodeImage(bytes)) << bytes.size() << " bytes";
    }
}

TEST(ImageDecoder, DecodeTextureMakesAnEngineTexture) {
    kelmo::test::EngineHarness h;
    platform::Ref<platform::Texture> texture =
        platform::DecodeTexture(kelmo::test::MakePng(8, 8, ColorBytes(5, 6, 7, 8)));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 8);
    EXPECT_EQ(texture->GetPixel(7, 7), ColorBytes(5, 6, 7, 8));
    EXPECT_FALSE(platform::DecodeTexture("junk"));
}

}  // namespace
