/*
 * Checks each submitted mesh and appends it to the draw list of the graphics state in force, which
 * is the installed one or else a default.
 */
#include "platform/render/Graphics.h"

#include <string>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace platform {

namespace {
// Held as a plain pointer and not deleted here, so an installed state must outlive its use;
// install null before destroying it.
GraphicsState* g_installed = nullptr;

// Built on the first call, so it is ready even when another source file's static initialisation
// asks for it.
GraphicsState& DefaultState() {
    static GraphicsState state;
    return state;
}
}  // namespace

GraphicsState& Graphics::State() {
    return g_installed ? *g_installed : DefaultState();
}

void Graphics::Install(GraphicsState* state) {
    g_installed = state;
}

const std::vector<DrawCall>& Graphics::frameDraws() {
    return State().frameDraws;
}

void Graphics::DrawMesh(const Ref<Mesh>& mesh, const Matrix4& matrix, const Ref<Material>& material,
                        int layer, const Ref<Camera>& camera, int subMeshIndex) {
    if (!mesh)
        throw ArgumentNullError("mesh");
    // Reads the mesh, so it must follow the empty check. With 2 sub-meshes, 0 and 1 pass and 2 is
    // refused.
    if (subMeshIndex < 0 || subMeshIndex >= mesh->subMeshCount()) {
        Log::Error("DrawMesh: sub-mesh index " + std::to_string(subMeshIndex) + " is out of range for " +
                   mesh->name());
        return;
    }
    State().frameDraws.push_back({mesh, matrix, material, layer, camera, subMeshIndex});
}

}  // namespace platform
