#pragma once
// CameraUtils: where the view ray through a viewport point meets a plane.

#include "platform/core/Ref.h"
#include "platform/math/Plane.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"

namespace VeskaEngine {

class CameraUtils {
public:
    /// The world point where the camera's ray through viewport `viewPos` ((0, 0) bottom left,
    /// (1, 1) top right) meets `worldPlane`, in `worldPos`, and true; false and (0, 0, 0) for a
    /// missing camera or a ray parallel to the plane or pointing away from it.
    static bool ViewToWorldPositionOnPlane(const platform::Ref<platform::Camera>& camera,
                                           platform::Vector2 viewPos, const platform::Plane& worldPlane,
                                           platform::Vector3& worldPos);
};

}  // namespace VeskaEngine
