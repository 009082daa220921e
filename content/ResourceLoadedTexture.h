#pragma once
// VeskaEngine::ResourceLoadedTexture: a designer-set texture reference, either a texture assigned
// directly (which wins) or a path below assets/resources/ loaded when asked for (again at each
// ask; see platform/render/TextureResources.h).

#include <string>
#include <string_view>

#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/render/Texture.h"

namespace VeskaEngine {

struct ResourceLoadedTexture {
    KELMO_RECORD(ResourceLoadedTexture, "VeskaEngine.ResourceLoadedTexture")
public:
    static constexpr std::string_view LOG_TAG = "[ResourceLoadedTexture] ";

    std::string _resourcePath;
    platform::Ref<platform::Texture> _preLoadedTexture;

    platform::Ref<platform::Texture> _pTexture() const;
    bool _pIsValid() const { return _preLoadedTexture.IsSet() || !_resourcePath.empty(); }
    /// The texture's text form when one is assigned, else the path.
    std::string ToString() const;

    static void Reflect(platform::TypeBuilder<ResourceLoadedTexture>& t) {
        t.Field("_resourcePath", &ResourceLoadedTexture::_resourcePath, platform::kSerialized);
        t.Field("_preLoadedTexture", &ResourceLoadedTexture::_preLoadedTexture, platform::kSerialized);
    }
};

}  // namespace VeskaEngine
