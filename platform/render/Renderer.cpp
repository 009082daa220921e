/*
 * Fills the first material slot in place, so the materials of the other sub-meshes keep their
 * positions, and registers the renderer types.
 */
#include "platform/render/Renderer.h"

namespace platform {

void Renderer::SetSharedMaterial(Ref<Material> material) {
    if (sharedMaterials_.empty()) {
        sharedMaterials_.push_back(std::move(material));
    } else {
        sharedMaterials_.front() = std::move(material);
    }
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::Renderer)
KELMO_REGISTER_TYPE(platform::MeshRenderer)
KELMO_REGISTER_TYPE(platform::SkinnedMeshRenderer)
