/*
 * Records immediate shapes in the current graphics state and keeps a stack of drawing matrices
 * there. The three shape methods share Record, which stamps each shape with the colour and
 * material that Material::SetPass left in the state. Points are stored as given; the drawing
 * matrix is not applied to them here.
 */
#include "platform/render/ImmediateDraw.h"

#include "platform/core/Log.h"

namespace platform {

namespace {
// The list must hold at most 4 points, the size of the primitive's array; the callers below pass
// 2, 3 or 4.
void Record(PrimitiveKind kind, std::initializer_list<Vector3> points) {
    GraphicsState& state = Graphics::State();
    if (!state.hasActivePass) {
        Log::Error("Immediate drawing needs an active material pass (Material::SetPass) first");
        return;
    }
    ImmediatePrimitive& primitive = state.framePrimitives.emplace_back();
    primitive.kind = kind;
    primitive.pointCount = 0;
    for (const Vector3& p : points)
        primitive.points[static_cast<std::size_t>(primitive.pointCount++)] = p;
    // Copied now, so a later SetPass changes only the primitives drawn after it.
    primitive.colour = state.activePassColour;
    primitive.material = state.activePassMaterial;
}
}  // namespace

// Saving leaves the current matrix in force. GraphicsState::BeginFrame does not empty the stack,
// so a save without its restore carries over into later frames.
void ImmediateDraw::SaveMatrices() {
    GraphicsState& state = Graphics::State();
    state.savedMatrices.push_back(state.drawingMatrix);
}

void ImmediateDraw::RestoreMatrices() {
    GraphicsState& state = Graphics::State();
    if (state.savedMatrices.empty()) {
        Log::Error("RestoreMatrices: no matrices were saved");
        return;
    }
    state.drawingMatrix = state.savedMatrices.back();
    state.savedMatrices.pop_back();
}

int ImmediateDraw::savedMatrixDepth() {
    return static_cast<int>(Graphics::State().savedMatrices.size());
}

void ImmediateDraw::Triangle(Vector3 a, Vector3 b, Vector3 c) {
    Record(PrimitiveKind::Triangle, {a, b, c});
}

void ImmediateDraw::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    Record(PrimitiveKind::Quad, {a, b, c, d});
}

void ImmediateDraw::Line(Vector3 from, Vector3 to) {
    Record(PrimitiveKind::Line, {from, to});
}

const std::vector<ImmediatePrimitive>& ImmediateDraw::framePrimitives() {
    return Graphics::State().framePrimitives;
}

}  // namespace platform
