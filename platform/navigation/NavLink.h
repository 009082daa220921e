#pragma once
// NavLink: a crossing between two points of the walkable mesh that no walk joins (a gap, a
// step too high), taken by paths like any other stretch. Rules:
// - The start and end points are local to the link's transform; the link belongs to the nearest
//   NavSurface on its object or above it, and only while it is enabled on an active object.
// - Each end attaches to the surface's mesh within half the width, and never less than the
//   surface's agent radius plus two cells, so an end drawn on a deck's edge reaches the mesh
//   that keeps the agents' radius from that edge. The ends snap onto the mesh.
// - A change to a point, the width, the direction, the area, the enabled state or the link's
//   placement under its surface re-creates the surface's mesh tile (from the kept polygons)
//   on the next query or agent update.
// - A link with an end on no polygon cannot be used: a warning naming its object is logged each
//   time the surface's tile is created with it.

#include "platform/math/Vector3.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"

namespace platform {

class NavSurface;

class NavLink : public Component {
    KELMO_OBJECT(NavLink, Component, "platform.NavLink")
public:
    NavLink() = default;

    Vector3 startPoint;
    Vector3 endPoint;
    float width = 0.0f;
    bool bidirectional = true;
    /// The link's area (0 to Navigation::kAreaCount - 1), matched against area masks.
    int area = 0;

    /// The surface the link belongs to (the nearest on its object or above it), or null.
    NavSurface* surface() const;

    static void Reflect(TypeBuilder<NavLink>& t) {
        t.Field("startPoint", &NavLink::startPoint, kSerialized);
        t.Field("endPoint", &NavLink::endPoint, kSerialized);
        t.Field("width", &NavLink::width, kSerialized);
        t.Field("bidirectional", &NavLink::bidirectional, kSerialized);
        t.Field("area", &NavLink::area, kSerialized);
    }

protected:
    void OnWake() override;
};

}  // namespace platform
