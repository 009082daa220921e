#include "platform/render/Material.h"

#include <utility>

namespace platform {

Ref<Material> Material::Create(std::string name) {
    Ref<Material> material = DataAsset::Create<Material>();
    if (material)
        material->SetName(std::move(name));
    return material;
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::Material)
