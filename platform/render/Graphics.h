#pragma once
// Graphics: submitting meshes for drawing in the current frame. Headless, each submission is recorded as a
// `DrawCall`; the engine clears the record at the start of every frame, so after a frame it holds exactly
// that frame's draws (draws submitted between frames, by tests or load hooks, join the next frame's record
// until it starts).
//
// The state lives in the engine (`GraphicsState`, installed by it); without an engine a
// process-wide default serves.

#include <array>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4.h"
#include "platform/math/Vector3.h"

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

/// Which line facility drew a line (DebugLines.h).
enum class LineKind { Debug, EditorOverlay };

/// One recorded line of this frame.
struct LineRecord {
    LineKind kind = LineKind::Debug;
    Vector3 from;
    Vector3 to;
    Color colour;
};

/// What an immediate primitive is (ImmediateDraw.h).
enum class PrimitiveKind { Triangle, Quad, Line };

/// One recorded immediate primitive: its first `pointCount` points, drawn in `colour` (the
/// colour of the material pass active when it was drawn).
struct ImmediatePrimitive {
    PrimitiveKind kind = PrimitiveKind::Triangle;
    std::array<Vector3, 4> points{};
    int pointCount = 0;
    Color colour;
    Ref<Material> material;
};

/// What the engine keeps for drawing: this frame's draws, lines and immediate primitives. The
/// lists are cleared, not freed, at the start of each frame, so a warm frame allocates nothing.
struct GraphicsState {
    std::vector<DrawCall> frameDraws;
    std::vector<LineRecord> frameLines;
    std::vector<ImmediatePrimitive> framePrimitives;

    // Immediate drawing: the active pass (set by Material::SetPass) and the saved matrices.
    bool hasActivePass = false;
    Color activePassColour;
    Ref<Material> activePassMaterial;
    Color overlayColour = Color::white();
    Matrix4 drawingMatrix = Matrix4::identity();
    std::vector<Matrix4> savedMatrices;

    /// Called by the engine at the start of each frame.
    void BeginFrame() {
        frameDraws.clear();
        frameLines.clear();
        framePrimitives.clear();
        hasActivePass = false;
        activePassMaterial.Reset();
    }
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
