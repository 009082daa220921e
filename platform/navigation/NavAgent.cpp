#include "platform/navigation/NavAgent.h"

#include <algorithm>
#include <cmath>

#include "platform/navigation/NavSurface.h"
#include "platform/scene/Transform.h"

namespace platform {

namespace {
constexpr float kMovedTolerance = 1e-3f;
}

NavAgent::~NavAgent() {
    if (registered_)
        Navigation::RemoveAgent(*this);
}

void NavAgent::OnEnable() {
    surface_ = nullptr;
    if (!registered_) {
        Navigation::AddAgent(*this);
        registered_ = true;
    }
    Place(transform().position());
}

void NavAgent::OnDisable() {
    ClearPath();
    hasDestination_ = false;
    surface_ = nullptr;
    if (registered_) {
        Navigation::RemoveAgent(*this);
        registered_ = false;
    }
}

void NavAgent::OnDestroy() {
    OnDisable();
}

Vector3 NavAgent::WorldOf(Vector3 local) const {
    const Transform& t = surface_->transform();
    return t.TransformPoint(local) + t.up() * baseOffset;
}

bool NavAgent::Place(Vector3 world) {
    NavSurface* surface = nullptr;
    const auto p = Navigation::NearestOn(world, searchDistance, &surface);
    if (!p)
        return false;
    surface_ = surface;
    local_ = surface->transform().InverseTransformPoint(*p);
    speedNow_ = 0;
    velocity_ = {};
    WriteTransform();
    if (hasDestination_)
        Plan(destination_);
    return true;
}

bool NavAgent::PlaceAt(Vector3 point) {
    return Place(point);
}

bool NavAgent::FindPath(Vector3 point, NavPath& path) {
    if (!surface_ && !Place(transform().position())) {
        path.Clear();
        return false;
    }
    return Navigation::FindPath(surface_->transform().TransformPoint(local_), point, searchDistance, path);
}

bool NavAgent::Plan(Vector3 point) {
    NavPath path;
    corners_.clear();
    if (!FindPath(point, path))
        return false;
    const Transform& t = surface_->transform();
    for (std::size_t i = 1; i < path.corners.size(); ++i)
        corners_.push_back(t.InverseTransformPoint(path.corners[i]));
    return true;
}

bool NavAgent::GoTo(Vector3 point) {
    if (!isActiveAndEnabled() || !Plan(point)) {
        ClearPath();
        hasDestination_ = false;
        return false;
    }
    destination_ = point;
    hasDestination_ = true;
    return true;
}

void NavAgent::ClearPath() {
    corners_.clear();
    speedNow_ = 0;
    velocity_ = {};
}

float NavAgent::remainingDistance() const {
    if (corners_.empty())
        return 0;
    float d = Vector3::Distance(local_, corners_.front());
    for (std::size_t i = 1; i < corners_.size(); ++i)
        d += Vector3::Distance(corners_[i - 1], corners_[i]);
    return d;
}

void NavAgent::WriteTransform() {
    written_ = WorldOf(local_);
    transform().SetPosition(written_);
}

void NavAgent::Advance(float dt) {
    if (!surface_ || !surface_->isActiveAndEnabled()) {
        surface_ = nullptr;
        if (!Place(transform().position()))
            return;
    }
    // Moved by other code: stand where it was put.
    if (Vector3::Distance(transform().position(), written_) > kMovedTolerance &&
        !Place(transform().position()))
        return;
    if (corners_.empty() || !(dt > 0)) {
        WriteTransform();
        return;
    }
    const float remaining = remainingDistance();
    if (remaining <= std::max(stoppingDistance, 1e-4f)) {
        speedNow_ = 0;
        velocity_ = {};
        if (stoppingDistance <= 0)
            local_ = corners_.back();
        corners_.clear();
        WriteTransform();
        return;
    }
    // Accelerate towards the speed, braking so as to stop at the end.
    const float toStop = std::max(0.0f, remaining - stoppingDistance);
    const float braking = std::sqrt(2 * std::max(acceleration, 1e-4f) * toStop);
    const float target = std::min(speed, braking);
    if (speedNow_ < target)
        speedNow_ = std::min(target, speedNow_ + acceleration * dt);
    else
        speedNow_ = std::max(target, speedNow_ - acceleration * dt);
    speedNow_ = std::clamp(speedNow_, 0.0f, std::max(speed, 0.0f));

    const Vector3 before = WorldOf(local_);
    float step = std::min(speedNow_ * dt, toStop);
    Vector3 direction;
    while (step > 0 && !corners_.empty()) {
        const Vector3 to = corners_.front() - local_;
        const float d = to.magnitude();
        if (d > 1e-6f)
            direction = to * (1.0f / d);
        if (d <= step) {
            local_ = corners_.front();
            corners_.erase(corners_.begin());
            step -= d;
        } else {
            local_ = local_ + direction * step;
            step = 0;
        }
    }
    WriteTransform();
    velocity_ = (written_ - before) * (1.0f / dt);
    const Vector3 facing = surface_->transform().TransformDirection(Vector3{direction.x, 0, direction.z});
    if (facing.magnitudeSquared() > 1e-8f) {
        const Quaternion look = Quaternion::LookAlong(facing, surface_->transform().up());
        transform().SetRotation(Quaternion::TurnTowards(transform().rotation(), look, angularSpeed * dt));
    }
    if (corners_.empty() || remainingDistance() <= stoppingDistance) {
        corners_.clear();
        speedNow_ = 0;
        velocity_ = {};  // halted
    }
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::NavAgent)
