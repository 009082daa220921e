#pragma once
// Encoded images for tests: PNG and JPEG files of one colour, made in memory.

#include <string>

#include "platform/math/ColorBytes.h"

namespace kelmo::test {

/// A PNG file of `width` × `height` pixels; the bottom-left pixel is `corner`, all others `fill`.
std::string MakePng(int width, int height, platform::ColorBytes fill,
                    platform::ColorBytes corner = platform::ColorBytes(0, 0, 0, 255));
/// A JPEG file of `width` × `height` pixels of `fill` (opaque; JPEG is lossy).
std::string MakeJpeg(int width, int height, platform::ColorBytes fill);

}  // namespace kelmo::test
