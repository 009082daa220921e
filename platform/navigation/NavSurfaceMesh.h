#pragma once
// The built state of a NavSurface: the kept polygon mesh, the links taken into its tile, and the
// tile created from both. Internal to the navigation folder.

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

struct rcPolyMesh;
struct rcPolyMeshDetail;
class dtNavMesh;
class dtNavMeshQuery;

namespace platform {
class NavLink;
struct NavPath;
}  // namespace platform

namespace platform::detail {

inline bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// A link as the tile holds it: its ends in the surface's frame.
struct NavLinkState {
    Ref<NavLink> link;
    Vector3 start;
    Vector3 end;
    float radius = 0;
    bool bidirectional = true;
    int area = 0;

    bool operator==(const NavLinkState&) const = default;
};

struct NavSurfaceMesh {
    NavSurfaceMesh();
    ~NavSurfaceMesh();

    /// Creates the tile and its query from the kept polygon mesh and `links`; false when that
    /// fails. Each link with an end on no polygon is named in a warning.
    bool CreateTile();

    std::unique_ptr<rcPolyMesh, void (*)(rcPolyMesh*)> poly{nullptr, nullptr};
    std::unique_ptr<rcPolyMeshDetail, void (*)(rcPolyMeshDetail*)> detail{nullptr, nullptr};
    std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> navMesh{nullptr, nullptr};
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query{nullptr, nullptr};
    std::vector<NavLinkState> links;
    float walkableHeight = 0;
    float walkableRadius = 0;
    float walkableClimb = 0;
    int area = 0;
};

/// Navigation::FindPath, also telling which corners start a link crossing: `linkAt` (when given)
/// runs beside the corners, holding the link a corner starts (the next corner ends it) or none.
bool FindPath(Vector3 from, Vector3 to, float searchDistance, int areaMask, NavPath& path,
              std::vector<Ref<NavLink>>* linkAt);

}  // namespace platform::detail
