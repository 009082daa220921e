#pragma once
// UiGeometry: conversions between screen pixels (from the bottom left) and UI rectangles.
// `camera` is the event camera of the rectangle's canvas: empty (or dead) for an overlay
// canvas, whose world units are screen pixels, so a screen point is the world point (x, y) on
// the rectangle's plane.

#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace platform {

class UiGeometry {
public:
    /// The point of the rectangle's plane under `screenPoint`, in world space. False (and the
    /// point unchanged) when the view ray misses the plane: parallel to it, or meeting it
    /// behind the camera.
    static bool ScreenToWorldPointInRect(const RectTransform& rect, Vector2 screenPoint,
                                         const Ref<Camera>& camera, Vector3& worldPoint);
    /// The same point in the rectangle's local space (relative to its pivot); false as above.
    static bool ScreenToLocalPointInRect(const RectTransform& rect, Vector2 screenPoint,
                                         const Ref<Camera>& camera, Vector2& localPoint);
    /// The screen point of a world point: through the camera, or (x, y) without one.
    static Vector2 WorldToScreenPoint(const Ref<Camera>& camera, Vector3 worldPoint);
    /// True when `screenPoint` falls inside the rectangle (min edges in, max edges out).
    static bool RectContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                        const Ref<Camera>& camera);
};

}  // namespace platform
