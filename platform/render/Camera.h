#pragma once
// Camera: projects the world onto the screen. The camera looks along its transform's +z
// (left-handed, y up); its scale is ignored.
//
// Coordinate spaces:
// - Viewport: (0, 0) at the bottom left and (1, 1) at the top right of the camera's own area
//   (`rect`, a fraction of the screen); z is the distance in front of the camera along its
//   view axis (negative behind it).
// - Screen: pixels of `Screen`, (0, 0) at the bottom left; z as for the viewport.
// - Projection: `projectionMatrix` maps the camera's frame (`worldToCameraMatrix`) to
//   normalised device coordinates, near plane at z = -1, far plane at z = +1 (see Matrix4).
//
// A disabled camera is never the main camera; its projection still answers.

#include <array>

#include "platform/core/Ref.h"
#include "platform/math/Matrix4.h"
#include "platform/math/Plane.h"
#include "platform/math/Ray.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"

namespace platform {

class Camera : public Component {
    KELMO_OBJECT(Camera, Component, "platform.Camera")
public:
    Camera() = default;

    /// The first enabled camera tagged "Main" on an object active in the hierarchy (loaded
    /// scenes in order, survivors last); empty when there is none.
    static Ref<Camera> main();

    /// Vertical field of view in degrees (perspective); kept within [0.00001, 179].
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    float nearClipPlane() const { return nearClipPlane_; }
    void SetNearClipPlane(float distance) { nearClipPlane_ = distance; }
    float farClipPlane() const { return farClipPlane_; }
    void SetFarClipPlane(float distance) { farClipPlane_ = distance; }
    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
    /// Half the view's height in world units (orthographic).
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }

    /// The camera's area as a fraction of the screen; (0, 0, 1, 1) by default.
    Rect rect() const { return rect_; }
    void SetRect(Rect rect) { rect_ = rect; }
    /// The area in screen pixels (`rect` clipped to the screen).
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    /// Width over height: the pixel area's unless set; `ResetAspect` returns to that.
    float aspect() const;
    void SetAspect(float aspect) {
        aspect_ = aspect;
        aspectSet_ = true;
    }
    void ResetAspect() { aspectSet_ = false; }

    /// World to the camera's frame: origin at the camera, +z along its view.
    Matrix4 worldToCameraMatrix() const;
    Matrix4 cameraToWorldMatrix() const;
    Matrix4 projectionMatrix() const;

    Vector3 WorldToViewportPoint(Vector3 position) const;
    Vector3 WorldToScreenPoint(Vector3 position) const;
    /// The world point at viewport (x, y) and distance z in front of the camera.
    Vector3 ViewportToWorldPoint(Vector3 position) const;
    Vector3 ScreenToWorldPoint(Vector3 position) const;
    Vector3 ViewportToScreenPoint(Vector3 position) const;
    Vector3 ScreenToViewportPoint(Vector3 position) const;

    /// The ray from the near plane through viewport (x, y) (z is ignored): away from the
    /// camera's position in perspective, along its forward axis when orthographic.
    Ray RayThroughViewportPoint(Vector3 position) const;
    Ray RayThroughScreenPoint(Vector3 position) const;

    static void Reflect(TypeBuilder<Camera>& t) {
        t.Field("fieldOfView", &Camera::fieldOfView_, kSerialized);
        t.Field("nearClipPlane", &Camera::nearClipPlane_, kSerialized);
        t.Field("farClipPlane", &Camera::farClipPlane_, kSerialized);
        t.Field("orthographic", &Camera::orthographic_, kSerialized);
        t.Field("orthographicSize", &Camera::orthographicSize_, kSerialized);
        t.Field("rect", &Camera::rect_, kSerialized);
    }

private:
    float fieldOfView_ = 60.0f;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000.0f;
    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    Rect rect_{0.0f, 0.0f, 1.0f, 1.0f};
    float aspect_ = 1.0f;
    bool aspectSet_ = false;
};

/// The six planes bounding a camera's view and the box test against them.
class Frustum {
public:
    /// Left, right, bottom, top, near, far; each normal points into the view.
    static std::array<Plane, 6> PlanesOf(const Camera& camera);
    /// The planes of a world-to-projection matrix (projection × world-to-camera).
    static std::array<Plane, 6> PlanesOf(const Matrix4& worldToProjection);
    /// True when the box lies inside or cuts the volume the planes bound: false only when it
    /// lies wholly outside one of them. (A box outside near a corner may still count.)
    static bool BoxTouchesPlanes(const std::array<Plane, 6>& planes, const Box& box);
};

}  // namespace platform
