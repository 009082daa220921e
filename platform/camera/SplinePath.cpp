/*
 * Turns local waypoints into a smooth world-space path that can be read by distance travelled.
 * Refresh caches the world points and a table of cumulative length, sampled at even parameter
 * steps; ParameterAt inverts that table, and Point and Derivative evaluate the Catmull-Rom spline
 * at the result. A parameter's whole part picks the span and its fraction the place within it. The
 * public distance queries call Refresh first, while the helpers below them rely on the cache being
 * current.
 */
#include "platform/camera/SplinePath.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Transform.h"

namespace platform {

void SplinePath::SetWaypoints(std::vector<Vector3> localPoints) {
    waypoints_ = std::move(localPoints);
}

void SplinePath::SetLoop(bool loop) {
    loop_ = loop;
}

// Four waypoints make three spans, or four when looping, the extra one leading from the last back
// to the first.
int SplinePath::spanCount() const {
    const int n = static_cast<int>(waypoints_.size());
    if (n < 2)
        return 0;
    return loop_ ? n : n - 1;
}

// Neighbours beyond the ends wrap on a loop, where index -1 of 4 points is 3, and repeat the end
// point on an open path. Needs at least one point.
Vector3 SplinePath::Control(int index) const {
    const int n = static_cast<int>(world_.size());
    if (loop_)
        return world_[static_cast<std::size_t>(((index % n) + n) % n)];
    return world_[static_cast<std::size_t>(std::clamp(index, 0, n - 1))];
}

void SplinePath::Refresh() const {
    const Matrix4 toWorld = transform().toWorldMatrix();
    // The fields are designer data that content and member access write directly, so the table
    // is checked against what it was built from rather than against a flag the setters raise.
    if (built_ && toWorld == builtFor_ && loop_ == builtLoop_ && waypoints_ == builtPoints_)
        return;
    built_ = true;
    builtFor_ = toWorld;
    builtLoop_ = loop_;
    builtPoints_ = waypoints_;
    // The world points must be in place before the sampling below, because Point reads them
    // through Control.
    world_.resize(waypoints_.size());
    for (std::size_t i = 0; i < waypoints_.size(); ++i)
        world_[i] = toWorld.MultiplyPoint3x4(waypoints_[i]);
    const int spans = spanCount();
    // One entry is kept even without spans, so that back() is valid and the length is 0.
    cumulative_.assign(spans > 0 ? static_cast<std::size_t>(spans * kSamplesPerSpan + 1) : 1, 0.0f);
    Vector3 previous = spans > 0 ? Point(0.0f) : Vector3();
    for (int i = 1; i <= spans * kSamplesPerSpan; ++i) {
        const Vector3 next = Point(static_cast<float>(i) / kSamplesPerSpan);
        cumulative_[static_cast<std::size_t>(i)] =
            cumulative_[static_cast<std::size_t>(i - 1)] + Vector3::Distance(previous, next);
        previous = next;
    }
}

float SplinePath::length() const {
    Refresh();
    return cumulative_.back();
}

Vector3 SplinePath::Point(float parameter) const {
    const int spans = spanCount();
    // The upper limit makes the path's end part of the last span: with 3 spans, parameter 3 gives
    // span 2 and t = 1, which is the final point.
    const int span = std::clamp(static_cast<int>(std::floor(parameter)), 0, spans - 1);
    const float t = parameter - static_cast<float>(span);
    const Vector3 p0 = Control(span - 1), p1 = Control(span), p2 = Control(span + 1), p3 = Control(span + 2);
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

Vector3 SplinePath::Derivative(float parameter) const {
    const int spans = spanCount();
    const int span = std::clamp(static_cast<int>(std::floor(parameter)), 0, spans - 1);
    const float t = parameter - static_cast<float>(span);
    const Vector3 p0 = Control(span - 1), p1 = Control(span), p2 = Control(span + 1), p3 = Control(span + 2);
    return ((p2 - p0) + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * (2.0f * t) +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * (3.0f * t * t)) *
           0.5f;
}

// Needs at least one span, since two table entries are read; callers test spanCount first. On a
// loop of length 10, distance -3 becomes 7.
float SplinePath::ParameterAt(float distance) const {
    const float total = cumulative_.back();
    if (std::isnan(distance))
        distance = 0.0f;
    if (loop_ && total > 0.0f) {
        distance = std::fmod(distance, total);
        if (distance < 0.0f)
            distance += total;
    }
    distance = std::clamp(distance, 0.0f, total);
    const auto it = std::lower_bound(cumulative_.begin(), cumulative_.end(), distance);
    // Distance 0 finds entry 0, which has no left neighbour, hence the minimum of 1. With a table
    // of 0, 2, 5, distance 3.5 finds entry 2 and gives 1 + 0.5 sample steps.
    const std::size_t hi = std::max<std::size_t>(1, static_cast<std::size_t>(it - cumulative_.begin()));
    const float a = cumulative_[hi - 1], b = cumulative_[hi];
    const float fraction = b > a ? (distance - a) / (b - a) : 0.0f;
    return (static_cast<float>(hi - 1) + fraction) / kSamplesPerSpan;
}

Vector3 SplinePath::PositionAtDistance(float distance) const {
    Refresh();
    if (spanCount() == 0)
        return world_.empty() ? transform().position() : world_.front();
    return Point(ParameterAt(distance));
}

Vector3 SplinePath::TangentAtDistance(float distance) const {
    Refresh();
    if (spanCount() == 0)
        return transform().forward();
    const Vector3 d = Derivative(ParameterAt(distance));
    const float m = d.magnitude();
    // The derivative is per unit of parameter, so its length varies and is divided out. It can
    // vanish where waypoints coincide, and the object's forward then stands in.
    return m > 1e-6f ? d * (1.0f / m) : transform().forward();
}

}  // namespace platform

// Scenes and templates name it (a merchant's course out).
KELMO_REGISTER_TYPE(platform::SplinePath)
