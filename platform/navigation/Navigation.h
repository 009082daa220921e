#pragma once
// Navigation: queries over every awake, enabled NavSurface. Points are in world space; each
// surface answers in its own frame. Points that are not finite find nothing.

#include <optional>
#include <vector>

#include "platform/math/Vector3.h"

namespace platform {

class NavAgent;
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

    /// The navigation phase: every enabled agent takes one update of `dt` seconds.
    static void Step(float dt);

    /// The surfaces taking part (awake, enabled, active), for the engine and the tests.
    static const std::vector<NavSurface*>& surfaces();

private:
    friend class NavSurface;
    static void Add(NavSurface& surface);
    static void Remove(NavSurface& surface);
    friend class NavAgent;
    static void AddAgent(NavAgent& agent);
    static void RemoveAgent(NavAgent& agent);
};

}  // namespace platform
