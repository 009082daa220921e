/*
 * Maps screen points onto a rectangle's plane and back. The containment test builds on the local
 * conversion, which builds on the world one, so all three fail alike when the plane cannot be
 * reached.
 */
#include "platform/ui/UiGeometry.h"

#include <cmath>

#include "platform/math/Plane.h"
#include "platform/math/Ray.h"
#include "platform/scene/Transform.h"

namespace platform {

bool UiGeometry::ScreenToWorldPointInRect(const RectTransform& rect, Vector2 screenPoint,
                                          const Ref<Camera>& camera, Vector3& worldPoint) {
    const Transform& t = rect.transform();
    const Plane plane(t.rotation() * Vector3::back(), t.position());
    if (camera) {
        const Ray ray = camera->RayThroughScreenPoint({screenPoint.x, screenPoint.y, 0.0f});
        float enter = 0.0f;
        if (!plane.Raycast(ray, enter))
            return false;
        worldPoint = ray.GetPoint(enter);
        return true;
    }
    // Overlay: the line through the pixel along the world's z axis, in either direction.
    const Vector3 origin{screenPoint.x, screenPoint.y, 0.0f};
    const Vector3 along = Vector3::forward();
    const float facing = Vector3::Dot(plane.normal, along);
    // The rectangle is seen edge on, so the line runs along its plane and the division below would
    // blow up.
    if (std::fabs(facing) < 1e-6f)
        return false;
    // Solves normal · p + plane.distance = 0 along the line. For an unrotated rectangle at z = 5
    // the normal is (0, 0, -1), plane.distance 5 and facing -1, giving -(0 + 5) / -1 = 5. A
    // negative result is valid here, unlike with a camera.
    const float distance = -(Vector3::Dot(plane.normal, origin) + plane.distance) / facing;
    worldPoint = origin + along * distance;
    return true;
}

bool UiGeometry::ScreenToLocalPointInRect(const RectTransform& rect, Vector2 screenPoint,
                                          const Ref<Camera>& camera, Vector2& localPoint) {
    Vector3 world;
    if (!ScreenToWorldPointInRect(rect, screenPoint, camera, world))
        return false;
    const Vector3 local = rect.transform().InverseTransformPoint(world);
    // The point lies on the rectangle's plane, so dropping the local z loses nothing.
    localPoint = {local.x, local.y};
    return true;
}

Vector2 UiGeometry::WorldToScreenPoint(const Ref<Camera>& camera, Vector3 worldPoint) {
    if (!camera)
        return {worldPoint.x, worldPoint.y};
    const Vector3 screen = camera->WorldToScreenPoint(worldPoint);
    return {screen.x, screen.y};
}

bool UiGeometry::RectContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                         const Ref<Camera>& camera) {
    Vector2 local;
    // A point that cannot be projected counts as outside, and `local` is read only after a
    // successful conversion.
    return ScreenToLocalPointInRect(rect, screenPoint, camera, local) && rect.rect().Contains(local);
}

}  // namespace platform
