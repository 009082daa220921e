#pragma once
// ImmediateDraw: triangles, quads and lines drawn at once in world space, in the colour of the
// material pass made active with `Material::SetPass` (each frame starts with none). Headless,
// every primitive is recorded in this frame's `GraphicsState::framePrimitives` with its kind,
// points and colour; the list keeps its memory between frames.
//
// A primitive drawn while no pass is active logs an error and is not drawn. `SaveMatrices` and
// `RestoreMatrices` keep the drawing matrix on a stack; a restore without a save logs an error
// and changes nothing.

#include <vector>

#include "platform/math/Matrix4.h"
#include "platform/math/Vector3.h"
#include "platform/render/Graphics.h"

namespace platform {

class ImmediateDraw {
public:
    static void SaveMatrices();
    static void RestoreMatrices();
    /// How many saves are not restored yet.
    static int savedMatrixDepth();

    static void Triangle(Vector3 a, Vector3 b, Vector3 c);
    static void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d);
    static void Line(Vector3 from, Vector3 to);

    /// The primitives recorded since the current (or last) frame began.
    static const std::vector<ImmediatePrimitive>& framePrimitives();
};

}  // namespace platform
