/*
 * Draws wireframe shapes and filled polygons for debugging. Wireframe shapes are reduced to
 * segments that pass through Line, which spends a line budget and hands each segment to the
 * function chosen by the override or, failing that, the default. Triangles, quads and circle
 * sectors go straight to ImmediateDraw with a shader and material found on first use, so the line
 * budget does not limit them. Boxes, stars and sectors build their points in one static vertex
 * buffer, so one shape must be finished before the next starts. Bad input, such as NaN or a zero
 * step, makes a shape draw nothing.
 */
#include "diagnostics/debug/DebugDraw.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/DebugLines.h"
#include "platform/render/ImmediateDraw.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/scene/Transform.h"

using platform::Color;
using platform::Quaternion;
using platform::Vector3;

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

bool Finite(float v) {
    return std::isfinite(v);
}
bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
// An && fold over the Finite overloads, so scalars, vectors and quaternions can be checked in one
// call.
template <class... T>
bool AllFinite(const T&... values) {
    return (Finite(values) && ...);
}

/// ceil(value) as a count, clamped to [low, high]; a count that does not fit (or NaN) is high.
int CeilCount(double value, int low, int high) {
    const double c = std::ceil(value);
    // The negated comparison is also true for NaN, which a plain c >= high would let through to
    // the integer cast. For a circle of radius 1 and arc length 0.5, 12.57 becomes 13.
    if (!(c < static_cast<double>(high)))
        return high;
    return std::max(low, static_cast<int>(c));
}

// An empty std::function throws when called, so an empty transform is taken to mean that the point
// stays as it is.
Vector3 Apply(const DebugDraw::TransformPointFn& fn, Vector3 p) {
    return fn ? fn(p) : p;
}

}  // namespace

// Indexed by the numeric value of EDrawLineFunc, so the order here must follow the enum. The null
// first entry makes Line draw nothing.
const std::array<DebugDraw::DDrawLineFunc, 3> DebugDraw::_drawLineFuncs = {
    nullptr, &DebugDraw::DrawLine_Debug, &DebugDraw::DrawLine_EditorLines};
// Scratch space that is overwritten by the next shape using it. DrawStar needs 14 slots, DrawBox
// 8, and the sector as many as its two rings take.
std::array<Vector3, 64> DebugDraw::_vertexBuffer{};
platform::Ref<platform::Shader> DebugDraw::_shader;
platform::Ref<platform::Material> DebugDraw::_material;

void DebugDraw::DrawLine_Debug(Vector3 a, Vector3 b, Color c) {
    platform::DebugLines::Draw(a, b, c);
}

void DebugDraw::DrawLine_EditorLines(Vector3 a, Vector3 b, Color c) {
    // The overlay colour is separate state, not an argument of Draw, so it is set again before
    // each segment.
    platform::OverlayLines::SetColour(c);
    platform::OverlayLines::Draw(a, b);
}

void DebugDraw::_setOverrideDrawLineFunc(EDrawLineFunc func) {
    // The first override wins: another one is refused until Null clears it. Null itself must
    // always pass, because _OnEnd relies on it to reset.
    if (func != EDrawLineFunc::Null && _overrideDrawLineFunc != EDrawLineFunc::Null) {
        platform::Log::Warning("Override draw-line function already set");
        return;
    }
    _overrideDrawLineFunc = func;
}

DebugDraw::DDrawLineFunc DebugDraw::_drawLineFunc() {
    const EDrawLineFunc func =
        _overrideDrawLineFunc != EDrawLineFunc::Null ? _overrideDrawLineFunc : _defaultDrawLineFunc;
    const auto index = static_cast<std::size_t>(func);
    // A value outside the table, including a negative one that wraps to a huge index, gives null
    // rather than reading past the array.
    return index < _drawLineFuncs.size() ? _drawLineFuncs[index] : nullptr;
}

void DebugDraw::_OnBegin() {
    // Only the outermost begin zeroes the line count. Nested begins just raise the lock, so a
    // shape drawn through another shape goes on spending the same budget.
    if (_drawLineOverrideLock <= 0)
        _linesThisCall = 0;
    ++_drawLineOverrideLock;
}

void DebugDraw::_OnEnd() {
    --_drawLineOverrideLock;
    // An override lasts until the outermost end, then the default applies again. Setting the lock
    // to zero keeps an unmatched end from leaving it negative, which would upset the nesting of
    // later calls.
    if (_drawLineOverrideLock <= 0) {
        _setOverrideDrawLineFunc(EDrawLineFunc::Null);
        _drawLineOverrideLock = 0;
    }
}

void DebugDraw::Line(Vector3 a, Vector3 b, Color c) {
    if (!BudgetLeft())
        return;
    // The line is counted before the function is looked up, so the budget is spent at the same
    // rate even when nothing is drawn.
    ++_linesThisCall;
    if (DDrawLineFunc func = _drawLineFunc())
        func(a, b, c);
}

void DebugDraw::DrawLine(Vector3 start, Vector3 end, Color colour) {
    CallScope call;
    if (!AllFinite(start, end))
        return;
    Line(start, end, colour);
}

void DebugDraw::DrawTransform(Vector3 position, Quaternion rotation, Vector3 scale) {
    CallScope call;
    if (!AllFinite(position, rotation, scale))
        return;
    const Vector3 r = rotation * Vector3::right();
    const Vector3 u = rotation * Vector3::up();
    // The third axis comes from the other two, and each axis line is as long as its scale
    // component. A negative component points the line the other way.
    const Vector3 f = Vector3::Cross(r, u);
    Line(position, position + r * scale.x, Color::red());
    Line(position, position + u * scale.y, Color::green());
    Line(position, position + f * scale.z, Color::blue());
}

void DebugDraw::DrawPlane(Vector3 pos, Vector3 normal, float size, Color colour,
                          std::optional<Vector3> fwdHint, float res) {
    CallScope call;
    const Vector3 hint = fwdHint.value_or(Vector3::forward());
    // The negated test on res rejects zero and negative steps, with which the grid loops below
    // would not advance towards hi.
    if (!AllFinite(pos, normal, size, hint, res) || !(res > 0.0f))
        return;
    const Vector3 right = Vector3::Cross(normal, hint).normalized();
    const Vector3 forward = Vector3::Cross(right, normal).normalized();
    // A zero normal, or a hint parallel to it, has a zero cross product and so gives no axes
    // within the plane. A plane facing along the default forward hint therefore needs its own
    // fwdHint.
    if (!(normal.magnitude() > 0.0f && right.magnitude() > 0.0f && forward.magnitude() > 0.0f))
        return;
    // Truncating to whole steps puts a grid line through pos. Size 10 with res 2 gives 2.5, cut to
    // 2, so lo is -4 and hi is 6: six lines each way. A negative size puts hi below lo and draws
    // nothing.
    const float lo = -std::trunc(size * 0.5f / res) * res;
    const float hi = lo + size;
    // Finite inputs can still overflow here, for instance when a large size is divided by a tiny
    // res.
    if (!AllFinite(lo, hi))
        return;
    // The line budget also ends a walk whose step is too small to move `m` any more.
    for (float m = lo; m <= hi && BudgetLeft(); m += res)
        Line(pos + right * m + forward * lo, pos + right * m + forward * hi, colour);
    // The second direction shares the budget with the first, so a dense grid may run out before
    // these lines are reached.
    for (float o = lo; o <= hi && BudgetLeft(); o += res)
        Line(pos + right * lo + forward * o, pos + right * hi + forward * o, colour);
}

void DebugDraw::DrawPlane(Vector3 pos, Vector3 normal, float distance, float size, Color colour,
                          std::optional<Vector3> fwdHint, float res) {
    CallScope call;
    if (!AllFinite(pos, normal, distance))
        return;
    // Moves pos along the normal onto the plane where Dot(p, normal) equals distance, which needs
    // a normal of unit length. With pos (0, 5, 0), normal (0, 1, 0) and distance 2, it moves down
    // by 3 to y = 2.
    DrawPlane(pos - normal * (Vector3::Dot(pos, normal) - distance), normal, size, colour, fwdHint, res);
}

void DebugDraw::DrawPlane4(Vector3 pos, platform::Vector4 plane, float size, Color colour,
                           std::optional<Vector3> fwdHint, float res) {
    CallScope call;
    // The plane is stored as Dot(n, p) + w = 0, so its distance along the normal is -w: (0, 1, 0,
    // -2) is the plane y = 2.
    DrawPlane(pos, Vector3{plane.x, plane.y, plane.z}, -plane.w, size, colour, fwdHint, res);
}

void DebugDraw::DrawBox(Vector3 centre, Vector3 extents, Color colour, const platform::Transform* tm) {
    CallScope call;
    // The extents are half sizes, since each axis is both added to and subtracted from the centre.
    Vector3 r = Vector3::right() * extents.x;
    Vector3 u = Vector3::up() * extents.y;
    Vector3 f = Vector3::forward() * extents.z;
    if (tm) {
        const Vector3 scale = tm->worldScale();
        centre = tm->TransformPoint(centre);
        r = tm->right() * (extents.x * scale.x);
        u = tm->up() * (extents.y * scale.y);
        f = tm->forward() * (extents.z * scale.z);
    }
    if (!AllFinite(centre, r, u, f))
        return;
    // The bits of k choose the side on each axis: 4 for r, 2 for u and 1 for f, with a set bit
    // meaning the positive side. Corner 5 is centre + r - u + f. The edge table depends on this
    // numbering.
    for (int k = 0; k < 8; ++k) {
        _vertexBuffer[static_cast<std::size_t>(k)] =
            centre + ((k & 4) ? r : -r) + ((k & 2) ? u : -u) + ((k & 1) ? f : -f);
    }
    // An edge joins two corners whose numbers differ in one bit: the first four pairs run along f,
    // the next four along u and the last four along r.
    static constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                          {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& edge : kEdges)
        Line(_vertexBuffer[static_cast<std::size_t>(edge[0])],
             _vertexBuffer[static_cast<std::size_t>(edge[1])], colour);
}

void DebugDraw::DrawStar(Vector3 pos, float innerRadius, float outerRadius, Color colour,
                         const platform::Transform* tm) {
    CallScope call;
    Vector3 r = Vector3::right();
    Vector3 u = Vector3::up();
    Vector3 f = Vector3::forward();
    Vector3 scale = Vector3::one();
    if (tm) {
        pos = tm->TransformPoint(pos);
        r = tm->right();
        u = tm->up();
        f = tm->forward();
        scale = tm->worldScale();
    }
    if (!AllFinite(pos, r, u, f, scale, innerRadius, outerRadius))
        return;
    // The inner radius is the half size of a cube along each axis, not the distance to its
    // corners.
    const Vector3 ri = r * (scale.x * innerRadius);
    const Vector3 ui = u * (scale.y * innerRadius);
    const Vector3 fi = f * (scale.z * innerRadius);
    for (int k = 0; k < 8; ++k)
        _vertexBuffer[static_cast<std::size_t>(k)] =
            pos + ((k & 4) ? ri : -ri) + ((k & 2) ? ui : -ui) + ((k & 1) ? fi : -fi);
    const Vector3 ro = r * (scale.x * outerRadius);
    const Vector3 uo = u * (scale.y * outerRadius);
    const Vector3 fo = f * (scale.z * outerRadius);
    // The points are stored in the order -r, +r, -u, +u, -f, +f, and the rows of kCorners must
    // keep that order.
    _vertexBuffer[8] = pos - ro;
    _vertexBuffer[9] = pos + ro;
    _vertexBuffer[10] = pos - uo;
    _vertexBuffer[11] = pos + uo;
    _vertexBuffer[12] = pos - fo;
    _vertexBuffer[13] = pos + fo;
    // Each row lists the four cube corners on the side its point faces. Row 2 belongs to -u, so it
    // holds the corners without bit 2: 0, 1, 4 and 5. Joining them to their points gives 24 lines;
    // the cube's own edges are not drawn.
    static constexpr int kCorners[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 4, 5},
                                           {2, 3, 6, 7}, {0, 2, 4, 6}, {1, 3, 5, 7}};
    for (std::size_t point = 0; point < 6; ++point) {
        for (const int corner : kCorners[point])
            Line(_vertexBuffer[static_cast<std::size_t>(corner)], _vertexBuffer[8 + point], colour);
    }
}

void DebugDraw::DrawRound(Vector3 centre, float radius, float arcLength, Color colour,
                          const TransformPointFn& transformPointFn, bool xz) {
    // No CallScope is opened here, so the caller must hold one for the lines to be counted against
    // its budget.
    if (!AllFinite(centre, radius, arcLength) || !(arcLength > 0.0f))
        return;
    // The product is taken in double so that a large radius does not overflow before the count is
    // capped. The minimum of 4 means that a tiny circle is drawn as a square.
    const int n = CeilCount(static_cast<double>(radius) * kTwoPi / arcLength, 4, kMaxLinesPerShape);
    const float step = kTwoPi / static_cast<float>(n);
    const auto point = [&](float a) {
        // The flat circle starts on +z and the upright one on +x. The transform receives the
        // finished point, centre included, not the offset.
        const Vector3 offset = xz ? Vector3{std::sin(a) * radius, 0.0f, std::cos(a) * radius}
                                  : Vector3{std::cos(a) * radius, std::sin(a) * radius, 0.0f};
        return Apply(transformPointFn, centre + offset);
    };
    float a = 0.0f;
    Vector3 previous = point(a);
    for (int i = 0; i < n; ++i) {
        a += step;
        const Vector3 next = point(a);
        Line(previous, next, colour);
        previous = next;
    }
}

void DebugDraw::DrawCircle(Vector3 centre, float radius, float arcLength, Color colour,
                           const TransformPointFn& transformPointFn) {
    CallScope call;
    DrawRound(centre, radius, arcLength, colour, transformPointFn, false);
}

void DebugDraw::DrawCircleXZ(Vector3 centre, float radius, float arcLength, Color colour,
                             const TransformPointFn& transformPointFn) {
    CallScope call;
    DrawRound(centre, radius, arcLength, colour, transformPointFn, true);
}

void DebugDraw::DrawCylinder(Vector3 centre, float radius, float height, float arcLength, Color colour,
                             const TransformPointFn& transformPointFn) {
    CallScope call;
    if (!AllFinite(centre, radius, height, arcLength) || !(arcLength > 0.0f))
        return;
    const int n = CeilCount(static_cast<double>(radius) * kTwoPi / arcLength, 4, kMaxLinesPerShape);
    const float step = kTwoPi / static_cast<float>(n);
    // The centre is the middle of the axis, so the bottom lies half the height below it.
    const float bottom = centre.y - height / 2.0f;
    const float top = bottom + height;
    const auto point = [&](float a, float y) {
        return Apply(transformPointFn,
                     Vector3{centre.x + std::sin(a) * radius, y, centre.z + std::cos(a) * radius});
    };
    float a = 0.0f;
    Vector3 previousBottom = point(a, bottom);
    Vector3 previousTop = point(a, top);
    // Each step asks for three lines, two rim pieces and one upright, so the budget can end before
    // n steps do. Stopping then avoids transforming points whose lines would be dropped.
    for (int i = 0; i < n && BudgetLeft(); ++i) {
        a += step;
        const Vector3 nextBottom = point(a, bottom);
        const Vector3 nextTop = point(a, top);
        Line(previousBottom, nextBottom, colour);
        Line(previousTop, nextTop, colour);
        Line(previousBottom, previousTop, colour);
        previousBottom = nextBottom;
        previousTop = nextTop;
    }
}

void DebugDraw::DrawRectangleXZ(Vector3 centre, float width, float height, Color colour,
                                const TransformPointFn& transformPointFn) {
    CallScope call;
    if (!AllFinite(centre, width, height))
        return;
    const float w = width / 2.0f;
    const float h = height / 2.0f;
    // The corners go round the perimeter, so joining each to the next, with the last wrapping to
    // the first, draws the sides and no diagonal. The height runs along z.
    const Vector3 corners[4] = {
        Apply(transformPointFn, Vector3{centre.x - w, centre.y, centre.z - h}),
        Apply(transformPointFn, Vector3{centre.x - w, centre.y, centre.z + h}),
        Apply(transformPointFn, Vector3{centre.x + w, centre.y, centre.z + h}),
        Apply(transformPointFn, Vector3{centre.x + w, centre.y, centre.z - h}),
    };
    for (int i = 0; i < 4; ++i)
        Line(corners[i], corners[(i + 1) % 4], colour);
}

bool DebugDraw::CheckMaterial() {
    // Both references are kept once found. A failed lookup leaves them empty, so the next call
    // tries again, and callers draw nothing meanwhile.
    if (!_shader)
        _shader = platform::Shader::Find("DebugDrawShader");
    if (!_material && _shader)
        _material = platform::Material::FromShader(_shader);
    return _shader && _material;
}

namespace {
// Draws a closed polygon's face and outline with the material's first pass, keeping the
// caller's drawing matrices.
void DrawPolygon(platform::Material& material, const Vector3* corners, int count, Color face, Color edge) {
    platform::ImmediateDraw::SaveMatrices();
    // Zero alpha switches the face off, and the edge likewise below. Both use the same material,
    // so each sets its own colour and pass before drawing.
    if (face.a > 0.0f) {
        material.SetColor(face);
        material.SetPass(0);
        // The count must be 3 or 4: anything but 3 is drawn as a quad and reads four corners.
        if (count == 3)
            platform::ImmediateDraw::Triangle(corners[0], corners[1], corners[2]);
        else
            platform::ImmediateDraw::Quad(corners[0], corners[1], corners[2], corners[3]);
    }
    if (edge.a > 0.0f) {
        material.SetColor(edge);
        material.SetPass(0);
        for (int i = 0; i < count; ++i)
            platform::ImmediateDraw::Line(corners[i], corners[(i + 1) % count]);
    }
    platform::ImmediateDraw::RestoreMatrices();
}
}  // namespace

void DebugDraw::DrawTriImmediate(Vector3 a, Vector3 b, Vector3 c, Color faceColour, Color edgeColour,
                                 const TransformPointFn& transformPointFn) {
    CallScope call;
    // CheckMaterial comes last, so bad corners return before any shader lookup. The corners are
    // checked before the transform is applied, not after.
    if (!AllFinite(a, b, c) || !CheckMaterial())
        return;
    const Vector3 corners[3] = {Apply(transformPointFn, a), Apply(transformPointFn, b),
                                Apply(transformPointFn, c)};
    DrawPolygon(*_material, corners, 3, faceColour, edgeColour);
}

void DebugDraw::DrawQuadImmediate(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color faceColour,
                                  Color edgeColour, const TransformPointFn& transformPointFn) {
    CallScope call;
    if (!AllFinite(a, b, c, d) || !CheckMaterial())
        return;
    const Vector3 corners[4] = {Apply(transformPointFn, a), Apply(transformPointFn, b),
                                Apply(transformPointFn, c), Apply(transformPointFn, d)};
    DrawPolygon(*_material, corners, 4, faceColour, edgeColour);
}

void DebugDraw::DrawCircleSectorImmediate(Vector3 position, Quaternion rotation, float innerRadius,
                                          float outerRadius, float startAngle, float endAngle,
                                          float maxEdgeLength, Color fillColour, Color edgeColour,
                                          const TransformPointFn& transformPointFn) {
    CallScope call;
    if (!AllFinite(position, rotation, innerRadius, outerRadius, startAngle, endAngle, maxEdgeLength) ||
        !(maxEdgeLength > 0.0f) || !CheckMaterial())
        return;
    const float sweep = endAngle - startAngle;
    // Two finite angles far enough apart can still differ by infinity.
    if (!Finite(sweep))
        return;
    // Counts are taken as doubles and bounded before they become integers; a negative radius
    // gives no segments on its ring rather than a negative count.
    int ni =
        CeilCount(std::fabs(static_cast<double>(sweep)) * innerRadius / maxEdgeLength, 0, kMaxLinesPerShape);
    // Each count is the arc length, sweep in radians times radius, divided by the longest edge
    // allowed. A quarter turn with radii 1 and 2 and edges of 0.5 gives 3.14 and 6.28, so 4 inner
    // and 7 outer segments.
    int no =
        CeilCount(std::fabs(static_cast<double>(sweep)) * outerRadius / maxEdgeLength, 0, kMaxLinesPerShape);
    // Inner vertices per outer vertex; a ring has one more vertex than segments. The fill below
    // uses this ratio to pair the rings, even after the counts are reduced.
    const float ratio = static_cast<float>(ni + 1) / static_cast<float>(no + 1);
    if ((ni + 1) + (no + 1) > _vertexBufferSize) {
        // Splits the buffer between the rings in the same proportion. With a size of 64 and rings
        // of 30 and 60 vertices, the ratio 0.5 gives 42 outer and 21 inner, 63 in all.
        int vo = static_cast<int>(std::floor(static_cast<float>(_vertexBufferSize) / (ratio + 1.0f)));
        int vi = std::max(static_cast<int>(std::floor(ratio * static_cast<float>(vo))), 1);
        if (vo + vi > _vertexBufferSize) {
            platform::Log::Warning(
                "[DebugDraw.DrawCircleSectorImmediate] Vertex buffer still too small after "
                "attempted fix");
        }
        // Whatever the rounding, the two rings never take more than the buffer.
        vi = std::clamp(vi, 1, _vertexBufferSize - 1);
        vo = std::clamp(vo, 1, _vertexBufferSize - vi);
        ni = vi - 1;
        no = vo - 1;
    }
    const int innerCount = ni + 1;
    const auto ring = [&](int first, int segments, float radius) {
        // Zero segments still write one vertex, at the start angle. With an inner radius of 0 the
        // inner ring is that single point, and the fill becomes a fan around it.
        const float step = segments > 0 ? sweep / static_cast<float>(segments) : 0.0f;
        float a = startAngle;
        for (int k = 0; k <= segments; ++k) {
            const Vector3 local{std::cos(a) * radius, std::sin(a) * radius, 0.0f};
            _vertexBuffer[static_cast<std::size_t>(first + k)] =
                Apply(transformPointFn, rotation * local + position);
            a += step;
        }
    };
    ring(0, ni, innerRadius);
    // The outer ring starts right after the inner one, and the outer accessor adds the same
    // innerCount.
    ring(innerCount, no, outerRadius);
    const auto inner = [](int k) { return _vertexBuffer[static_cast<std::size_t>(k)]; };
    const auto outer = [&](int k) { return _vertexBuffer[static_cast<std::size_t>(innerCount + k)]; };

    platform::ImmediateDraw::SaveMatrices();
    if (fillColour.a > 0.0f) {
        _material->SetColor(fillColour);
        _material->SetPass(0);
        // e is the inner vertex reached so far and f the one paired with outer vertex i. Each step
        // fills the strip between the rings with one triangle, or two when the inner side also
        // advances.
        int e = 0;
        for (int i = 0; i < no; ++i) {
            // With 5 inner and 8 outer vertices the ratio is 0.625, so i = 0 to 6 pair with inner
            // vertices 0, 1, 2, 2, 3, 4, 4.
            int f = static_cast<int>(std::ceil(ratio * static_cast<float>(i)));
            if (f >= innerCount) {
                // Rounding up can pass the last inner vertex near the end: with 5 inner and 11
                // outer vertices, i = 9 gives 4.09, which rounds up to 5. Rounding down brings it
                // back to 4.
                f = static_cast<int>(std::floor(ratio * static_cast<float>(i)));
                if (f >= innerCount) {
                    platform::Log::Warning(
                        "[DebugDraw.DrawCircleSectorImmediate] Inner vertex overflow for outer vertex " +
                        std::to_string(i));
                    // Leaves only the fill loop, so the outline is still drawn and the saved
                    // matrices are still restored.
                    break;
                }
            }
            if (f != e)
                platform::ImmediateDraw::Triangle(outer(i), inner(e), inner(f));
            platform::ImmediateDraw::Triangle(outer(i), inner(f), outer(i + 1));
            e = f;
            if (i == no - 1 && e < ni) {
                // The walk goes by outer vertices and ends before the inner ring does: close
                // the last sliver, or the fill stops short of the sector's end.
                platform::ImmediateDraw::Triangle(outer(no), inner(e), inner(ni));
            }
        }
    }
    if (edgeColour.a > 0.0f) {
        _material->SetColor(edgeColour);
        _material->SetPass(0);
        for (int k = 0; k < ni; ++k)
            platform::ImmediateDraw::Line(inner(k), inner(k + 1));
        for (int k = 0; k < no; ++k)
            platform::ImmediateDraw::Line(outer(k), outer(k + 1));
        // The two straight sides join the rings at the start and end angles. When the inner ring
        // is a single point, both sides meet there.
        platform::ImmediateDraw::Line(inner(0), outer(0));
        platform::ImmediateDraw::Line(inner(ni), outer(no));
    }
    platform::ImmediateDraw::RestoreMatrices();
}
