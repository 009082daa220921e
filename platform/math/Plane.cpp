/*
 * Builds planes from a normal and a point or from three points, and intersects them with rays.
 */
#include "platform/math/Plane.h"

#include <fmt/format.h>

#include <ostream>

#include "platform/math/Scalar.h"
#include "platform/math/detail/FixedText.h"

namespace platform {

Plane::Plane(Vector3 inNormal, Vector3 inPoint) {
    SetNormalAndPosition(inNormal, inPoint);
}

Plane::Plane(Vector3 inNormal, float d) : normal(inNormal.normalized()), distance(d) {}

Plane::Plane(Vector3 a, Vector3 b, Vector3 c) {
    Set3Points(a, b, c);
}

void Plane::SetNormalAndPosition(Vector3 inNormal, Vector3 inPoint) {
    normal = inNormal.normalized();
    // Uses the normalised normal, so it must be set first: normal (0, 2, 0) through (0, 3, 0)
    // gives distance -3, not -6.
    distance = -Vector3::Dot(normal, inPoint);
}

void Plane::Set3Points(Vector3 a, Vector3 b, Vector3 c) {
    normal = Vector3::Cross(b - a, c - a).normalized();
    distance = -Vector3::Dot(normal, a);
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float along = Vector3::Dot(ray.direction(), normal);
    // The negated signed distance of the origin. For the plane y = 0 and a ray going straight down
    // from height 5, toPlane = -5 and along = -1, so enter = 5.
    const float toPlane = -Vector3::Dot(ray.origin(), normal) - distance;
    if (Scalar::NearlyEqual(along, 0.0f)) {
        enter = 0.0f;
        return false;
    }
    enter = toPlane / along;
    return enter > 0.0f;
}

std::string Plane::ToString() const {
    return fmt::format("(normal:{}, distance:{})", normal.ToString(), detail::FixedText(distance, 2));
}

std::ostream& operator<<(std::ostream& out, const Plane& plane) {
    return out << plane.ToString();
}

}  // namespace platform
