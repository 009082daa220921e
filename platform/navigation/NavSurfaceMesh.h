#pragma once
// The built state of a NavSurface: the kept polygon mesh and the tile created from it.

#include <memory>

struct rcPolyMesh;
struct rcPolyMeshDetail;
class dtNavMesh;
class dtNavMeshQuery;

namespace platform::detail {

struct NavSurfaceMesh {
    NavSurfaceMesh();
    ~NavSurfaceMesh();

    /// Creates the tile and its query from the kept polygon mesh; false when that fails.
    bool CreateTile();

    std::unique_ptr<rcPolyMesh, void (*)(rcPolyMesh*)> poly{nullptr, nullptr};
    std::unique_ptr<rcPolyMeshDetail, void (*)(rcPolyMeshDetail*)> detail{nullptr, nullptr};
    std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> navMesh{nullptr, nullptr};
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query{nullptr, nullptr};
    float walkableHeight = 0;
    float walkableRadius = 0;
    float walkableClimb = 0;
};

}  // namespace platform::detail
