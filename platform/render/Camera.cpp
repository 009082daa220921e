/*
 * Converts points between world, viewport and screen space, builds picking rays and extracts view
 * planes for culling boxes. Nothing is cached: the pixel area, aspect and matrices are worked out
 * again on each call from the transform, the fields and the current screen size. World points pass
 * through the view matrix, then the projection, then the pixel area, and the unprojecting methods
 * run that path backwards. The rays build on the unprojection, while the frustum code needs only
 * the combined matrix.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/device/Screen.h"
#include "platform/math/Box.h"
#include "platform/math/Scalar.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace platform {

Ref<Camera> Camera::main() {
    Ref<Camera> found;
    Scenes::VisitObjects(false, [&](const SceneObject& object) {
        // A tagged object whose cameras are all disabled does not end the search; later objects
        // still get their turn.
        if (!object.HasTag("Main"))
            return true;
        for (const Ref<Camera>& camera : object.FindComponents<Camera>()) {
            if (camera->enabled()) {
                found = camera;
                return false;
            }
        }
        return true;
    });
    return found;
}

void Camera::SetFieldOfView(float degrees) {
    // Both limits keep the half-angle's tangent finite and above zero, which a perspective matrix
    // needs.
    fieldOfView_ = Scalar::Clamp(degrees, 0.00001f, 179.0f);
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    const float x0 = Scalar::Clamp01(rect_.xMin());
    const float y0 = Scalar::Clamp01(rect_.yMin());
    const float x1 = Scalar::Clamp01(rect_.xMax());
    const float y1 = Scalar::Clamp01(rect_.yMax());
    // Taking the larger edge gives an area wholly off screen zero size instead of a negative one.
    // With x from 0.5 to 1.5 on a 1000-pixel screen, the clamped area runs from 500 to 1000.
    return Rect::FromMinMax(x0 * w, y0 * h, std::max(x0, x1) * w, std::max(y0, y1) * h);
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    if (aspectSet_)
        return aspect_;
    const Rect pixels = pixelRect();
    // A camera squeezed to no height keeps a square view rather than dividing by zero.
    return pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

Matrix4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // Undoes the camera's pose in reverse order, position first and then rotation. Scale is left
    // out here and in cameraToWorldMatrix, so the two stay inverses.
    return Matrix4::Rotate(Quaternion::Inverse(t.rotation())) * Matrix4::Translate(-t.position());
}

Matrix4 Camera::cameraToWorldMatrix() const {
    const Transform& t = transform();
    return Matrix4::TRS(t.position(), t.rotation(), Vector3::one());
}

Matrix4 Camera::projectionMatrix() const {
    if (!orthographic_)
        return Matrix4::Perspective(fieldOfView_, aspect(), nearClipPlane_, farClipPlane_);
    // The size is half the height, so size 5 at aspect 2 shows 20 by 10 world units.
    const float halfWidth = orthographicSize_ * aspect();
    return Matrix4::Ortho(-halfWidth, halfWidth, -orthographicSize_, orthographicSize_, nearClipPlane_,
                          farClipPlane_);
}

Vector3 Camera::WorldToViewportPoint(Vector3 position) const {
    const Vector3 local = worldToCameraMatrix().MultiplyPoint3x4(position);
    const Vector3 ndc = projectionMatrix().MultiplyPoint(local);
    // Depth comes from the camera-space point, not the projected one, so ViewportToWorldPoint can
    // take it back as a distance.
    return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 position) const {
    // Unproject onto the near plane, then slide to the asked depth: along the line through
    // the camera in perspective, straight along the view axis when orthographic.
    const Vector3 ndc{position.x * 2.0f - 1.0f, position.y * 2.0f - 1.0f, -1.0f};
    const Vector3 onNear = projectionMatrix().inverse().MultiplyPoint(ndc);
    Vector3 local;
    if (orthographic_) {
        local = {onNear.x, onNear.y, position.z};
    } else {
        // Scaling the whole vector keeps it on the same line of sight: with the near plane at 0.3,
        // depth 3 multiplies it by 10.
        local = onNear * (position.z / onNear.z);
    }
    return cameraToWorldMatrix().MultiplyPoint3x4(local);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Vector3 Camera::ViewportToScreenPoint(Vector3 position) const {
    const Rect pixels = pixelRect();
    return {pixels.x + position.x * pixels.width, pixels.y + position.y * pixels.height, position.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 position) const {
    const Rect pixels = pixelRect();
    return {(position.x - pixels.x) / pixels.width, (position.y - pixels.y) / pixels.height, position.z};
}

Ray Camera::RayThroughViewportPoint(Vector3 position) const {
    const Vector3 origin = ViewportToWorldPoint({position.x, position.y, nearClipPlane_});
    if (orthographic_)
        return Ray(origin, transform().forward());
    // Perspective rays fan out from the camera, so the direction is the offset from its position
    // to the near-plane point.
    return Ray(origin, origin - transform().position());
}

Ray Camera::RayThroughScreenPoint(Vector3 position) const {
    return RayThroughViewportPoint(ScreenToViewportPoint(position));
}

std::array<Plane, 6> Frustum::PlanesOf(const Camera& camera) {
    // The view matrix applies first, so the planes come out in world space.
    return PlanesOf(camera.projectionMatrix() * camera.worldToCameraMatrix());
}

std::array<Plane, 6> Frustum::PlanesOf(const Matrix4& m) {
    // Inside the clip volume -w <= x, y, z <= w: each bound is row 3 plus or minus row i.
    const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    const auto plane = [](Vector4 c) {
        const Vector3 n{c.x, c.y, c.z};
        const float length = n.magnitude();
        // Dividing w by the normal's length turns it into a true distance: (0, 0, 2, 4) gives 2. A
        // row without a direction yields a default plane.
        return length > 0.0f ? Plane(n, c.w / length) : Plane();
    };
    return {plane(r3 + r0), plane(r3 - r0), plane(r3 + r1), plane(r3 - r1), plane(r3 + r2), plane(r3 - r2)};
}

bool Frustum::BoxTouchesPlanes(const std::array<Plane, 6>& planes, const Box& box) {
    for (const Plane& p : planes) {
        // The box's half-size measured along the normal. Normal (0.6, 0.8, 0) with extents (1, 2,
        // 3) reaches 2.2, so a centre 2 behind the plane still touches and one 3 behind is
        // rejected.
        const float reach = std::fabs(p.normal.x) * box.extents.x + std::fabs(p.normal.y) * box.extents.y +
                            std::fabs(p.normal.z) * box.extents.z;
        if (p.GetDistanceToPoint(box.center) + reach < 0.0f)
            return false;
    }
    return true;
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::Camera)
