#pragma once
// NavAgent: walks its object over the NavSurface it stands on. Rules:
// - Enabling places it on the surface point nearest its transform (within `searchDistance`),
//   retried each update until found; a transform moved by other code is placed again, keeping
//   the destination; disabling drops the path.
// - Paths are computed at once (`pathPending` is false after the call). An unreachable
//   destination gives a partial path to the nearest reachable point.
// - Each update (the animation phase) it follows its path with its acceleration, brakes to stop
//   at the end, halts within `stoppingDistance`, turns towards its motion and writes its
//   transform: the path's height on the surface plus `baseOffset` along the surface's up. Path
//   points are kept in the surface's frame, so a moving surface carries its agents.
// - No avoidance between agents.

#include <vector>

#include "platform/math/Vector3.h"
#include "platform/navigation/Navigation.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"

namespace platform {

class NavAgent : public Component {
    KELMO_OBJECT(NavAgent, Component, "platform.NavAgent")
public:
    NavAgent() = default;
    ~NavAgent() override;

    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 120.0f;  // degrees per second
    float stoppingDistance = 0.0f;
    float baseOffset = 0.0f;
    float searchDistance = 2.0f;

    /// Sets a path towards `point`; false (and no path) when the agent or the point has no mesh
    /// within `searchDistance` or the point is not finite.
    bool GoTo(Vector3 point);
    /// Calculates a path from the agent to `point` without following it.
    bool FindPath(Vector3 point, NavPath& path);
    void ClearPath();
    /// Places the agent on the surface point nearest `point`; false when there is none.
    bool PlaceAt(Vector3 point);

    bool pathPending() const { return false; }
    bool hasPath() const { return !corners_.empty(); }
    bool isOnMesh() const { return surface_ != nullptr; }
    /// Along the path from the agent to its end; 0 without one.
    float remainingDistance() const;
    Vector3 velocity() const { return velocity_; }

    /// One update of `dt` seconds; the navigation phase calls it for every enabled agent.
    void Advance(float dt);

    static void Reflect(TypeBuilder<NavAgent>& t) {
        t.Field("speed", &NavAgent::speed, kSerialized);
        t.Field("acceleration", &NavAgent::acceleration, kSerialized);
        t.Field("angularSpeed", &NavAgent::angularSpeed, kSerialized);
        t.Field("stoppingDistance", &NavAgent::stoppingDistance, kSerialized);
        t.Field("baseOffset", &NavAgent::baseOffset, kSerialized);
        t.Field("searchDistance", &NavAgent::searchDistance, kSerialized);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool Place(Vector3 world);
    bool Plan(Vector3 point);
    Vector3 WorldOf(Vector3 local) const;
    void WriteTransform();

    NavSurface* surface_ = nullptr;
    Vector3 local_;                 // on the surface, in its frame
    Vector3 written_;               // the world position last written
    std::vector<Vector3> corners_;  // ahead of the agent, in the surface's frame
    Vector3 destination_;
    bool hasDestination_ = false;
    float speedNow_ = 0;
    Vector3 velocity_;
    bool registered_ = false;
};

}  // namespace platform
