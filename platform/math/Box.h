#pragma once
// An axis-aligned box: a centre and extents (half-sizes, one per axis). Value type;
// default-constructed it is a point box at the origin. Points on the faces count as inside.
// Equality is approximate, as for vectors, on centre and extents.

#include <iosfwd>
#include <string>

#include "platform/core/TypeInfo.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"

namespace platform {

struct Box {
    Vector3 center;
    /// Half the size along each axis.
    Vector3 extents;

    constexpr Box() = default;
    /// A box of the full `size` around `center`.
    constexpr Box(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

    Vector3 size() const { return extents * 2.0f; }
    void SetSize(Vector3 size) { extents = size * 0.5f; }
    Vector3 min() const { return center - extents; }
    void SetMin(Vector3 min) { SetMinMax(min, max()); }
    Vector3 max() const { return center + extents; }
    void SetMax(Vector3 max) { SetMinMax(min(), max); }
    void SetMinMax(Vector3 min, Vector3 max);

    /// Grows the box to take in `point`.
    void Encapsulate(Vector3 point);
    /// Grows the box to take in `box`.
    void Encapsulate(const Box& box);
    /// Grows the size by `amount` along every axis (half of it on each side).
    void Expand(float amount);
    void Expand(Vector3 amount);

    /// True when `point` lies inside or on the faces.
    bool Contains(Vector3 point) const;
    /// True when the boxes overlap or touch.
    bool Intersects(const Box& box) const;
    /// True when the ray meets the box at a distance >= 0 (a ray starting inside does).
    bool IntersectRay(const Ray& ray) const;
    /// As above; `distance` receives the distance along the ray at which the line enters
    /// the box, which is negative when the ray starts inside (0 when it misses).
    bool IntersectRay(const Ray& ray, float& distance) const;
    /// The point of the box nearest to `point` (the point itself when inside).
    Vector3 ClosestPoint(Vector3 point) const;
    /// The squared distance from `point` to the box; 0 inside.
    float DistanceSquared(Vector3 point) const;

    /// "Center: (0.00, 0.00, 0.00), Extents: (0.50, 0.50, 0.50)".
    std::string ToString() const;
};

inline bool operator==(const Box& a, const Box& b) {
    return a.center == b.center && a.extents == b.extents;
}

std::ostream& operator<<(std::ostream& out, const Box& box);

}  // namespace platform

KELMO_TYPE_NAME(platform::Box, "platform.Box")
