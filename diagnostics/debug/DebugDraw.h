#pragma once
// DebugDraw: diagnostic shapes in world space. Line shapes (lines, axis tripods, grids, boxes,
// cylinders, stars, rectangles, circles) go through one exchangeable line function: the engine's
// debug lines by default, or the one a caller requests through `DrawLineFunc` for the next
// drawing call only. Filled triangles, quads and ring sectors are drawn in immediate mode with a
// material made from the shader "DebugDrawShader" (found and made once, then kept).
//
// Contracts:
// - Every public drawing function is one drawing call, also when it draws nothing; calls made
//   from inside another nest. A requested line function serves every line of the next outermost
//   call, nested calls included, and is cleared when it returns. A second request while one is
//   pending is ignored with the warning "Override draw-line function already set"; requesting
//   Null always clears.
// - A function draws nothing when a position, size, radius or angle it is given is not finite,
//   or when `res`, `arcLength` or `maxEdgeLength` is not above 0. One call draws at most
//   kMaxLinesPerShape lines; a shape that would need more stops there.
// - Nothing allocates per call: corners, star points and sector vertices share one 64-entry
//   buffer, so the functions are not re-entrant (a `transformPointFn` must not draw) and run on
//   the main thread only.
// - Angles are in radians.

#include <array>
#include <functional>
#include <optional>

#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace platform {
class Material;
class Shader;
class Transform;
}  // namespace platform

class DebugDraw {
public:
    enum class EDrawLineFunc { Null = 0, Debug = 1, EditorLines = 2 };
    using DDrawLineFunc = void (*)(platform::Vector3 start, platform::Vector3 end, platform::Color colour);
    /// Maps every computed point before it is drawn.
    using TransformPointFn = std::function<platform::Vector3(platform::Vector3)>;

    static constexpr float DefaultPlaneRes = 1.0f;
    static constexpr int kMaxLinesPerShape = 10000;

    /// Requests a line function for the next drawing call.
    static void DrawLineFunc(EDrawLineFunc func) { _setOverrideDrawLineFunc(func); }

    static void DrawLine_Debug(platform::Vector3 a, platform::Vector3 b, platform::Color c);
    static void DrawLine_EditorLines(platform::Vector3 a, platform::Vector3 b, platform::Color c);

    static void DrawLine(platform::Vector3 start, platform::Vector3 end, platform::Color colour);
    /// Red, green and blue lines along the rotated right, up and forward axes, scaled per axis.
    static void DrawTransform(platform::Vector3 position, platform::Quaternion rotation,
                              platform::Vector3 scale);
    /// A grid of `size` with spacing `res` on the plane through `pos` with `normal`; its axes are
    /// built from `fwdHint` ((0, 0, 1) when not given), so a normal parallel to it draws nothing.
    static void DrawPlane(platform::Vector3 pos, platform::Vector3 normal, float size, platform::Color colour,
                          std::optional<platform::Vector3> fwdHint = std::nullopt,
                          float res = DefaultPlaneRes);
    /// The grid on the plane {x : x · normal = distance}, centred at `pos` moved onto it.
    static void DrawPlane(platform::Vector3 pos, platform::Vector3 normal, float distance, float size,
                          platform::Color colour, std::optional<platform::Vector3> fwdHint = std::nullopt,
                          float res = DefaultPlaneRes);
    /// The grid on the plane (x, y, z) · p = −w.
    static void DrawPlane4(platform::Vector3 pos, platform::Vector4 plane, float size, platform::Color colour,
                           std::optional<platform::Vector3> fwdHint = std::nullopt,
                           float res = DefaultPlaneRes);
    /// The 12 edges of a box of half sizes `extents`, in the world's axes or `tm`'s (its
    /// position, axes and world scale).
    static void DrawBox(platform::Vector3 centre, platform::Vector3 extents, platform::Color colour,
                        const platform::Transform* tm = nullptr);
    /// An upright cylinder; segments at most `arcLength` long, at least 4.
    static void DrawCylinder(platform::Vector3 centre, float radius, float height, float arcLength,
                             platform::Color colour, const TransformPointFn& transformPointFn = {});
    /// 24 lines from six outer points to the corners of an inner cube.
    static void DrawStar(platform::Vector3 pos, float innerRadius, float outerRadius, platform::Color colour,
                         const platform::Transform* tm = nullptr);
    static void DrawRectangleXZ(platform::Vector3 centre, float width, float height, platform::Color colour,
                                const TransformPointFn& transformPointFn = {});
    static void DrawCircle(platform::Vector3 centre, float radius, float arcLength, platform::Color colour,
                           const TransformPointFn& transformPointFn = {});
    static void DrawCircleXZ(platform::Vector3 centre, float radius, float arcLength, platform::Color colour,
                             const TransformPointFn& transformPointFn = {});
    /// A filled triangle (face alpha above 0) and its outline (edge alpha above 0).
    static void DrawTriImmediate(platform::Vector3 a, platform::Vector3 b, platform::Vector3 c,
                                 platform::Color faceColour, platform::Color edgeColour,
                                 const TransformPointFn& transformPointFn = {});
    static void DrawQuadImmediate(platform::Vector3 a, platform::Vector3 b, platform::Vector3 c,
                                  platform::Vector3 d, platform::Color faceColour, platform::Color edgeColour,
                                  const TransformPointFn& transformPointFn = {});
    /// A filled ring sector in the local XY plane from `startAngle` to `endAngle`, edges at
    /// most `maxEdgeLength` long, reduced to fit the 64-entry buffer. The fill reaches the
    /// sector's end on both rings; a negative radius gives its ring no segments.
    static void DrawCircleSectorImmediate(platform::Vector3 position, platform::Quaternion rotation,
                                          float innerRadius, float outerRadius, float startAngle,
                                          float endAngle, float maxEdgeLength, platform::Color fillColour,
                                          platform::Color edgeColour,
                                          const TransformPointFn& transformPointFn = {});
    /// Finds the shader and makes the material when not held yet; true when both exist.
    static bool CheckMaterial();

private:
    static constexpr int _vertexBufferSize = 64;

    static void _setOverrideDrawLineFunc(EDrawLineFunc func);
    static DDrawLineFunc _drawLineFunc();
    static void _OnBegin();
    static void _OnEnd();
    /// Draws one line through the current line function, unless the call's line budget is spent.
    static void Line(platform::Vector3 a, platform::Vector3 b, platform::Color c);
    static bool BudgetLeft() { return _linesThisCall < kMaxLinesPerShape; }
    static void DrawRound(platform::Vector3 centre, float radius, float arcLength, platform::Color colour,
                          const TransformPointFn& transformPointFn, bool xz);

    struct CallScope {
        CallScope() { _OnBegin(); }
        ~CallScope() { _OnEnd(); }
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;
    };

    static const std::array<DDrawLineFunc, 3> _drawLineFuncs;
    static constexpr EDrawLineFunc _defaultDrawLineFunc = EDrawLineFunc::Debug;
    static inline EDrawLineFunc _overrideDrawLineFunc = EDrawLineFunc::Null;
    static inline int _drawLineOverrideLock = 0;
    static inline int _linesThisCall = 0;
    static std::array<platform::Vector3, _vertexBufferSize> _vertexBuffer;
    static platform::Ref<platform::Shader> _shader;
    static platform::Ref<platform::Material> _material;
};
