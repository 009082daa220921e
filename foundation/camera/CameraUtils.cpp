/*
 * Casts a ray from the camera through a viewport point and returns where it hits a plane.
 */
#include "foundation/camera/CameraUtils.h"

namespace VeskaEngine {

bool CameraUtils::ViewToWorldPositionOnPlane(const platform::Ref<platform::Camera>& camera,
                                             platform::Vector2 viewPos, const platform::Plane& worldPlane,
                                             platform::Vector3& worldPos) {
    // Set first so that both failure exits leave zero.
    worldPos = platform::Vector3::zero();
    if (!camera)
        return false;
    const platform::Ray ray = camera->RayThroughViewportPoint({viewPos.x, viewPos.y, 0.0f});
    float distance = 0.0f;
    if (!worldPlane.Raycast(ray, distance))
        return false;
    // From origin (3, 10, 0) along (0, -1, 0), a distance of 10 gives (3, 0, 0).
    worldPos = ray.origin() + ray.direction() * distance;
    return true;
}

}  // namespace VeskaEngine
