// Received textures: arbitrary bytes are offered to the image decoder. Nothing may crash or
// allocate past the caps; a decoded image lies within them and holds exactly width × height
// pixels.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/render/ImageDecoder.h"

using kelmo::fuzz::Require;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kelmo::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<platform::DecodedImage> image = platform::DecodeImage(bytes);
    if (image) {
        Require(image->width >= 1 && image->width <= platform::kMaxImageDimension, "width within the cap");
        Require(image->height >= 1 && image->height <= platform::kMaxImageDimension, "height within the cap");
        Require(static_cast<long long>(image->width) * image->height <= platform::kMaxImagePixels,
                "pixels within the cap");
        Require(image->pixels.size() ==
                    static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height),
                "one pixel per position");
    }
    return 0;
}
