#pragma once
// NavSurface: a walkable mesh built from the enabled solid BoxShape and MeshShape colliders under
// its object (the object's own included) whose layers are in `layerMask`. The mesh is kept in the
// surface's own frame, so a surface on a moving parent carries what stands on it.
// - It builds on the first query or agent update after it woke, and again after `Build()`;
//   a change to a link under it (NavLink.h) re-creates only the tile, from the kept polygons.
// - Its polygons take the surface's `area` (0 to Navigation::kAreaCount - 1; another value is
//   an error naming the object, and area 0 is used).
// - An empty surface builds an empty mesh (a warning); a grid beyond a fixed cell budget is
//   refused with an error naming the surface's object, and the surface stays empty.

#include <memory>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"

namespace platform {

namespace detail {
struct NavLinkState;
struct NavSurfaceMesh;
}  // namespace detail

class NavSurface : public Component {
    KELMO_OBJECT(NavSurface, Component, "platform.NavSurface")
public:
    NavSurface();
    ~NavSurface() override;
    NavSurface(const NavSurface&) = delete;
    NavSurface& operator=(const NavSurface&) = delete;

    /// Build settings, in the surface's units.
    float cellSize = 0.1f;
    float cellHeight = 0.05f;
    float agentRadius = 0.2f;
    float agentHeight = 1.8f;
    float agentClimb = 0.3f;
    float agentSlope = 45.0f;  // degrees
    int layerMask = -1;
    int area = 0;

    /// Builds again on the next query.
    void Build() { dirty_ = true; }

    /// Brings the mesh up to date (a build when marked, a new tile when a link changed); the
    /// mesh, or null when the surface has none.
    detail::NavSurfaceMesh* mesh();
    /// Counts the builds and tile re-creations, so that paths made before one can be renewed.
    unsigned version() const { return version_; }

    static void Reflect(TypeBuilder<NavSurface>& t) {
        t.Field("cellSize", &NavSurface::cellSize, kSerialized);
        t.Field("cellHeight", &NavSurface::cellHeight, kSerialized);
        t.Field("agentRadius", &NavSurface::agentRadius, kSerialized);
        t.Field("agentHeight", &NavSurface::agentHeight, kSerialized);
        t.Field("agentClimb", &NavSurface::agentClimb, kSerialized);
        t.Field("agentSlope", &NavSurface::agentSlope, kSerialized);
        t.Field("layerMask", &NavSurface::layerMask, kSerialized);
        t.Field("area", &NavSurface::area, kSerialized);
    }

protected:
    void OnWake() override;
    void OnDestroy() override;

private:
    void Rebuild();
    /// Fills `links` with the enabled links that belong to this surface, in its frame.
    void CollectLinks(std::vector<detail::NavLinkState>& links) const;

    bool dirty_ = true;
    unsigned version_ = 0;
    std::unique_ptr<detail::NavSurfaceMesh> mesh_;
    std::vector<detail::NavLinkState> scratchLinks_;
};

}  // namespace platform
