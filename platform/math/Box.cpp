/*
 * Implements an axis-aligned box stored as center and extents. Corners are derived from these two
 * fields when needed, and changes made through corners go back through SetMinMax. Containment,
 * overlap and ray tests work axis by axis on the corners.
 */
#include "platform/math/Box.h"

#include <fmt/format.h>

#include <cmath>
#include <ostream>
#include <utility>

#include "platform/math/Scalar.h"

namespace platform {

// Extents come first because the center is built from them: on an axis from 1 to 5, extents are 2
// and the center is 3.
void Box::SetMinMax(Vector3 min, Vector3 max) {
    extents = (max - min) * 0.5f;
    center = min + extents;
}

void Box::Encapsulate(Vector3 point) {
    SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

// Two opposite corners are enough, since the other six mix their coordinates.
void Box::Encapsulate(const Box& box) {
    Encapsulate(box.center - box.extents);
    Encapsulate(box.center + box.extents);
}

// A negative amount shrinks the box; once an extent drops below zero, min exceeds max and Contains
// is false for every point.
void Box::Expand(float amount) {
    extents += Vector3(amount, amount, amount) * 0.5f;
}

void Box::Expand(Vector3 amount) {
    extents += amount * 0.5f;
}

bool Box::Contains(Vector3 point) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    return lo.x <= point.x && point.x <= hi.x && lo.y <= point.y && point.y <= hi.y && lo.z <= point.z &&
           point.z <= hi.z;
}

bool Box::Intersects(const Box& box) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    const Vector3 otherLo = box.min();
    const Vector3 otherHi = box.max();
    return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y &&
           lo.z <= otherHi.z && hi.z >= otherLo.z;
}

bool Box::IntersectRay(const Ray& ray) const {
    float distance = 0.0f;
    return IntersectRay(ray, distance);
}

bool Box::IntersectRay(const Ray& ray, float& distance) const {
    // Slab test: intersect the ray's parameter interval with each axis' pair of planes.
    const Vector3 origin = ray.origin();
    const Vector3 direction = ray.direction();
    const Vector3 lo = min();
    const Vector3 hi = max();
    float entry = Scalar::NegativeInfinity;
    float exit = Scalar::Infinity;
    distance = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = origin[axis];
        const float d = direction[axis];
        // Handled apart because dividing by zero would give NaN for an origin exactly on a face.
        if (d == 0.0f) {
            // Parallel to this slab: inside it for every t, or never.
            if (o < lo[axis] || o > hi[axis])
                return false;
            continue;
        }
        float t0 = (lo[axis] - o) / d;
        float t1 = (hi[axis] - o) / d;
        // A negative direction meets the high plane first, so the two are put in order.
        if (t0 > t1)
            std::swap(t0, t1);
        entry = Scalar::Max(entry, t0);
        exit = Scalar::Min(exit, t1);
    }
    // A zero direction lies in every slab: the ray is its origin, which is inside.
    if (entry == Scalar::NegativeInfinity)
        entry = 0.0f;
    // For x from -1 to 1 and direction +x, an origin at -5 gives entry 4 and exit 6, a hit. An
    // origin at 5 gives -6 and -4, so the box lies behind.
    if (entry > exit || exit < 0.0f)
        return false;
    distance = entry;
    return true;
}

// Clamps each coordinate to the box: with x from -1 to 1, a point at x = 5 moves to 1, adding 16
// to DistanceSquared.
Vector3 Box::ClosestPoint(Vector3 point) const {
    return Vector3::Min(Vector3::Max(point, min()), max());
}

float Box::DistanceSquared(Vector3 point) const {
    return (ClosestPoint(point) - point).magnitudeSquared();
}

std::string Box::ToString() const {
    return fmt::format("Center: {}, Extents: {}", center.ToString(), extents.ToString());
}

std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << box.ToString();
}

}  // namespace platform
