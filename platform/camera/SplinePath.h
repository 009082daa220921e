#pragma once
// SplinePath: a smooth course through waypoints given in the object's local space. The curve
// is a uniform Catmull-Rom spline through every waypoint (end points repeated on an open path,
// wrapped on a loop); distances along it are measured in world units through an arc-length
// table, rebuilt when the waypoints, the loop flag or the transform differ from what it was
// built for, however they were written (setters, content, member access by name).
//
// Open paths clamp distances to [0, length]; loops wrap them. Under two waypoints the length
// is 0 and every position is the one waypoint (or the transform's position when there is
// none). A distance that is not a number gives the start.

#include <vector>

#include "platform/math/Matrix4.h"
#include "platform/math/Vector3.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"

namespace platform {

class SplinePath : public Component {
    KELMO_OBJECT(SplinePath, Component, "platform.SplinePath")
public:
    SplinePath() = default;

    const std::vector<Vector3>& waypoints() const { return waypoints_; }
    void SetWaypoints(std::vector<Vector3> localPoints);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);

    /// The curve's length in world units.
    float length() const;
    /// The world point `distance` along the curve from its first waypoint.
    Vector3 PositionAtDistance(float distance) const;
    /// The unit direction of travel there (the transform's forward on a degenerate path).
    Vector3 TangentAtDistance(float distance) const;

    static void Reflect(TypeBuilder<SplinePath>& t) {
        t.Field("waypoints", &SplinePath::waypoints_, kSerialized);
        t.Field("loop", &SplinePath::loop_, kSerialized);
    }

private:
    static constexpr int kSamplesPerSpan = 32;
    int spanCount() const;
    void Refresh() const;
    /// The curve parameter (span index plus fraction) at a distance, after clamping or wrapping.
    float ParameterAt(float distance) const;
    Vector3 Point(float parameter) const;
    Vector3 Derivative(float parameter) const;
    Vector3 Control(int index) const;

    std::vector<Vector3> waypoints_;
    bool loop_ = false;
    mutable std::vector<Vector3> world_;
    mutable std::vector<float> cumulative_;
    mutable Matrix4 builtFor_;
    mutable std::vector<Vector3> builtPoints_;
    mutable bool builtLoop_ = false;
    mutable bool built_ = false;
};

}  // namespace platform
