/*
 * Turns a resource path into a file below the package folder, reads it whole and decodes it, with
 * no cache between calls.
 */
#include "platform/render/TextureResources.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "platform/content/AssetDatabase.h"
#include "platform/core/Log.h"
#include "platform/render/ImageDecoder.h"

namespace platform {

Ref<Texture> TextureResources::Load(std::string_view path) {
    const std::string assetPath = "resources/" + std::string(path);
    // The check covers the joined path, before the file system is touched.
    if (path.empty() || !AssetDatabase::IsSafeAssetPath(assetPath))
        return {};
    const std::filesystem::path file =
        std::filesystem::path(AssetDatabase::Current().appPackageDir()) / (assetPath + ".png");
    // With an error code, a failed query counts as no file instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return {};
    // Binary mode keeps line-ending translation from altering the image bytes.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    Ref<Texture> texture = DecodeTexture(bytes.str());
    if (!texture)
        Log::Error("Texture resource '" + std::string(path) +
                   "' is not a PNG or JPEG image within the size limits");
    return texture;
}

}  // namespace platform
