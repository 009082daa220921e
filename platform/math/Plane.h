#pragma once
// A plane of the points p with Dot(normal, p) + distance = 0; `normal` is a unit vector
// (the constructors and setters normalise it) and points to the plane's positive side.
// Value type; default-constructed it is all zeros (no valid plane).

#include <iosfwd>
#include <string>

#include "platform/core/TypeInfo.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"

namespace platform {

struct Plane {
    Vector3 normal;
    float distance = 0.0f;

    constexpr Plane() = default;
    /// The plane through `inPoint` with the normal `inNormal` (normalised).
    Plane(Vector3 inNormal, Vector3 inPoint);
    /// The plane with the normal `inNormal` (normalised) and the given distance.
    Plane(Vector3 inNormal, float d);
    /// The plane through three points; its normal is Cross(b - a, c - a), normalised.
    Plane(Vector3 a, Vector3 b, Vector3 c);

    void SetNormalAndPosition(Vector3 inNormal, Vector3 inPoint);
    void Set3Points(Vector3 a, Vector3 b, Vector3 c);

    /// Signed distance: positive on the side the normal points to.
    float GetDistanceToPoint(Vector3 point) const { return Vector3::Dot(normal, point) + distance; }
    /// True when `point` lies strictly on the positive side.
    bool GetSide(Vector3 point) const { return GetDistanceToPoint(point) > 0.0f; }
    /// True when both points lie on the same side (the plane itself counts as negative).
    bool SameSide(Vector3 inPt0, Vector3 inPt1) const { return GetSide(inPt0) == GetSide(inPt1); }
    /// Intersects the ray's line with the plane: `enter` receives the distance along the ray
    /// (negative when the plane lies behind the origin) and the result is true when the
    /// plane lies ahead (enter > 0). A ray parallel to the plane gives false and enter 0.
    bool Raycast(const Ray& ray, float& enter) const;
    /// The foot of the perpendicular from `point`.
    Vector3 ClosestPointOnPlane(Vector3 point) const { return point - normal * GetDistanceToPoint(point); }

    /// Turns the plane to face the other way (same points).
    void Flip() {
        normal = -normal;
        distance = -distance;
    }
    Plane flipped() const {
        Plane plane = *this;
        plane.Flip();
        return plane;
    }
    /// Moves the plane by `translation`: a point p of the plane becomes p + translation.
    void Translate(Vector3 translation) { distance -= Vector3::Dot(normal, translation); }
    static Plane Translate(Plane plane, Vector3 translation) {
        plane.Translate(translation);
        return plane;
    }

    /// "(normal:(0.00, 1.00, 0.00), distance:0.00)".
    std::string ToString() const;
};

std::ostream& operator<<(std::ostream& out, const Plane& plane);

}  // namespace platform

KELMO_TYPE_NAME(platform::Plane, "platform.Plane")
