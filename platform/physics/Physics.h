#pragma once
// Physics: the queries scene code runs against the current engine's physics world. Queries see
// every collider's placement as it is at the call.

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace platform {

class Collider;

/// Where a ray meets a collider.
struct RayHit {
    Vector3 point;
    Vector3 normal;         // the surface's outward normal at the point
    float distance = 0.0f;  // from the ray's origin
    Ref<Collider> collider;
};

class Physics {
public:
    /// Every layer.
    static constexpr int kAllLayers = -1;

    /// Whether a ray from `origin` along `direction` meets, within `maxDistance` (inclusive), a
    /// collider on a layer of `layerMask`. Rays ignore triggers and every collider that contains
    /// the origin. A zero direction or negative distance meets nothing; a non-finite origin,
    /// direction or distance meets nothing and logs an error.
    static bool CastRay(Vector3 origin, Vector3 direction, float maxDistance, int layerMask = kAllLayers);
    /// As above; on a hit, `hit` receives the nearest one (untouched otherwise).
    static bool CastRay(Vector3 origin, Vector3 direction, RayHit& hit, float maxDistance,
                        int layerMask = kAllLayers);
};

}  // namespace platform
