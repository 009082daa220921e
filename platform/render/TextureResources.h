#pragma once
// TextureResources: textures loadable by path below assets/resources/, as PNG files
// ("icons/Coin" is resources/icons/Coin.png). Each load decodes the file into a new texture
// owned by the engine; a missing file, an unsafe path (absolute, or leading out of the folder)
// or a file that does not decode gives an empty ref (nothing is logged for a missing path, an
// error for a file that does not decode).

#include <string_view>

#include "platform/core/Ref.h"
#include "platform/render/Texture.h"

namespace platform {

class TextureResources {
public:
    static Ref<Texture> Load(std::string_view path);
};

}  // namespace platform
