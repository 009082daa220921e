#pragma once
// Renderers: components that draw their object's geometry with shared materials, one per
// sub-mesh. `Renderer` is the base; `MeshRenderer` draws the mesh of the MeshFilter on its
// object; `SkinnedMeshRenderer` holds its own mesh (drawn headless in its rest shape).
// A disabled renderer, or one on an object inactive in the hierarchy, draws nothing.
// A renderer may carry its own `MaterialOverrides`: property values that stand for those of its
// shared materials on this renderer only, leaving the shared assets untouched.

#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialProperties.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace platform {

class Renderer : public Component {
    KELMO_OBJECT(Renderer, Component, "platform.Renderer")
public:
    /// The material assets, by sub-mesh index; shared with every renderer that names them.
    const std::vector<Ref<Material>>& sharedMaterials() const { return sharedMaterials_; }
    void SetSharedMaterials(std::vector<Ref<Material>> materials) { sharedMaterials_ = std::move(materials); }
    /// The first shared material, or empty when there is none.
    Ref<Material> sharedMaterial() const {
        return sharedMaterials_.empty() ? Ref<Material>() : sharedMaterials_.front();
    }
    /// Replaces the first shared material (adds one when there is none).
    void SetSharedMaterial(Ref<Material> material);

    /// Replaces this renderer's overrides with a copy of `overrides` (later changes to the
    /// caller's value do not reach the renderer); an empty value clears them. Run-time state:
    /// copies of the renderer start without overrides.
    void SetOverrides(const MaterialOverrides& overrides) { overrides_ = overrides; }
    const MaterialOverrides& overrides() const { return overrides_; }

    static void Reflect(TypeBuilder<Renderer>& t) {
        t.Field("sharedMaterials", &Renderer::sharedMaterials_, kSerialized);
    }

protected:
    Renderer() = default;

private:
    std::vector<Ref<Material>> sharedMaterials_;
    MaterialOverrides overrides_;
};

class MeshRenderer : public Renderer {
    KELMO_OBJECT(MeshRenderer, Renderer, "platform.MeshRenderer")
public:
    MeshRenderer() = default;
};

class SkinnedMeshRenderer : public Renderer {
    KELMO_OBJECT(SkinnedMeshRenderer, Renderer, "platform.SkinnedMeshRenderer")
public:
    SkinnedMeshRenderer() = default;

    /// The mesh in its rest shape; may be empty.
    const Ref<Mesh>& sharedMesh() const { return sharedMesh_; }
    void SetSharedMesh(Ref<Mesh> mesh) { sharedMesh_ = std::move(mesh); }

    static void Reflect(TypeBuilder<SkinnedMeshRenderer>& t) {
        t.Field("sharedMesh", &SkinnedMeshRenderer::sharedMesh_, kSerialized);
    }

private:
    Ref<Mesh> sharedMesh_;
};

}  // namespace platform
