#pragma once
// Navigation: queries over every awake, enabled NavSurface. Points are in world space; each
// surface answers in its own frame. Points that are not finite find nothing.
// Area masks: bit i admits area i (a surface's polygons and a link each have one area); a
// query crosses and finds only what its mask admits.

#include <optional>
#include <vector>

#include "platform/math/Vector3.h"

namespace platform {

class NavSurface;

/// A path's corners from its start to where it ends, and how far it got.
struct NavPath {
    enum class Status { Complete, Partial, Invalid };
    std::vector<Vector3> corners;
    Status status = Status::Invalid;

    void Clear() {
        corners.clear();
        status = Status::Invalid;
    }
};

class Navigation {
public:
    static constexpr int kAllAreas = -1;
    /// Areas are 0 to kAreaCount - 1.
    static constexpr int kAreaCount = 16;

    /// The nearest surface point within `maxDistance` of `point`, or none.
    static std::optional<Vector3> NearestPoint(Vector3 point, float maxDistance, int areaMask = kAllAreas);

    /// A path from the surface point nearest `from` (within `searchDistance`) towards `to`. An
    /// unreachable `to` gives a partial path to the nearest reachable point. Returns false, with
    /// the path cleared, when no surface lies within `searchDistance` of `from`.
    static bool FindPath(Vector3 from, Vector3 to, float searchDistance, NavPath& path,
                         int areaMask = kAllAreas);

    /// As NearestPoint; `surface` is set to the surface the point lies on.
    static std::optional<Vector3> NearestOn(Vector3 point, float maxDistance, NavSurface** surface,
                                            int areaMask = kAllAreas);
};

}  // namespace platform
