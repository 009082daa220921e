#pragma once
// Graphics: submitting meshes for drawing in the current frame. Headless, each submission is recorded as a
// `DrawCall`; the engine clears the record at the start of every frame, so after a frame it holds exactly
// that frame's draws (draws submitted between frames, by tests or load hooks, join the next frame's record
// until it starts).
//
// The state lives in the engine (`GraphicsState`, installed by it); without an engine a
// process-wide default serves.

#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Matrix4.h"

namespace platform {

class Camera;
class Material;
class Mesh;

/// One recorded draw: the mesh placed by `matrix` (local to world), drawn with `material`
/// on `layer` in `camera` (empty: every camera), sub-mesh `subMeshIndex`.
struct DrawCall {
    Ref<Mesh> mesh;
    Matrix4 matrix;
    Ref<Material> material;
    int layer = 0;
    Ref<Camera> camera;
    int subMeshIndex = 0;
};

/// What the engine keeps for drawing: this frame's draws.
struct GraphicsState {
    std::vector<DrawCall> frameDraws;

    /// Called by the engine at the start of each frame.
    void BeginFrame() { frameDraws.clear(); }
};

class Graphics {
public:
    /// Draws `mesh` in this frame. An empty mesh throws ArgumentNullError("mesh"); a sub-mesh
    /// index outside the mesh's sub-meshes logs an error and draws nothing. An empty material
    /// is recorded as it is.
    static void DrawMesh(const Ref<Mesh>& mesh, const Matrix4& matrix, const Ref<Material>& material,
                         int layer, const Ref<Camera>& camera = {}, int subMeshIndex = 0);

    /// The draws recorded since the current (or last) frame began.
    static const std::vector<DrawCall>& frameDraws();

    static GraphicsState& State();
    /// The engine installs its state (null: back to the default).
    static void Install(GraphicsState* state);
};

}  // namespace platform
