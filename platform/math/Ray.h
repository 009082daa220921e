#pragma once
// A half-line: an origin and a unit direction. Value type; default-constructed both are
// zero. The direction is normalised whenever it is set (a (nearly) zero one stays zero).

#include <iosfwd>
#include <string>

#include "platform/core/TypeInfo.h"
#include "platform/math/Vector3.h"

namespace platform {

class Ray {
public:
    constexpr Ray() = default;
    Ray(Vector3 origin, Vector3 direction) : origin_(origin), direction_(direction.normalized()) {}

    Vector3 origin() const { return origin_; }
    void SetOrigin(Vector3 origin) { origin_ = origin; }
    Vector3 direction() const { return direction_; }
    void SetDirection(Vector3 direction) { direction_ = direction.normalized(); }

    /// origin + direction × distance.
    Vector3 GetPoint(float distance) const { return origin_ + direction_ * distance; }

    /// "Origin: (0.00, 0.00, 0.00), Dir: (0.00, 0.00, 1.00)".
    std::string ToString() const;

private:
    Vector3 origin_;
    Vector3 direction_;
};

std::ostream& operator<<(std::ostream& out, const Ray& ray);

}  // namespace platform

KELMO_TYPE_NAME(platform::Ray, "platform.Ray")
