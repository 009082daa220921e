/*
 * Answers nearest-point and path queries in world space by converting to and from each surface's
 * own frame. FindNearest picks the closest hit over all active surfaces, and a path then stays on
 * the surface where its start was found. FindPath gets a corridor of polygons from Detour, pulls
 * it into straight corners, and reports a partial path when the corridor or the target falls
 * short. The same area filter applies to finding the start, finding the end and crossing between
 * them.
 */
#include "platform/navigation/Navigation.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/navigation/NavLink.h"
#include "platform/navigation/NavSurface.h"
#include "platform/navigation/NavSurfaceMesh.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/scene/Transform.h"

namespace platform {

namespace {

// Limits both the polygons of a corridor and the corners of a path. A longer route is cut off at
// this count and so comes out as partial.
constexpr int kMaxPathPolys = 256;

// The mask is cut to the 16 area bits: -1 becomes 0xffff and admits each area, while 0 admits
// nothing.
dtQueryFilter MakeFilter(int areaMask) {
    dtQueryFilter filter;
    // Each polygon's and link's flags hold the bit of its area.
    filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu));
    filter.setExcludeFlags(0);
    return filter;
}

// One candidate point in both frames, with its world distance. The pointers are borrowed from the
// surface and are used only within the query at hand.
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
    // Written as a negated comparison so that a NaN distance is refused along with a negative one.
    if (!detail::Finite(point) || !(maxDistance >= 0))
        return false;
    bool found = false;
    NavigationSystem* system = NavigationSystem::TryCurrent();
    if (!system)
        return false;
    const dtQueryFilter filter = MakeFilter(areaMask);
    // By index: a build's warning may reach code that wakes another surface.
    const auto& surfaces = system->surfaces();
    // The size is read again on each pass, so a surface added during the loop is visited too.
    for (std::size_t i = 0; i < surfaces.size(); ++i) {
        NavSurface* s = surfaces[i].Get();
        if (!s || !s->isActiveAndEnabled())
            continue;
        detail::NavSurfaceMesh* m = s->mesh();
        if (!m)
            continue;
        const Transform& t = s->transform();
        const Vector3 local = t.InverseTransformPoint(point);
        const Vector3 scale = t.worldScale();
        const float minScale =
            std::max(1e-6f, std::min({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)}));
        // Converts the world radius to a local box that is large enough on each axis. With scale
        // (2, 1, 0.5) and a distance of 3, the smallest scale 0.5 gives 6 local units. The lower
        // bound on the scale avoids division by zero, and the cap keeps the box finite.
        const float ext = std::min(maxDistance / minScale, 1e6f);
        const float center[3] = {local.x, local.y, local.z};
        const float extents[3] = {ext, ext, ext};
        dtPolyRef ref = 0;
        float nearest[3];
        // Finding nothing is not a failure status in Detour; it shows as a reference of 0.
        if (dtStatusFailed(m->query->findNearestPoly(center, extents, &filter, &ref, nearest)) || ref == 0)
            continue;
        const Vector3 localHit{nearest[0], nearest[1], nearest[2]};
        const Vector3 worldHit = t.TransformPoint(localHit);
        const float d = Vector3::Distance(worldHit, point);
        // The box reaches further than the radius, so the true world distance decides. On a tie
        // the surface that comes first in the list wins.
        if (d > maxDistance || (found && d >= best.distance))
            continue;
        best = {s, m, ref, localHit, worldHit, d};
        found = true;
    }
    return found;
}

}  // namespace

std::optional<Vector3> Navigation::NearestOn(Vector3 point, float maxDistance, NavSurface** surface,
                                             int areaMask) {
    Hit hit;
    if (!FindNearest(point, maxDistance, areaMask, hit))
        return std::nullopt;
    // Written only on a hit; after a miss the caller's pointer keeps its old value.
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
    return detail::FindPath(from, to, searchDistance, areaMask, path, nullptr);
}

bool detail::FindPath(Vector3 from, Vector3 to, float searchDistance, int areaMask, NavPath& path,
                      std::vector<Ref<NavLink>>* linkAt) {
    // Cleared before any check, so each early return leaves an empty path with status Invalid.
    path.Clear();
    if (linkAt)
        linkAt->clear();
    // `from` needs no check here, as FindNearest makes it.
    if (!detail::Finite(to))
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
    // Grows the box until it covers the whole mesh from the target. With bounds 0 to 10 on x and a
    // target at 25, the larger distance is 25, so the box spans 0 to 50 on that axis.
    float span = 1.0f;
    for (int i = 0; i < 3; ++i)
        span = std::max({span, std::abs(target[i] - bmin[i]), std::abs(target[i] - bmax[i])});
    const float extents[3] = {span, span, span};
    dtPolyRef endRef = 0;
    float endPoint[3];
    if (dtStatusFailed(q.findNearestPoly(target, extents, &filter, &endRef, endPoint)) || endRef == 0)
        return false;
    // Compares x and z only, so a target floating above the floor still counts as on the mesh. One
    // beside the mesh is moved to its edge and fails this test.
    const bool endOnMesh =
        std::abs(endPoint[0] - target[0]) < 1e-3f && std::abs(endPoint[2] - target[2]) < 1e-3f;

    const float startPoint[3] = {start.local.x, start.local.y, start.local.z};
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    if (dtStatusFailed(
            q.findPath(start.ref, endRef, startPoint, endPoint, &filter, polys, &count, kMaxPathPolys)) ||
        count == 0)
        return false;
    // Needs both: the corridor reaches the end polygon, and the target lies over the mesh.
    // Reaching only the nearest edge point is a partial path.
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
    // Pulls the corridor tight, leaving corners only where the route turns, ends or meets a link.
    if (dtStatusFailed(q.findStraightPath(startPoint, goal, polys, count, corners, flags, refs, &ncorners,
                                          kMaxPathPolys)) ||
        ncorners == 0)
        return false;
    path.corners.reserve(static_cast<std::size_t>(ncorners));
    for (int i = 0; i < ncorners; ++i)
        path.corners.push_back(t.TransformPoint({corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]}));
    if (linkAt) {
        linkAt->resize(static_cast<std::size_t>(ncorners));
        const auto& links = start.mesh->links;
        // Stops before the last corner, because a crossing needs a following corner as its end.
        // Corners without a crossing keep the empty reference from resize.
        for (int i = 0; i + 1 < ncorners; ++i) {
            if ((flags[i] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) == 0)
                continue;
            // At a corner flagged as a link start, `refs[i]` is the link's own polygon, and its
            // user ID is the index into the mesh's `links`.
            const dtOffMeshConnection* con = start.mesh->navMesh->getOffMeshConnectionByRef(refs[i]);
            if (con && con->userId < links.size())
                (*linkAt)[static_cast<std::size_t>(i)] = links[con->userId].link;
        }
    }
    path.status = complete ? NavPath::Status::Complete : NavPath::Status::Partial;
    return true;
}

}  // namespace platform
