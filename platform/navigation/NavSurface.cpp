/*
 * Builds a walkable mesh with Recast from the colliders under an object, and keeps its tile in
 * step with the links that belong to it. Queries and agents enter through `mesh()`, which does a
 * full build when one is marked and otherwise compares the current links with those of the last
 * tile. A full build gathers triangles in the surface's frame, turns them into a grid, regions,
 * contours and polygons, and ends by creating the tile. A link change repeats only that last step
 * from the kept polygons. Both routes raise the version, which tells agents to plan again.
 */
#include "platform/navigation/NavSurface.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/core/Log.h"
#include "platform/navigation/NavLink.h"
#include "platform/navigation/NavSurfaceMesh.h"
#include "platform/navigation/Navigation.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace platform {

namespace {

// The most grid cells a surface may span; a larger grid is refused.
constexpr long long kMaxCells = 16LL * 1024 * 1024;
// Detour limits polygons to DT_VERTS_PER_POLYGON vertices, also six, so raising this alone would
// make tile creation fail.
constexpr int kMaxVertsPerPoly = 6;

// Triangles in the flat layout Recast reads: three floats per vertex and three indices per
// triangle.
struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;

    void AddTriangle(Vector3 a, Vector3 b, Vector3 c) {
        // Index of the first new vertex: with 18 floats stored it is 6, and the triangle becomes
        // 6, 7, 8. Vertices are not shared between triangles.
        const int base = static_cast<int>(verts.size() / 3);
        for (Vector3 v : {a, b, c}) {
            verts.push_back(v.x);
            verts.push_back(v.y);
            verts.push_back(v.z);
        }
        tris.insert(tris.end(), {base, base + 1, base + 2});
    }
};

// The box's twelve triangles, each wound so that its normal points out of the box.
void AddBox(Geometry& g, const Matrix4& toSurface, Vector3 center, Vector3 size) {
    Vector3 corners[8];
    // The bits of `i` choose the side on x, y and z: 5 is +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
        const Vector3 local{center.x + ((i & 1) ? 0.5f : -0.5f) * size.x,
                            center.y + ((i & 2) ? 0.5f : -0.5f) * size.y,
                            center.z + ((i & 4) ? 0.5f : -0.5f) * size.z};
        corners[i] = toSurface.MultiplyPoint3x4(local);
    }
    const Vector3 middle = toSurface.MultiplyPoint3x4(center);
    // Each row goes around one face, neighbours differing on one axis, so that corners 0 and 2 of
    // the row form the diagonal that splits it.
    static constexpr int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                         {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& f : kFaces) {
        Vector3 q[4] = {corners[f[0]], corners[f[1]], corners[f[2]], corners[f[3]]};
        const Vector3 faceMiddle = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
        // A mirroring scale or a negative size turns the winding round, so it is tested against
        // the direction out of the box. Swapping these two corners reverses it and keeps the
        // diagonal. Recast judges slope by the normal, so a top face wound the wrong way would not
        // be walkable.
        if (Vector3::Dot(Vector3::Cross(q[1] - q[0], q[2] - q[0]), faceMiddle - middle) < 0)
            std::swap(q[1], q[3]);
        g.AddTriangle(q[0], q[1], q[2]);
        g.AddTriangle(q[0], q[2], q[3]);
    }
}

void AddMesh(Geometry& g, const Matrix4& toSurface, const Mesh& mesh) {
    const auto& v = mesh.vertices();
    const std::vector<int> t = mesh.triangles();
    // An incomplete triple at the end of the index list is ignored.
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const int a = t[i], b = t[i + 1], c = t[i + 2];
        const int n = static_cast<int>(v.size());
        // A triangle with an index outside the vertex list is skipped, and the rest of the mesh is
        // still used.
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n)
            continue;
        g.AddTriangle(toSurface.MultiplyPoint3x4(v[a]), toSurface.MultiplyPoint3x4(v[b]),
                      toSurface.MultiplyPoint3x4(v[c]));
    }
}

// Frees a Recast object at the end of the scope, which covers the early returns of the build. Keep
// one per allocation, as a copy would free the same pointer again.
template <typename T, typename Free>
struct Owned {
    T* p;
    Free free;
    ~Owned() { free(p); }
};

}  // namespace

NavSurface::NavSurface() = default;
// Defined here, where NavSurfaceMesh is complete; the header only declares it, and the unique_ptr
// needs the full type to delete it.
NavSurface::~NavSurface() = default;

void NavSurface::OnWake() {
    dirty_ = true;
    if (NavigationSystem* system = NavigationSystem::TryCurrent())
        system->Add(*this);
}

void NavSurface::OnDestroy() {
    mesh_.reset();
}

void NavSurface::CollectLinks(std::vector<detail::NavLinkState>& links) const {
    links.clear();
    const NavigationSystem* system = NavigationSystem::TryCurrent();
    if (!system)
        return;
    const Matrix4 fromWorld = transform().fromWorldMatrix();
    // The ends reach the mesh, which keeps the agents' radius (in whole cells) from every edge
    // and may lose one more cell to the grid on either side.
    const float reach = (std::ceil(std::max(agentRadius, 0.0f) / cellSize) + 2) * cellSize;
    for (const Ref<NavLink>& ref : system->links()) {
        const NavLink* link = ref.Get();
        // With nested surfaces a link counts for the nearest one above it, so an outer surface
        // skips it here.
        if (!link || !link->isActiveAndEnabled() || link->surface() != this)
            continue;
        // The ends are expressed relative to the surface, so they depend on the link's placement
        // under it, not in the world.
        const Matrix4 toSurface = fromWorld * link->transform().toWorldMatrix();
        detail::NavLinkState state;
        state.link = ref;
        state.start = toSurface.MultiplyPoint3x4(link->startPoint);
        state.end = toSurface.MultiplyPoint3x4(link->endPoint);
        // With a radius of 0.2 and cells of 0.1, `reach` is (2 + 2) * 0.1 = 0.4. A width of 1 then
        // gives 0.5, while a width of 0 or one that is not finite gives 0.4.
        state.radius = std::max(std::isfinite(link->width) ? link->width * 0.5f : 0.0f, reach);
        state.bidirectional = link->bidirectional;
        state.area = link->area;
        links.push_back(state);
    }
}

detail::NavSurfaceMesh* NavSurface::mesh() {
    if (dirty_) {
        // Cleared before the build, so a build that fails is not repeated on every call but waits
        // until it is marked again.
        dirty_ = false;
        Rebuild();
        ++version_;
    } else if (mesh_ && mesh_->poly) {
        CollectLinks(scratchLinks_);
        // Compares whole lists, so a link added, removed or changed makes them differ.
        if (scratchLinks_ != mesh_->links) {
            // The new list is in place before the tile is created, and the old one's storage
            // serves the next comparison.
            std::swap(scratchLinks_, mesh_->links);
            mesh_->CreateTile();
            ++version_;
        }
    }
    // The mesh object can exist without a query, so callers get null for both cases and need one
    // test.
    return mesh_ && mesh_->query ? mesh_.get() : nullptr;
}

void NavSurface::Rebuild() {
    // The old mesh goes first, so a build that stops early does not leave outdated polygons in
    // use.
    mesh_.reset();
    const std::string& who = sceneObject().name();

    Geometry g;
    const Matrix4 fromWorld = transform().fromWorldMatrix();
    for (const Ref<Collider>& c : sceneObject().FindComponentsInChildren<Collider>()) {
        if (!c->isActiveAndEnabled() || c->isTrigger())
            continue;
        // Layer 3 tests the bit of value 8; a mask of -1 has all bits set and admits every layer.
        if ((layerMask & (1 << c->sceneObject().layer())) == 0)
            continue;
        const ColliderShape s = c->shape();
        const Matrix4 toSurface = fromWorld * c->transform().toWorldMatrix();
        if (s.kind == ColliderShape::Kind::Box && detail::Finite(s.center) && detail::Finite(s.size))
            AddBox(g, toSurface, s.center, s.size);
        else if (s.kind == ColliderShape::Kind::Mesh && s.mesh)
            AddMesh(g, toSurface, *s.mesh);
    }
    mesh_ = std::make_unique<detail::NavSurfaceMesh>();
    if (g.tris.empty()) {
        Log::Warning("NavSurface " + who + ": no walkable geometry; the surface is empty", this);
        return;
    }
    // The negated comparisons also catch NaN. The sizes are divisors for the settings below.
    if (!(cellSize > 0) || !(cellHeight > 0) || !std::isfinite(cellSize) || !std::isfinite(cellHeight)) {
        Log::Error("NavSurface " + who + ": cell sizes must be positive", this);
        return;
    }

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof cfg);
    cfg.cs = cellSize;
    cfg.ch = cellHeight;
    cfg.walkableSlopeAngle = agentSlope;
    // Height and radius round up and climb rounds down, so the grid does not promise more room
    // than the agent has: a radius of 0.25 with cells of 0.1 takes 3 cells, and a climb of 0.33
    // with a cell height of 0.05 takes 6.
    cfg.walkableHeight = static_cast<int>(std::ceil(agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas count cells, so their real size follows `cellSize`: at 0.1 the smallest region
    // kept covers 0.8 by 0.8 units.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    const int nverts = static_cast<int>(g.verts.size() / 3);
    const int ntris = static_cast<int>(g.tris.size() / 3);
    rcCalcBounds(g.verts.data(), nverts, cfg.bmin, cfg.bmax);
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(cfg.bmin[i]) || !std::isfinite(cfg.bmax[i])) {
            Log::Error("NavSurface " + who + ": geometry is not finite", this);
            return;
        }
    }
    // Checked in double before the integer grid size is computed and memory is allocated. At a
    // cell size of 0.1, 400 by 400 units is about 16 million cells and passes; 500 by 500 is about
    // 25 million and is refused.
    const double w = std::ceil((cfg.bmax[0] - cfg.bmin[0]) / cfg.cs);
    const double h = std::ceil((cfg.bmax[2] - cfg.bmin[2]) / cfg.cs);
    if (w * h > static_cast<double>(kMaxCells)) {
        Log::Error("NavSurface " + who + ": a grid of " + std::to_string(static_cast<long long>(w)) + " x " +
                       std::to_string(static_cast<long long>(h)) + " cells is too large",
                   this);
        return;
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    Owned<rcHeightfield, void (*)(rcHeightfield*)> solid{rcAllocHeightfield(), rcFreeHeightField};
    if (!solid.p ||
        !rcCreateHeightfield(&ctx, *solid.p, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return;
    // Zero is Recast's null area, and the next call marks only triangles within the slope limit.
    // Steeper ones are still rasterized, as obstacles.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.verts.data(), nverts, g.tris.data(), ntris,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, g.verts.data(), nverts, g.tris.data(), areas.data(), ntris, *solid.p,
                              cfg.walkableClimb))
        return;
    // This first filter can make low obstacles walkable again, so it runs before the two that
    // reject ledges and spans without headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid.p);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.p);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid.p);

    Owned<rcCompactHeightfield, void (*)(rcCompactHeightfield*)> chf{rcAllocCompactHeightfield(),
                                                                     rcFreeCompactHeightfield};
    if (!chf.p || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.p, *chf.p))
        return;
    // Eroding comes before the regions, so that the polygons already keep the radius from edges
    // and a path can treat the agent as a point. The regions in turn need the distance field.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf.p) || !rcBuildDistanceField(&ctx, *chf.p) ||
        !rcBuildRegions(&ctx, *chf.p, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return;
    Owned<rcContourSet, void (*)(rcContourSet*)> cset{rcAllocContourSet(), rcFreeContourSet};
    if (!cset.p || !rcBuildContours(&ctx, *chf.p, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset.p))
        return;
    // Stored in `mesh_` rather than in locals, because a later link change creates the tile from
    // them again.
    mesh_->poly = {rcAllocPolyMesh(), rcFreePolyMesh};
    mesh_->detail = {rcAllocPolyMeshDetail(), rcFreePolyMeshDetail};
    if (!mesh_->poly || !mesh_->detail ||
        !rcBuildPolyMesh(&ctx, *cset.p, cfg.maxVertsPerPoly, *mesh_->poly) ||
        !rcBuildPolyMeshDetail(&ctx, *mesh_->poly, *chf.p, cfg.detailSampleDist, cfg.detailSampleMaxError,
                               *mesh_->detail))
        return;
    // Copied from the settings, so a tile made later for a link change keeps the values of this
    // build.
    mesh_->walkableHeight = agentHeight;
    mesh_->walkableRadius = agentRadius;
    mesh_->walkableClimb = agentClimb;
    mesh_->area = area;
    if (area < 0 || area >= Navigation::kAreaCount) {
        Log::Error("NavSurface " + who + ": area " + std::to_string(area) + " is not one of 0 to " +
                       std::to_string(Navigation::kAreaCount - 1) + "; area 0 is used",
                   this);
        mesh_->area = 0;
    }
    // Collected now so that the next `mesh()` call finds the same links and does not create the
    // tile a second time.
    CollectLinks(mesh_->links);
    mesh_->CreateTile();
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::NavSurface)
