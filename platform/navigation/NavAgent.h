#pragma once
// NavAgent: walks its object over the NavSurface it stands on. Rules:
// - Enabling places it on the surface point nearest its transform (within `searchDistance`),
//   retried each update until found; a transform moved by other code is placed again, keeping
//   the destination; disabling drops the path.
// - Paths are computed at once (`pathPending` is false after the call). An unreachable
//   destination gives a partial path to the nearest reachable point. A path made before its
//   surface built again or re-created its tile (a link changed) is made again towards the same
//   destination on the next update.
// - Each update (the animation phase) it follows its path with its acceleration, brakes to stop
//   at the end, halts within `stoppingDistance` (the trip is then over), turns towards its
//   motion and writes its transform: the path's height on the surface plus `baseOffset` along
//   the surface's up. Path points are kept in the surface's frame, so a moving surface carries
//   its agents, whether or not they are its children.
// - Links (NavLink.h): with `autoCrossLinks` the agent crosses a link on its path at its speed
//   and walks on. Without, it brakes to stop at the link's start and is then on the link: it
//   leaves its transform to game code until `CompleteLink` puts it at the link's end, from
//   where it walks on. A new destination given meanwhile is planned from the link's end.
// - No avoidance between agents.

#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/navigation/Navigation.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"

namespace platform {

class NavLink;

/// The link an agent stands on: where it entered and where it leaves (world points on the
/// surface, without the agent's base offset), and the link itself.
struct NavLinkCrossing {
    Vector3 start;
    Vector3 end;
    Ref<NavLink> link;
};

class NavAgent : public Component {
    KELMO_OBJECT(NavAgent, Component, "platform.NavAgent")
public:
    NavAgent() = default;

    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 120.0f;  // degrees per second
    float stoppingDistance = 0.0f;
    float baseOffset = 0.0f;
    float searchDistance = 2.0f;
    bool autoCrossLinks = true;

    /// Sets a path towards `point`; false (and no path) when the agent or the point has no mesh
    /// within `searchDistance` or the point is not finite.
    bool GoTo(Vector3 point);
    /// Calculates a path from the agent (from the link's end while on a link) to `point`
    /// without following it.
    bool FindPath(Vector3 point, NavPath& path);
    /// Drops the path and the destination (a link being crossed stays until completed).
    void ClearPath();
    /// Places the agent on the surface point nearest `point`, ending any link crossing; false
    /// when there is none.
    bool PlaceAt(Vector3 point);

    bool pathPending() const { return false; }
    bool hasPath() const { return onLink_ || !corners_.empty(); }
    bool isOnMesh() const { return surface_ != nullptr; }
    /// Along the path from the agent (across the link it stands on) to its end; 0 without one.
    float remainingDistance() const;
    Vector3 velocity() const { return velocity_; }

    bool isOnLink() const { return onLink_; }
    /// The link being crossed; empty (no link, zero points) when not on one.
    NavLinkCrossing currentLink() const;
    /// Ends the crossing: the agent stands at the link's end and walks on. Does nothing when it
    /// is not on a link.
    void CompleteLink();

    /// One update of `dt` seconds; the navigation phase calls it for every enabled agent.
    void Advance(float dt);

    static void Reflect(TypeBuilder<NavAgent>& t) {
        t.Field("speed", &NavAgent::speed, kSerialized);
        t.Field("acceleration", &NavAgent::acceleration, kSerialized);
        t.Field("angularSpeed", &NavAgent::angularSpeed, kSerialized);
        t.Field("stoppingDistance", &NavAgent::stoppingDistance, kSerialized);
        t.Field("baseOffset", &NavAgent::baseOffset, kSerialized);
        t.Field("searchDistance", &NavAgent::searchDistance, kSerialized);
        t.Field("autoCrossLinks", &NavAgent::autoCrossLinks, kSerialized);
    }

protected:
    void OnWake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool Place(Vector3 world);
    bool Plan(Vector3 point);
    bool FindPathFrom(Vector3 local, Vector3 point, NavPath& path, std::vector<Ref<NavLink>>* linkAt);
    Vector3 WorldOf(Vector3 local) const;
    Vector3 SurfacePoint(Vector3 local) const;
    void WriteTransform();
    void Face(Vector3 localDirection, float dt);
    void Halt();
    void EnterLink();
    void Arrive();
    bool MovedByOtherCode() const;
    /// Along the corners from `from`, up to the first link start when `toLink` (to the end
    /// otherwise).
    float DistanceAlong(Vector3 from, bool toLink) const;

    NavSurface* surface_ = nullptr;
    Vector3 local_;                          // on the surface, in its frame
    Vector3 written_;                        // the world position last written
    std::vector<Vector3> corners_;           // ahead of the agent, in the surface's frame
    std::vector<Ref<NavLink>> cornerLinks_;  // beside the corners: the link a corner starts
    std::vector<Ref<NavLink>> scratchLinks_;
    NavPath scratchPath_;
    Vector3 destination_;
    bool hasDestination_ = false;
    unsigned planVersion_ = 0;
    float speedNow_ = 0;
    Vector3 velocity_;
    bool onLink_ = false;
    Vector3 linkStart_;  // in the surface's frame
    Vector3 linkEnd_;
    Ref<NavLink> link_;
};

}  // namespace platform
