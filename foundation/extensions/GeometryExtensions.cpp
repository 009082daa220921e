/*
 * Stateless geometry helpers for rectangles, boxes, camera views and triangle index lists. The
 * view tests project a point through the camera and compare the result with viewport or pixel
 * limits, whereas the box test uses the frustum planes. Screen-space bounds are built by
 * projecting the corners that `ForEachCorner` supplies, and boxes go through a matrix as a centre
 * and extents rather than corner by corner. The triangle walkers share one stepping rule, so both
 * give a triangle the same number.
 */
#include "foundation/extensions/GeometryExtensions.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/math/MathHelper.h"
#include "platform/device/Screen.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"

namespace Extensions {

using platform::Box;
using platform::Rect;
using platform::Vector2;
using platform::Vector3;

Vector2 Divide(Vector2 targ, Vector2 other) {
    return {targ.x / other.x, targ.y / other.y};
}

Vector2 Multiply(Vector2 targ, Vector2 other) {
    return {targ.x * other.x, targ.y * other.y};
}

Rect Translate(Rect rect, float x, float y) {
    return {rect.x + x, rect.y + y, rect.width, rect.height};
}

Rect Translate(Rect rect, Vector2 offset) {
    return Translate(rect, offset.x, offset.y);
}

// The result also covers any gap between the two rectangles, and an empty rectangle still
// contributes its position.
Rect Combine(Rect thisRect, Rect otherRect) {
    return Rect::FromMinMax(
        std::min(thisRect.xMin(), otherRect.xMin()), std::min(thisRect.yMin(), otherRect.yMin()),
        std::max(thisRect.xMax(), otherRect.xMax()), std::max(thisRect.yMax(), otherRect.yMax()));
}

Rect GetScreenSpaceRect(const platform::RectTransform& rt, bool isZeroBottom) {
    (void)isZeroBottom;
    std::array<Vector3, 4> corners;
    rt.GetWorldCorners(corners);
    // Seeded from a real corner; starting from zero would stretch the rectangle to the origin.
    Vector3 low = corners[0];
    Vector3 high = corners[0];
    for (const Vector3& corner : corners) {
        low = Vector3::Min(low, corner);
        high = Vector3::Max(high, corner);
    }
    const auto canvas = rt.sceneObject().FindComponentInParents<platform::Canvas>();
    // In other render modes, or without a world camera, the world x and y are used directly.
    if (canvas && canvas->renderMode() == platform::RenderMode::ScreenSpaceCamera && canvas->worldCamera()) {
        const platform::Camera& camera = *canvas->worldCamera().Get();
        low = camera.WorldToScreenPoint(low);
        high = camera.WorldToScreenPoint(high);
    }
    return Rect::FromMinMax(low.x, low.y, high.x, high.y);
}

bool IsPointInFrustrum(const platform::Camera& camera, Vector3 point, float normBorder) {
    const Vector3 v = camera.WorldToViewportPoint(point);
    // All comparisons are strict: a border of 0.1 accepts x between 0.1 and 0.9 but not 0.1
    // itself, and a border of 0.5 or more accepts nothing. The depth test matters because a point
    // behind the camera can still project to x and y inside the viewport.
    return normBorder < v.x && v.x < 1.0f - normBorder && normBorder < v.y && v.y < 1.0f - normBorder &&
           v.z > 0.0f;
}

bool IsInView(const platform::Camera& camera, Vector3 point, float normPadding) {
    const Vector3 v = camera.WorldToViewportPoint(point);
    // A padding of 0.1 accepts x between -0.1 and 1.1, so objects just outside the edge still
    // count.
    return v.z > 0.0f && -normPadding < v.x && v.x < 1.0f + normPadding && -normPadding < v.y &&
           v.y < 1.0f + normPadding;
}

bool IsOnScreen(Vector3 position, const platform::Ref<platform::Camera>& camera) {
    if (!camera)
        return false;
    const Vector3 s = camera->WorldToScreenPoint(position);
    return s.x >= 0.0f && s.x <= static_cast<float>(platform::Screen::width()) && s.y >= 0.0f &&
           s.y <= static_cast<float>(platform::Screen::height());
}

bool AreBoundsInView(const platform::Camera& camera, const Box& box) {
    return platform::Frustum::BoxTouchesPlanes(platform::Frustum::PlanesOf(camera), box);
}

Box WorldToScreenBounds(const platform::Camera& camera, const Box& box) {
    // Begins as a zero-sized box at the projected centre, so growing it adds no point foreign to
    // the box.
    Box result(camera.WorldToScreenPoint(box.center), Vector3::zero());
    ForEachCorner(box, [&](Vector3 corner) { result.Encapsulate(camera.WorldToScreenPoint(corner)); });
    return result;
}

// The callback runs eight times without an emptiness check, so it must be set. The corner order is
// fixed, and callers may index by it.
void ForEachCorner(const Box& box, const std::function<void(Vector3)>& callback) {
    const Vector3 c = box.center;
    const Vector3 e = box.extents;
    callback({c.x + e.x, c.y + e.y, c.z + e.z});
    callback({c.x - e.x, c.y + e.y, c.z + e.z});
    callback({c.x - e.x, c.y - e.y, c.z + e.z});
    callback({c.x + e.x, c.y - e.y, c.z + e.z});
    callback({c.x + e.x, c.y - e.y, c.z - e.z});
    callback({c.x + e.x, c.y + e.y, c.z - e.z});
    callback({c.x - e.x, c.y + e.y, c.z - e.z});
    callback({c.x - e.x, c.y - e.y, c.z - e.z});
}

// Avoids the square root, which is enough for comparing distances; compare it with a squared
// limit.
float SqrMagnitudeXZ(Vector3 v) {
    return v.x * v.x + v.z * v.z;
}

float MagnitudeXZ(Vector3 v) {
    return std::sqrt(SqrMagnitudeXZ(v));
}

Vector3 WrapAngles(Vector3 angles) {
    // For example, 270 becomes -90 and 180 becomes -180.
    return {MathHelper::Wrap(angles.x, -180.0f, 180.0f), MathHelper::Wrap(angles.y, -180.0f, 180.0f),
            MathHelper::Wrap(angles.z, -180.0f, 180.0f)};
}

Vector3 TransformExtents(const platform::Matrix4& m, Vector3 e) {
    const auto row = [&](int i) {
        // Absolute values add up the furthest reach of any corner along this axis. A quarter turn
        // about z has the first row (0, -1, 0), so extents (1, 2, 3) become (2, 1, 3).
        return std::fabs(m(i, 0) * e.x) + std::fabs(m(i, 1) * e.y) + std::fabs(m(i, 2) * e.z);
    };
    return {row(0), row(1), row(2)};
}

Box TransformBounds(const platform::Matrix4& m, const Box& box) {
    Box result;
    // Translation enters through the centre only; the extents use just the 3x3 part, since moving
    // a box does not resize it.
    result.center = m.MultiplyPoint3x4(box.center);
    result.extents = TransformExtents(m, box.extents);
    return result;
}

bool IsInfrontOf(const platform::Component& targ, const platform::Component& other, float distanceOffset) {
    const platform::Transform& from = other.transform();
    // With a unit-length forward axis the dot product is the distance ahead, ignoring sideways
    // offset. The comparison is strict, so two objects at the same position give false for an
    // offset of 0.
    return Vector3::Dot(from.forward(), targ.transform().position() - from.position()) > distanceOffset;
}

void ForEachTriangle(std::span<const int> triangles, const TriangleCallback& callback) {
    if (!callback)
        return;
    // Adding 2 to the index instead of subtracting it from the unsigned size avoids wrap-around on
    // short lists. With seven indices, the walk visits 0 and 3 and stops at 6.
    for (std::size_t index = 0; index + 2 < triangles.size(); index += 3) {
        callback(static_cast<int>(index / 3), triangles[index], triangles[index + 1], triangles[index + 2]);
    }
}

int FindTriangle(std::span<const int> triangles, const TrianglePredicate& predicate) {
    if (!predicate)
        return -1;
    for (std::size_t index = 0; index + 2 < triangles.size(); index += 3) {
        if (predicate(static_cast<int>(index / 3), triangles[index], triangles[index + 1],
                      triangles[index + 2])) {
            // Returns the triangle number, not the index position: a match starting at index 6
            // gives 2. Later triangles are not tested.
            return static_cast<int>(index / 3);
        }
    }
    return -1;
}

}  // namespace Extensions
