#include "platform/navigation/Navigation.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavSurface.h"
#include "platform/navigation/NavSurfaceMesh.h"
#include "platform/scene/Transform.h"

namespace platform {

namespace detail {

NavSurfaceMesh::NavSurfaceMesh() = default;
NavSurfaceMesh::~NavSurfaceMesh() {
    query.reset();
    navMesh.reset();
}

bool NavSurfaceMesh::CreateTile() {
    query.reset();
    navMesh.reset();
    if (!poly || !detail || poly->npolys == 0)
        return false;
    for (int i = 0; i < poly->npolys; ++i)
        poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof params);
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = walkableHeight;
    params.walkableRadius = walkableRadius;
    params.walkableClimb = walkableClimb;
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = poly->cs;
    params.ch = poly->ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size))
        return false;
    navMesh = {dtAllocNavMesh(), dtFreeNavMesh};
    if (!navMesh || dtStatusFailed(navMesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        navMesh.reset();
        return false;
    }
    query = {dtAllocNavMeshQuery(), dtFreeNavMeshQuery};
    if (!query || dtStatusFailed(query->init(navMesh.get(), 2048))) {
        query.reset();
        navMesh.reset();
        return false;
    }
    return true;
}

}  // namespace detail

namespace {

constexpr int kMaxPathPolys = 256;

std::vector<NavSurface*>& Surfaces() {
    static std::vector<NavSurface*> surfaces;
    return surfaces;
}

std::vector<NavAgent*>& Agents() {
    static std::vector<NavAgent*> agents;
    return agents;
}

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

dtQueryFilter MakeFilter(int areaMask) {
    dtQueryFilter filter;
    filter.setIncludeFlags(0xffff);
    filter.setExcludeFlags(0);
    (void)areaMask;  // one walkable area for now: every mask that includes it matches
    return filter;
}

struct Hit {
    NavSurface* surface = nullptr;
    detail::NavSurfaceMesh* mesh = nullptr;
    dtPolyRef ref = 0;
    Vector3 local;
    Vector3 world;
    float distance = 0;
};

// The nearest polygon point over all surfaces, within `maxDistance` in world space.
bool FindNearest(Vector3 point, float maxDistance, int areaMask, Hit& best) {
    if (!Finite(point) || !(maxDistance >= 0))
        return false;
    bool found = false;
    const dtQueryFilter filter = MakeFilter(areaMask);
    for (NavSurface* s : Surfaces()) {
        if (!s->isActiveAndEnabled())
            continue;
        detail::NavSurfaceMesh* m = s->mesh();
        if (!m)
            continue;
        const Transform& t = s->transform();
        const Vector3 local = t.InverseTransformPoint(point);
        const Vector3 scale = t.worldScale();
        const float minScale =
            std::max(1e-6f, std::min({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)}));
        const float ext = std::min(maxDistance / minScale, 1e6f);
        const float center[3] = {local.x, local.y, local.z};
        const float extents[3] = {ext, ext, ext};
        dtPolyRef ref = 0;
        float nearest[3];
        if (dtStatusFailed(m->query->findNearestPoly(center, extents, &filter, &ref, nearest)) || ref == 0)
            continue;
        const Vector3 localHit{nearest[0], nearest[1], nearest[2]};
        const Vector3 worldHit = t.TransformPoint(localHit);
        const float d = Vector3::Distance(worldHit, point);
        if (d > maxDistance || (found && d >= best.distance))
            continue;
        best = {s, m, ref, localHit, worldHit, d};
        found = true;
    }
    return found;
}

}  // namespace

const std::vector<NavSurface*>& Navigation::surfaces() {
    return Surfaces();
}

void Navigation::Add(NavSurface& surface) {
    auto& v = Surfaces();
    if (std::find(v.begin(), v.end(), &surface) == v.end())
        v.push_back(&surface);
}

void Navigation::Remove(NavSurface& surface) {
    std::erase(Surfaces(), &surface);
}

void Navigation::AddAgent(NavAgent& agent) {
    auto& v = Agents();
    if (std::find(v.begin(), v.end(), &agent) == v.end())
        v.push_back(&agent);
}

void Navigation::RemoveAgent(NavAgent& agent) {
    std::erase(Agents(), &agent);
}

void Navigation::Step(float dt) {
    // A copy, kept between frames: an agent's update may enable or disable others.
    static std::vector<NavAgent*> agents;
    agents.assign(Agents().begin(), Agents().end());
    for (NavAgent* a : agents) {
        if (std::find(Agents().begin(), Agents().end(), a) != Agents().end() && a->isActiveAndEnabled())
            a->Advance(dt);
    }
}

std::optional<Vector3> Navigation::NearestOn(Vector3 point, float maxDistance, NavSurface** surface,
                                             int areaMask) {
    Hit hit;
    if (!FindNearest(point, maxDistance, areaMask, hit))
        return std::nullopt;
    if (surface)
        *surface = hit.surface;
    return hit.world;
}

std::optional<Vector3> Navigation::NearestPoint(Vector3 point, float maxDistance, int areaMask) {
    Hit hit;
    if (!FindNearest(point, maxDistance, areaMask, hit))
        return std::nullopt;
    return hit.world;
}

bool Navigation::FindPath(Vector3 from, Vector3 to, float searchDistance, NavPath& path, int areaMask) {
    path.Clear();
    if (!Finite(to))
        return false;
    Hit start;
    if (!FindNearest(from, searchDistance, areaMask, start))
        return false;
    const Transform& t = start.surface->transform();
    dtNavMeshQuery& q = *start.mesh->query;
    const dtQueryFilter filter = MakeFilter(areaMask);

    // The end: the nearest polygon point on the same surface, however far.
    const Vector3 localTo = t.InverseTransformPoint(to);
    const float target[3] = {localTo.x, localTo.y, localTo.z};
    const float* bmin = start.mesh->poly->bmin;
    const float* bmax = start.mesh->poly->bmax;
    float span = 1.0f;
    for (int i = 0; i < 3; ++i)
        span = std::max({span, std::abs(target[i] - bmin[i]), std::abs(target[i] - bmax[i])});
    const float extents[3] = {span, span, span};
    dtPolyRef endRef = 0;
    float endPoint[3];
    if (dtStatusFailed(q.findNearestPoly(target, extents, &filter, &endRef, endPoint)) || endRef == 0)
        return false;
    const bool endOnMesh =
        std::abs(endPoint[0] - target[0]) < 1e-3f && std::abs(endPoint[2] - target[2]) < 1e-3f;

    const float startPoint[3] = {start.local.x, start.local.y, start.local.z};
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    if (dtStatusFailed(
            q.findPath(start.ref, endRef, startPoint, endPoint, &filter, polys, &count, kMaxPathPolys)) ||
        count == 0)
        return false;
    bool complete = polys[count - 1] == endRef && endOnMesh;
    float goal[3] = {endPoint[0], endPoint[1], endPoint[2]};
    if (polys[count - 1] != endRef) {
        // Unreachable: walk to the point of the last reached polygon nearest the target.
        bool overPoly = false;
        q.closestPointOnPoly(polys[count - 1], target, goal, &overPoly);
    }

    float corners[kMaxPathPolys * 3];
    unsigned char flags[kMaxPathPolys];
    dtPolyRef refs[kMaxPathPolys];
    int ncorners = 0;
    if (dtStatusFailed(q.findStraightPath(startPoint, goal, polys, count, corners, flags, refs, &ncorners,
                                          kMaxPathPolys)) ||
        ncorners == 0)
        return false;
    path.corners.reserve(static_cast<std::size_t>(ncorners));
    for (int i = 0; i < ncorners; ++i)
        path.corners.push_back(t.TransformPoint({corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]}));
    path.status = complete ? NavPath::Status::Complete : NavPath::Status::Partial;
    return true;
}

}  // namespace platform
