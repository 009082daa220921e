#pragma once
// NavSurface: a walkable mesh built from the enabled solid BoxShape and MeshShape colliders under
// its object (the object's own included) whose layers are in `layerMask`. The mesh is kept in the
// surface's own frame, so a surface on a moving parent carries what stands on it.
// - It builds on the first query after it woke, and again after `Build()`.
// - An empty surface builds an empty mesh (a warning); a grid beyond a fixed cell budget is
//   refused with an error naming the surface's object, and the surface stays empty.

#include <memory>

#include "platform/math/Vector3.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"

namespace platform {

namespace detail {
struct NavSurfaceMesh;
}

class NavSurface : public Component {
    KELMO_OBJECT(NavSurface, Component, "platform.NavSurface")
public:
    NavSurface();
    ~NavSurface() override;

    /// Build settings, in the surface's units.
    float cellSize = 0.1f;
    float cellHeight = 0.05f;
    float agentRadius = 0.2f;
    float agentHeight = 1.8f;
    float agentClimb = 0.3f;
    float agentSlope = 45.0f;  // degrees
    int layerMask = -1;

    /// Builds again on the next query.
    void Build() { dirty_ = true; }

    /// Rebuilds now when marked; the mesh, or null when the surface has none.
    detail::NavSurfaceMesh* mesh();

    static void Reflect(TypeBuilder<NavSurface>& t) {
        t.Field("cellSize", &NavSurface::cellSize, kSerialized);
        t.Field("cellHeight", &NavSurface::cellHeight, kSerialized);
        t.Field("agentRadius", &NavSurface::agentRadius, kSerialized);
        t.Field("agentHeight", &NavSurface::agentHeight, kSerialized);
        t.Field("agentClimb", &NavSurface::agentClimb, kSerialized);
        t.Field("agentSlope", &NavSurface::agentSlope, kSerialized);
        t.Field("layerMask", &NavSurface::layerMask, kSerialized);
    }

protected:
    void OnWake() override;
    void OnDestroy() override;

private:
    void Rebuild();

    bool dirty_ = true;
    bool registered_ = false;
    std::unique_ptr<detail::NavSurfaceMesh> mesh_;
};

}  // namespace platform
