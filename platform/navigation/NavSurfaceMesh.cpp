/*
 * Turns the kept polygon mesh and the list of links into one Detour tile plus a query object that
 * searches it. CreateTile drops the previous pair, gives each polygon and link a flag bit for its
 * area, hands everything to Detour and then warns about links that reached no polygon. The
 * position of a link in `links` travels into the tile as its user ID, so `links` must stay in the
 * same order for as long as the tile is used.
 */
#include "platform/navigation/NavSurfaceMesh.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <cmath>
#include <cstring>
#include <string>

#include "platform/core/Log.h"
#include "platform/navigation/NavLink.h"
#include "platform/navigation/Navigation.h"
#include "platform/scene/SceneObject.h"

namespace platform::detail {

namespace {

// Caps the nodes one path search may open. A search that runs out still returns the best route
// found so far, which then ends short of its goal.
constexpr int kQueryNodes = 2048;

// Gives the bit that an area mask tests: area 3 becomes 1 << 3 = 8. The result holds 16 bits, so
// the area must lie in 0 to 15.
unsigned short AreaFlag(int area) {
    return static_cast<unsigned short>(1u << static_cast<unsigned>(area));
}

// Names each link whose start or end found no polygon when the tile was created.
void WarnUnattachedLinks(const dtNavMesh& navMesh, const std::vector<NavLinkState>& links) {
    std::vector<unsigned char> attached(links.size(), 0);  // bit 0: start, bit 1: end
    const dtMeshTile* tile = navMesh.getTile(0);
    if (tile && tile->header) {
        for (int i = 0; i < tile->header->offMeshConCount; ++i) {
            const dtOffMeshConnection& con = tile->offMeshCons[i];
            // The user ID is the index CreateTile stored, so it leads straight back to the entry
            // in `links`.
            if (con.userId >= links.size())
                continue;
            const dtPoly& poly = tile->polys[con.poly];
            // Detour adds a link to the connection's polygon for each end it could attach, edge 0
            // for the start and edge 1 for the end. An end that found no polygon leaves its bit
            // unset.
            for (unsigned int k = poly.firstLink; k != DT_NULL_LINK; k = tile->links[k].next)
                attached[con.userId] |= static_cast<unsigned char>(tile->links[k].edge == 0 ? 1 : 2);
        }
    }
    for (std::size_t i = 0; i < links.size(); ++i) {
        // 3 means that both bits are set. A link CreateTile left out for a point that is not
        // finite still has 0 here, so it is named as well.
        if (attached[i] == 3)
            continue;
        const NavLink* link = links[i].link.Get();
        if (!link)
            continue;
        const char* which = attached[i] == 0    ? "start and end lie"
                            : (attached[i] & 1) ? "end lies"
                                                : "start lies";
        Log::Warning("NavLink " + link->sceneObject().name() + ": its " + which +
                         " on no walkable polygon; the link cannot be used",
                     link);
    }
}

}  // namespace

NavSurfaceMesh::NavSurfaceMesh() = default;
NavSurfaceMesh::~NavSurfaceMesh() {
    // The query keeps a plain pointer to the navmesh, so it goes first.
    query.reset();
    navMesh.reset();
}

bool NavSurfaceMesh::CreateTile() {
    // The old pair goes before any check, so a failed build leaves neither behind.
    query.reset();
    navMesh.reset();
    if (!poly || !detail || poly->npolys == 0)
        return false;
    // Only walkable polygons get the area's bit. The others get 0, which shares no bit with any
    // mask, so queries never enter them.
    for (int i = 0; i < poly->npolys; ++i)
        poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? AreaFlag(area) : 0;

    const std::size_t nlinks = links.size();
    std::vector<float> linkVerts(nlinks * 6);
    std::vector<float> linkRadii(nlinks);
    std::vector<unsigned short> linkFlags(nlinks);
    std::vector<unsigned char> linkAreas(nlinks);
    std::vector<unsigned char> linkDirections(nlinks);
    std::vector<unsigned int> linkIds(nlinks);
    // Counts the links accepted so far and packs them without gaps. If link 1 of three is skipped,
    // slots 0 and 1 hold links 0 and 2, and `linkIds` begins 0, 2.
    std::size_t taken = 0;
    for (std::size_t i = 0; i < nlinks; ++i) {
        const NavLinkState& l = links[i];
        // A point that is not finite never reaches the tile; the link is named as unusable.
        if (!Finite(l.start) || !Finite(l.end))
            continue;
        const float ends[6] = {l.start.x, l.start.y, l.start.z, l.end.x, l.end.y, l.end.z};
        std::memcpy(&linkVerts[taken * 6], ends, sizeof ends);
        linkRadii[taken] = l.radius;
        int linkArea = l.area;
        if (linkArea < 0 || linkArea >= Navigation::kAreaCount) {
            if (const NavLink* link = l.link.Get())
                Log::Error("NavLink " + link->sceneObject().name() + ": area " + std::to_string(linkArea) +
                               " is not one of 0 to " + std::to_string(Navigation::kAreaCount - 1) +
                               "; area 0 is used",
                           link);
            linkArea = 0;
        }
        linkFlags[taken] = AreaFlag(linkArea);
        linkAreas[taken] = static_cast<unsigned char>(linkArea);
        linkDirections[taken] = l.bidirectional ? DT_OFFMESH_CON_BIDIR : 0;
        // Stores the index in `links`, not the packed slot, as readers of the tile look the link
        // up there.
        linkIds[taken] = static_cast<unsigned int>(i);
        ++taken;
    }

    dtNavMeshCreateParams params;
    // Fields not set below, such as the tile's grid position, must be zero.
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
    params.offMeshConVerts = linkVerts.data();
    params.offMeshConRad = linkRadii.data();
    params.offMeshConFlags = linkFlags.data();
    params.offMeshConAreas = linkAreas.data();
    params.offMeshConDir = linkDirections.data();
    params.offMeshConUserID = linkIds.data();
    params.offMeshConCount = static_cast<int>(taken);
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
    // With DT_TILE_FREE_DATA the tile owns `data` once init succeeds. After a failed init it is
    // still ours to free, while the later failure path frees it through the navmesh.
    if (!navMesh || dtStatusFailed(navMesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        navMesh.reset();
        return false;
    }
    query = {dtAllocNavMeshQuery(), dtFreeNavMeshQuery};
    if (!query || dtStatusFailed(query->init(navMesh.get(), kQueryNodes))) {
        query.reset();
        navMesh.reset();
        return false;
    }
    // Runs last, when the tile and query are both complete.
    WarnUnattachedLinks(*navMesh, links);
    return true;
}

}  // namespace platform::detail
