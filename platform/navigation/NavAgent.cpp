/*
 * Walks an agent over a surface by keeping its position and the corners ahead in the surface's
 * frame and deriving the world transform from them. Placing chooses the surface and the local
 * point; planning fills two parallel lists, the corners and the links starting at them, and the
 * update consumes both from the front. A link on the path moves into separate link state until its
 * crossing is completed. The two lists must change together, and planning or writing the transform
 * needs a surface, so placing comes first.
 */
#include "platform/navigation/NavAgent.h"

#include <algorithm>
#include <cmath>

#include "platform/navigation/NavLink.h"
#include "platform/navigation/NavSurface.h"
#include "platform/navigation/NavSurfaceMesh.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/scene/Transform.h"

namespace platform {

namespace {
constexpr float kMovedTolerance = 1e-3f;
// Lower bound for the stopping distance, so that a distance of 0 still ends the trip despite
// rounding.
constexpr float kArrived = 1e-4f;
}  // namespace

void NavAgent::OnWake() {
    if (NavigationSystem* system = NavigationSystem::TryCurrent())
        system->Add(*this);
}

void NavAgent::OnEnable() {
    // Cleared first, so that if placing fails the agent has no surface and Advance searches again.
    surface_ = nullptr;
    Place(transform().position());
}

void NavAgent::OnDisable() {
    // Must precede ClearPath, which halts the agent only when it is not on a link.
    onLink_ = false;
    link_.Reset();
    ClearPath();
    surface_ = nullptr;
}

Vector3 NavAgent::SurfacePoint(Vector3 local) const {
    return surface_->transform().TransformPoint(local);
}

Vector3 NavAgent::WorldOf(Vector3 local) const {
    return SurfacePoint(local) + surface_->transform().up() * baseOffset;
}

bool NavAgent::Place(Vector3 world) {
    NavSurface* surface = nullptr;
    const auto p = Navigation::NearestOn(world, searchDistance, &surface);
    // Nothing has been changed yet, so a failed search keeps the previous surface and position.
    if (!p)
        return false;
    surface_ = surface;
    local_ = surface->transform().InverseTransformPoint(*p);
    onLink_ = false;
    link_.Reset();
    speedNow_ = 0;
    velocity_ = {};
    WriteTransform();
    // The destination outlives the move, and the path to it is planned from the new point. Placing
    // succeeds even when that plan fails.
    if (hasDestination_)
        Plan(destination_);
    return true;
}

bool NavAgent::PlaceAt(Vector3 point) {
    return Place(point);
}

// The search takes world points, so the local start is converted first; `surface_` must not be
// null here.
bool NavAgent::FindPathFrom(Vector3 local, Vector3 point, NavPath& path, std::vector<Ref<NavLink>>* linkAt) {
    return detail::FindPath(SurfacePoint(local), point, searchDistance, Navigation::kAllAreas, path, linkAt);
}

bool NavAgent::FindPath(Vector3 point, NavPath& path) {
    // An agent without a surface is placed first, which also writes its transform even though the
    // path is not followed.
    if (!surface_ && !Place(transform().position())) {
        path.Clear();
        return false;
    }
    return FindPathFrom(onLink_ ? linkEnd_ : local_, point, path, nullptr);
}

bool NavAgent::Plan(Vector3 point) {
    // The old path goes before the search, so a failed plan leaves no corners to walk.
    corners_.clear();
    cornerLinks_.clear();
    if (!surface_ || !FindPathFrom(onLink_ ? linkEnd_ : local_, point, scratchPath_, &scratchLinks_))
        return false;
    // Read after the search, so a version raised during it does not cause another plan on the next
    // update.
    planVersion_ = surface_->version();
    const Transform& t = surface_->transform();
    // Corner 0 is the start of the path, so it is skipped: a path of three corners stores two. The
    // links use the same indices.
    for (std::size_t i = 1; i < scratchPath_.corners.size(); ++i) {
        corners_.push_back(t.InverseTransformPoint(scratchPath_.corners[i]));
        cornerLinks_.push_back(scratchLinks_[i]);
    }
    return true;
}

bool NavAgent::GoTo(Vector3 point) {
    // On failure the earlier destination is dropped too; the new one is stored only once a path to
    // it exists.
    if (!isActiveAndEnabled() || (!surface_ && !Place(transform().position())) || !Plan(point)) {
        ClearPath();
        return false;
    }
    destination_ = point;
    hasDestination_ = true;
    return true;
}

void NavAgent::ClearPath() {
    corners_.clear();
    cornerLinks_.clear();
    hasDestination_ = false;
    // A crossing keeps its speed and velocity here, since it goes on until CompleteLink.
    if (!onLink_)
        Halt();
}

void NavAgent::Halt() {
    speedNow_ = 0;
    velocity_ = {};
}

// With the agent at 0 and corners at 3 (a link start) and 7 on a line, this gives 3 when `toLink`
// is set and 7 otherwise. Without a link ahead both give the full length, and without corners 0.
float NavAgent::DistanceAlong(Vector3 from, bool toLink) const {
    float d = 0;
    for (std::size_t i = 0; i < corners_.size(); ++i) {
        d += Vector3::Distance(i == 0 ? from : corners_[i - 1], corners_[i]);
        if (toLink && cornerLinks_[i])
            break;
    }
    return d;
}

float NavAgent::remainingDistance() const {
    if (onLink_) {
        // Across the link from where it was entered, then on from its end.
        return Vector3::Distance(linkStart_, linkEnd_) + DistanceAlong(linkEnd_, false);
    }
    return DistanceAlong(local_, false);
}

NavLinkCrossing NavAgent::currentLink() const {
    if (!onLink_ || !surface_)
        return {};
    return {SurfacePoint(linkStart_), SurfacePoint(linkEnd_), link_};
}

void NavAgent::CompleteLink() {
    if (!onLink_)
        return;
    onLink_ = false;
    link_.Reset();
    local_ = linkEnd_;
    Halt();
    // The surface can be lost during a crossing, when Advance drops it and finds no other; there
    // is then no frame to write from.
    if (surface_)
        WriteTransform();
    // The link ended the path, so the trip is over and the destination is dropped.
    if (corners_.empty())
        Arrive();
}

void NavAgent::WriteTransform() {
    // Remembered so that MovedByOtherCode can tell this write from one made elsewhere.
    written_ = WorldOf(local_);
    transform().SetPosition(written_);
}

void NavAgent::Face(Vector3 localDirection, float dt) {
    const Vector3 facing =
        surface_->transform().TransformDirection(Vector3{localDirection.x, 0, localDirection.z});
    // A direction along the surface's up leaves nothing to look along, so the rotation is kept.
    if (facing.magnitudeSquared() <= 1e-8f)
        return;
    const Quaternion look = Quaternion::LookAlong(facing, surface_->transform().up());
    // At 120 degrees per second and a `dt` of 0.1, one update turns by at most 12 degrees.
    transform().SetRotation(Quaternion::TurnTowards(transform().rotation(), look, angularSpeed * dt));
}

bool NavAgent::MovedByOtherCode() const {
    // Neither where it was written nor where its surface has carried that point (an agent under
    // the surface's object moves with it).
    const Vector3 at = transform().position();
    return Vector3::Distance(at, written_) > kMovedTolerance &&
           Vector3::Distance(at, WorldOf(local_)) > kMovedTolerance;
}

void NavAgent::EnterLink() {
    // The front corner starts the link and the next one ends it.
    onLink_ = true;
    link_ = cornerLinks_.front();
    linkStart_ = corners_.front();
    local_ = linkStart_;
    // If the link start is the last corner, the link ends where it starts and the crossing has no
    // length.
    linkEnd_ = corners_.size() > 1 ? corners_[1] : corners_.front();
    const std::size_t taken = std::min<std::size_t>(2, corners_.size());
    corners_.erase(corners_.begin(), corners_.begin() + static_cast<std::ptrdiff_t>(taken));
    cornerLinks_.erase(cornerLinks_.begin(), cornerLinks_.begin() + static_cast<std::ptrdiff_t>(taken));
    if (!autoCrossLinks)
        Halt();
}

void NavAgent::Arrive() {
    corners_.clear();
    cornerLinks_.clear();
    hasDestination_ = false;
    Halt();
}

void NavAgent::Advance(float dt) {
    if (!surface_ || !surface_->isActiveAndEnabled()) {
        surface_ = nullptr;
        if (!Place(transform().position()))
            return;
    }
    // Needed before the version is compared below, because this call may raise it.
    surface_->mesh();  // brings the surface up to date
    if (onLink_ && !autoCrossLinks) {
        velocity_ = {};  // the transform is game code's until the link is completed
        return;
    }
    // Written as a negation to catch NaN as well; the velocities below divide by `dt`.
    if (!(dt > 0)) {
        if (!onLink_)
            WriteTransform();
        return;
    }
    if (onLink_) {
        // Crossing by itself, at its speed, straight to the link's end.
        const Vector3 before = WorldOf(local_);
        const Vector3 to = linkEnd_ - local_;
        const float d = to.magnitude();
        const float step = std::max(speed, 0.0f) * dt;
        if (d > 1e-6f)
            Face(to, dt);
        // Landing exactly on the end when it is within reach also avoids dividing by a zero `d`.
        local_ = d <= step ? linkEnd_ : local_ + to * (step / d);
        WriteTransform();
        velocity_ = (written_ - before) * (1.0f / dt);
        if (d <= step) {
            // Walks on at the speed it crossed with.
            const Vector3 v = velocity_;
            const float keep = speedNow_;
            CompleteLink();
            // With no corners left, CompleteLink has ended the trip and the agent stays halted.
            if (!corners_.empty()) {
                velocity_ = v;
                speedNow_ = keep;
            }
        }
        return;
    }
    // Moved by other code: stand where it was put.
    if (MovedByOtherCode() && !Place(transform().position()))
        return;
    if (hasDestination_ && planVersion_ != surface_->version()) {
        const float keep = speedNow_;
        Plan(destination_);
        speedNow_ = keep;
    }
    if (corners_.empty()) {
        // Written even without a path, so a moving surface carries a standing agent.
        WriteTransform();
        return;
    }
    const float remaining = remainingDistance();
    if (remaining <= std::max(stoppingDistance, kArrived)) {
        if (stoppingDistance <= 0)
            local_ = corners_.back();
        Arrive();
        WriteTransform();
        return;
    }
    // Accelerate towards the speed, braking so as to stop at the end (or at a link it does not
    // cross by itself).
    float toStop = std::max(0.0f, remaining - stoppingDistance);
    if (!autoCrossLinks)
        toStop = std::min(toStop, DistanceAlong(local_, true));
    // The speed from which constant braking stops within `toStop`, from v² = 2as: with an
    // acceleration of 8, a distance of 0.25 allows 2, and a distance of 1 allows 4, which a
    // `speed` of 3.5 then caps.
    const float braking = std::sqrt(2 * std::max(acceleration, 1e-4f) * toStop);
    const float target = std::min(speed, braking);
    if (speedNow_ < target)
        speedNow_ = std::min(target, speedNow_ + acceleration * dt);
    else
        speedNow_ = std::max(target, speedNow_ - acceleration * dt);
    // The inner max keeps the upper bound from falling below the lower one when `speed` is
    // negative.
    speedNow_ = std::clamp(speedNow_, 0.0f, std::max(speed, 0.0f));

    // Both positions use the surface's current placement, so the velocity leaves out the surface's
    // own motion.
    const Vector3 before = WorldOf(local_);
    float step = std::min(speedNow_ * dt, toStop);
    // A link start is reached even when braking leaves a hair's breadth to it.
    if (!autoCrossLinks && toStop <= kArrived)
        step = toStop;
    Vector3 direction;
    bool reachedLink = false;
    // One step may pass several corners: with 0.35 to go and a corner 0.1 away, 0.25 is left for
    // the next stretch.
    while (!corners_.empty()) {
        const Vector3 to = corners_.front() - local_;
        const float d = to.magnitude();
        if (d > 1e-6f)
            direction = to * (1.0f / d);
        if (d > step) {
            local_ = local_ + direction * step;
            break;
        }
        local_ = corners_.front();
        step -= d;
        // The corner stays in the list, because EnterLink reads the link and its start from the
        // front.
        if (cornerLinks_.front()) {
            reachedLink = true;
            break;
        }
        corners_.erase(corners_.begin());
        cornerLinks_.erase(cornerLinks_.begin());
        if (step <= 0)
            break;
    }
    WriteTransform();
    velocity_ = (written_ - before) * (1.0f / dt);
    Face(direction, dt);
    if (reachedLink) {
        EnterLink();
        if (!autoCrossLinks)
            velocity_ = {};
        return;
    }
    if (corners_.empty() || remainingDistance() <= stoppingDistance) {
        Arrive();  // halted
    }
}

}  // namespace platform

KELMO_REGISTER_TYPE(platform::NavAgent)
