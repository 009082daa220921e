/*
 * Computes angles, rotations, box and plane transforms, closest points and cornering speeds from
 * vectors and quaternions. The functions that carry half-sizes through a transform gather its axes
 * or matrix columns and pass them to SumAbsoluteColumns; the bounds functions add a separately
 * transformed centre. Both segment queries share one template, while the two-line query fills a
 * static equation matrix and hands it to a static solver. The cornering functions build on each
 * other: radius feeds centre and arc length, and the last speed overload combines radius and arc.
 */
#include "foundation/math/MathHelperVectors.h"

#include <cmath>
#include <limits>

#include "platform/math/Scalar.h"
#include "platform/scene/Transform.h"

using platform::Box;
using platform::Matrix4;
using platform::Plane;
using platform::Quaternion;
using platform::Vector2;
using platform::Vector3;

namespace MathHelper {

namespace {

constexpr float kRadToDeg = 57.29578f;
constexpr float kDegToRad = 0.017453292f;

// Built together once, on first use.
struct ClosestLinesState {
    // Two unknowns plus the right-hand side give 3 columns, the same shape as eqs, so the first
    // solve already finds its buffers at the right size.
    SimEqSolver solver{2};
    SimEqSolver::Matrix eqs{2, std::vector<float>(3, 0.0f)};
};

ClosestLinesState& ClosestLines() {
    static ClosestLinesState state;
    return state;
}

// Row i of the enclosing half-sizes for the 3x3 matrix with the given columns.
Vector3 SumAbsoluteColumns(Vector3 c0, Vector3 c1, Vector3 c2, Vector3 e) {
    // Taking the absolute value of each term picks, for each output axis, the box corner that
    // reaches farthest along it. Signed terms could cancel and give a box too small to enclose the
    // result.
    return {std::fabs(c0.x * e.x) + std::fabs(c1.x * e.y) + std::fabs(c2.x * e.z),
            std::fabs(c0.y * e.x) + std::fabs(c1.y * e.y) + std::fabs(c2.y * e.z),
            std::fabs(c0.z * e.x) + std::fabs(c1.z * e.y) + std::fabs(c2.z * e.z)};
}

Box MakeBox(Vector3 center, Vector3 extents) {
    Box box;
    box.center = center;
    box.extents = extents;
    return box;
}

// Shared by the 3D and 2D segment queries.
template <class V>
V ClosestOnSegment(V point, V segStart, V segEnd) {
    // a and b measure how far the point lies from the end and from the start along the segment,
    // both scaled by its length, so a + b is the squared length. For a segment from 0 to 10 and a
    // point at 3, a = 70 and b = 30, so t = 0.7 weights the start and the result is 3.
    const float a = V::Dot(point - segEnd, segStart - segEnd);
    const float b = V::Dot(point - segStart, segEnd - segStart);
    if (a > 0.0f && b > 0.0f) {
        const float t = a / (a + b);
        return segStart * t + segEnd * (1.0f - t);
    }
    // Here the projection falls on or beyond an end point. Coincident ends make both products 0,
    // which selects the start without dividing by zero.
    return b > 0.0f ? segEnd : segStart;
}

bool IsInfiniteOrNaN(float value) {
    return std::isinf(value) || std::isnan(value);
}

}  // namespace

SimEqSolver& _sClosestPointOnLinesSolver() {
    return ClosestLines().solver;
}

SimEqSolver::Matrix& _sClosestPointOnLinesEqs() {
    return ClosestLines().eqs;
}

float GetAngle(Vector3 v1, Vector3 v2, Vector3 normal) {
    // Both atan2 arguments carry the factor |v1| × |v2|, which cancels, so the vectors need not be
    // unit length. The normal must be, and should be perpendicular to both, or the sine part is
    // scaled down or up. From (1, 0, 0) to (0, 1, 0) about (0, 0, 1) gives atan2(1, 0), which is
    // 90 degrees.
    return std::atan2(Vector3::Dot(Vector3::Cross(v1, v2), normal), Vector3::Dot(v1, v2)) * kRadToDeg;
}

float GetAxisAndAngle(Vector3 fromVecA, Vector3 toVecB, Vector3& axis) {
    // k is the product of both lengths, found with a single square root. Dividing by it turns the
    // cross product's length into the sine and the dot product into the cosine.
    const float k = std::sqrt(fromVecA.magnitudeSquared() * toVecB.magnitudeSquared());
    const Vector3 c = Vector3::Cross(fromVecA, toVecB) / k;
    const float m = c.magnitude();
    // A zero cross product has no direction to normalise, so this exit prevents a division by zero
    // below.
    if (m == 0.0f) {
        axis = Vector3::right();
        return 0.0f;
    }
    axis = c / m;
    return std::atan2(m, Vector3::Dot(fromVecA, toVecB) / k);
}

Vector3 ProjectVector3(Vector3 v, Vector3 axis) {
    return axis * Vector3::Dot(v, axis);
}

Vector2 ProjectVector2(Vector2 v, Vector2 axis) {
    return axis * Vector2::Dot(v, axis);
}

Vector3 ClipVector3(Vector3 v, Vector3 axis) {
    // This is the part that ProjectVector3 leaves out: with a unit axis, the two results add up to
    // v.
    return v - axis * Vector3::Dot(v, axis);
}

Vector2 ClipVector2(Vector2 v, Vector2 axis) {
    return v - axis * Vector2::Dot(v, axis);
}

Vector3 RotateVector3(Vector3 v, Vector3 axis, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return v * c + axis * ((1.0f - c) * Vector3::Dot(v, axis)) - Vector3::Cross(v, axis) * s;
}

Vector2 RotateVector2(Vector2 v, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

Vector2 RotateExtents2(Vector2 e, float angle) {
    // Absolute values make the result independent of the quadrant. Half-sizes (2, 1) turned by a
    // quarter turn become about (1, 2).
    const float c = std::fabs(std::cos(angle));
    const float s = std::fabs(std::sin(angle));
    return {c * e.x + s * e.y, s * e.x + c * e.y};
}

float Vector2Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

Vector2 Vector2Perp(Vector2 a) {
    return {-a.y, a.x};
}

Vector3 GeneratePerpVector3(Vector3 a) {
    const float x = std::fabs(a.x);
    const float y = std::fabs(a.y);
    const float z = std::fabs(a.z);
    Vector3 reference;
    // The reference is an axis other than the one where a is largest, so it cannot be parallel to
    // a non-zero a and the cross product cannot vanish. For (0, 0, 5) the reference is up, and the
    // result is (1, 0, 0).
    if (x > y)
        reference = x > z ? Vector3::forward() : Vector3::up();
    else
        reference = y > z ? Vector3::right() : Vector3::up();
    return Vector3::Cross(reference, a).normalized();
}

Vector3 TripleProduct(Vector3 a, Vector3 b, Vector3 c) {
    return b * Vector3::Dot(a, c) - c * Vector3::Dot(a, b);
}

Vector3 GetUphillVector(Vector3 groundNormal) {
    // groundNormal.y is the dot product of up and the normal, so this removes from up the part
    // that leaves the surface. Normal (0.6, 0.8, 0) leaves (-0.48, 0.36, 0), normalised to (-0.8,
    // 0.6, 0).
    return (Vector3::up() - groundNormal * groundNormal.y).normalized();
}

Quaternion GetRelativeQuaternion(Quaternion from, Quaternion to) {
    // The order matters: from × result gives to, so the result is the turn as seen in from's own
    // frame.
    return Quaternion::Inverse(from) * to;
}

void GetAxesFromQuaternion(Quaternion quat, Vector3& rightOut, Vector3& upOut, Vector3& forwardOut) {
    VeskaEngine::detail::AxesFromQuaternion(quat, rightOut, upOut, forwardOut);
}

Vector3 GetBoxMaxCorner(Quaternion boxRot, Vector3 direction) {
    Vector3 right, up, forward;
    GetAxesFromQuaternion(boxRot, right, up, forward);
    return {platform::Scalar::Sign(Vector3::Dot(right, direction)),
            platform::Scalar::Sign(Vector3::Dot(up, direction)),
            platform::Scalar::Sign(Vector3::Dot(forward, direction))};
}

void QuaternionToAxisAngleRad(Quaternion q, Vector3& axis, float& angle) {
    // A |w| above 1, as rounding can produce, would make both acos and the square root below
    // return NaN.
    if (std::fabs(q.w) > 1.0f)
        q = q.normalized();
    angle = 2.0f * std::acos(q.w);
    // For a unit quaternion this is the length of (x, y, z), the sine of half the angle. Near zero
    // the division would mostly amplify rounding error, hence the fixed axis.
    const float s = std::sqrt(1.0f - q.w * q.w);
    axis = s > 0.0001f ? Vector3(q.x, q.y, q.z) / s : Vector3::right();
}

void CombineTransforms(Vector3 posA, Quaternion rotA, Vector3 posB, Quaternion rotB, Vector3& posR,
                       Quaternion& rotR) {
    // The inputs are copies, so a caller may pass the same variables as inputs and outputs.
    posR = rotA * posB + posA;
    rotR = rotA * rotB;
}

void InvertTransform(Vector3 pos, Quaternion rot, Vector3& invPos, Quaternion& invRot) {
    // The rotation must be inverted first because the position is computed from it. Combining the
    // result with the original transform then cancels both parts.
    invRot = Quaternion::Inverse(rot);
    invPos = invRot * -pos;
}

Vector3 TransformExtents(const platform::Transform& tm, Vector3 extents) {
    return TransformExtents(tm.toWorldMatrix(), extents);
}

Vector3 TransformExtents(const Matrix4& m, Vector3 extents) {
    // The translation column is left out, since half-sizes do not depend on position.
    return SumAbsoluteColumns({m.m00, m.m10, m.m20}, {m.m01, m.m11, m.m21}, {m.m02, m.m12, m.m22}, extents);
}

Vector3 TransformExtents(const SimpleTransform& tm, Vector3 extents) {
    return SumAbsoluteColumns(tm.right(), tm.up(), tm.forward(), extents);
}

Box TransformBounds(const platform::Transform& tm, const Box& bounds) {
    return MakeBox(tm.TransformPoint(bounds.center), TransformExtents(tm, bounds.extents));
}

Box TransformBounds(const Matrix4& m, const Box& bounds) {
    return MakeBox(m.MultiplyPoint3x4(bounds.center), TransformExtents(m, bounds.extents));
}

Box TransformBounds(const SimpleTransform& tm, const Box& bounds) {
    const Vector3 c = bounds.center;
    // Each centre coordinate scales its own axis, and the position is added last.
    return MakeBox(tm.right() * c.x + tm.up() * c.y + tm.forward() * c.z + tm.position(),
                   TransformExtents(tm, bounds.extents));
}

Vector3 InverseTransformExtents(const platform::Transform& tm, Vector3 extents) {
    const Matrix4 m = tm.toWorldMatrix();
    // The rows of the 3x3 part are the columns of its transpose.
    return SumAbsoluteColumns({m.m00, m.m01, m.m02}, {m.m10, m.m11, m.m12}, {m.m20, m.m21, m.m22}, extents);
}

Vector3 InverseTransformExtents(const SimpleTransform& tm, Vector3 extents) {
    const Vector3 r = tm.right(), u = tm.up(), f = tm.forward();
    return SumAbsoluteColumns({r.x, u.x, f.x}, {r.y, u.y, f.y}, {r.z, u.z, f.z}, extents);
}

Box InverseTransformBounds(const platform::Transform& tm, const Box& bounds) {
    return MakeBox(tm.InverseTransformPoint(bounds.center), InverseTransformExtents(tm, bounds.extents));
}

Box InverseTransformBounds(const SimpleTransform& tm, const Box& bounds) {
    // The position comes off before the dot products, undoing the forward mapping in reverse
    // order. The dot products invert the rotation as long as the axes are unit length and
    // perpendicular.
    const Vector3 local = bounds.center - tm.position();
    return MakeBox(
        {Vector3::Dot(local, tm.right()), Vector3::Dot(local, tm.up()), Vector3::Dot(local, tm.forward())},
        InverseTransformExtents(tm, bounds.extents));
}

float ExtentInDirection(Vector2 extents, Vector2 direction) {
    return std::fabs(extents.x * direction.x) + std::fabs(extents.y * direction.y);
}

float ExtentInDirection(Vector3 extents, Vector3 direction) {
    return std::fabs(extents.z * direction.z) +
           (std::fabs(extents.x * direction.x) + std::fabs(extents.y * direction.y));
}

Plane TransformPlane(const platform::Ref<platform::Transform>& tm, const Plane& plane) {
    if (!tm)
        return plane;
    // Any point on the plane would do. Carrying a point lets the new plane's offset follow the
    // translation, which the normal alone cannot show.
    const Vector3 point = plane.ClosestPointOnPlane(Vector3::zero());
    return Plane(tm->TransformDirection(plane.normal), tm->TransformPoint(point));
}

Plane InverseTransformPlane(const platform::Ref<platform::Transform>& tm, const Plane& plane) {
    if (!tm)
        return plane;
    const Vector3 point = plane.ClosestPointOnPlane(Vector3::zero());
    return Plane(tm->InverseTransformDirection(plane.normal), tm->InverseTransformPoint(point));
}

bool ClosestPointOnLine(Vector3 pointA, Vector3 pointB, Vector3 dirB, float& coeffB) {
    const float lengthSquared = dirB.magnitudeSquared();
    if (lengthSquared == 0.0f) {
        coeffB = 0.0f;
        return false;
    }
    // Dividing by the squared length makes coeffB count multiples of dirB, which need not be unit
    // length. With dirB (2, 0, 0) and an offset of (6, 1, 0) it is 12 / 4 = 3.
    coeffB = Vector3::Dot(pointA - pointB, dirB) / lengthSquared;
    return true;
}

Vector3 ClosestPointOnLineSegment(Vector3 point, Vector3 segStart, Vector3 segEnd) {
    return ClosestOnSegment(point, segStart, segEnd);
}

Vector2 ClosestPointOnLineSegment2D(Vector2 point, Vector2 segStart, Vector2 segEnd) {
    return ClosestOnSegment(point, segStart, segEnd);
}

bool ClosestPointOnLines(Vector3 pointA, Vector3 dirA, Vector3 pointB, Vector3 dirB, float& coeffA,
                         float& coeffB) {
    // The two rows state that the line joining the nearest points is perpendicular to dirA and to
    // dirB. For A through the origin along x and B through (3, 5, 1) along y they read 1, 0, 3 and
    // 0, -1, 5, giving coeffA = 3 and coeffB = -5.
    SimEqSolver::Matrix& eqs = _sClosestPointOnLinesEqs();
    eqs[0][0] = Vector3::Dot(dirA, dirA);
    eqs[0][1] = -Vector3::Dot(dirA, dirB);
    eqs[0][2] = Vector3::Dot(dirA, pointB) - Vector3::Dot(pointA, dirA);
    eqs[1][0] = Vector3::Dot(dirA, dirB);
    eqs[1][1] = -Vector3::Dot(dirB, dirB);
    eqs[1][2] = Vector3::Dot(pointB, dirB) - Vector3::Dot(pointA, dirB);
    const std::vector<float>* solution = _sClosestPointOnLinesSolver().Solve(eqs);
    // Only an exactly zero pivot ends up here; nearly parallel lines can still return true with
    // very large coefficients.
    if (!solution) {
        coeffA = 0.0f;
        coeffB = 0.0f;
        return false;
    }
    coeffA = (*solution)[0];
    coeffB = (*solution)[1];
    return true;
}

float GetCircleRadius(Vector3 originPosition, Quaternion originRotation, Vector3 destinationPosition) {
    const Vector3 toDestination = destinationPosition - originPosition;
    const float theta = Vector3::Angle(originRotation * Vector3::forward(), toDestination) * kDegToRad;
    // The absolute value keeps the result non-negative when the destination lies behind the origin
    // and the cosine is negative.
    return std::fabs(toDestination.magnitude() * std::cos(theta) / std::sin(theta));
}

Vector3 GetCircleCenter(Vector3 originPosition, Quaternion originRotation, Vector3 destinationPosition) {
    const float r = GetCircleRadius(originPosition, originRotation, destinationPosition);
    const float s =
        platform::Scalar::Sign(GetAngle(originRotation * Vector3::forward(),
                                       destinationPosition - originPosition, originRotation * Vector3::up()));
    return originPosition + (originRotation * Vector3::left() * s) * r;
}

float GetArcDistance(Vector3 originPosition, Quaternion originRotation, Vector3 destinationPosition) {
    const float r = GetCircleRadius(originPosition, originRotation, destinationPosition);
    // Checked before the centre is computed, because an infinite radius would yield a centre with
    // no usable position.
    if (IsInfiniteOrNaN(r))
        return std::numeric_limits<float>::infinity();
    const Vector3 center = GetCircleCenter(originPosition, originRotation, destinationPosition);
    const float alpha = Vector3::Angle(originPosition - center, destinationPosition - center);
    // alpha / 360 is the fraction of the full circumference: radius 10 and 90 degrees give about
    // 15.7.
    return r * TAU * alpha / 360.0f;
}

float GetCircleRadius(float maxSpeed, float grip, float gravity) {
    // The absolute value lets gravity be passed with either sign. Speed 20, grip 1 and gravity
    // -9.81 give about 40.8, and GetMaxSpeed turns that radius back into 20.
    return std::fabs(maxSpeed * maxSpeed / (grip * gravity));
}

float GetMaxSpeed(float radius, float grip, float gravity) {
    // A straight path has no finite radius; the substitute keeps the speed limit finite, about 313
    // for grip 1 and gravity 9.81.
    if (IsInfiniteOrNaN(radius))
        radius = 10000.0f;
    return std::sqrt(std::fabs(radius * grip * gravity));
}

float GetMaxSpeed(Vector3 originPosition, Quaternion originRotation, Vector3 destinationPosition,
                  float destinationSpeed, float grip, float deceleration, float gravity) {
    const float r = GetCircleRadius(originPosition, originRotation, destinationPosition);
    const float arc = GetArcDistance(originPosition, originRotation, destinationPosition);
    // deceleration acts here as speed per unit of distance, not of time. With a cornering limit of
    // 30, destination speed 10, arc 50 and deceleration 0.2, the result is min(30, 20) = 20. An
    // infinite arc with a positive deceleration leaves only the cornering limit, and the floor of
    // 1 keeps the result above zero.
    return platform::Scalar::Max(
        1.0f, platform::Scalar::Min(GetMaxSpeed(r, grip, gravity), destinationSpeed + arc * deceleration));
}

}  // namespace MathHelper
