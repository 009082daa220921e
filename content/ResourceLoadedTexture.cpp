/*
 * Resolves a designer's texture reference to a texture or to its text form, testing the assigned
 * texture before the path.
 */
#include "content/ResourceLoadedTexture.h"

#include "platform/render/TextureResources.h"

KELMO_REGISTER_TYPE(VeskaEngine::ResourceLoadedTexture)

namespace VeskaEngine {

platform::Ref<platform::Texture> ResourceLoadedTexture::_pTexture() const {
    // IsSet can hold for a reference that is null, as ToString allows for; the path isn't tried
    // then.
    if (_preLoadedTexture.IsSet())
        return _preLoadedTexture;
    if (!_resourcePath.empty())
        return platform::TextureResources::Load(_resourcePath);
    return {};
}

std::string ResourceLoadedTexture::ToString() const {
    if (_preLoadedTexture.IsSet())
        return _preLoadedTexture ? _preLoadedTexture->ToString() : std::string("null");
    return _resourcePath;
}

}  // namespace VeskaEngine
