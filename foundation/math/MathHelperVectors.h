#pragma once
// MathHelper, vector half: signed angles, axis and angle, projection, rotation by axis and
// angle, perpendiculars, frames from quaternions, axis-aligned boxes and their half-sizes
// carried by a scene transform, a 4x4 matrix or a SimpleTransform and back, plane
// transforms, closest points on lines and segments, and cornering relations between turn
// radius, grip, gravity and speed. The scalar half lives in MathHelper.h.
//
// Angles are radians unless a name or comment says degrees. Applying a quaternion to a
// vector rotates it; p × q rotates by q first. Nothing validates its input: zero-length axes
// and directions give zero or NaN results as the arithmetic falls.
//
// Main thread only: `ClosestPointOnLines` fills the shared equation rows and solver, so it is
// not re-entrant; every other operation keeps no state.

#include "foundation/math/MathHelper.h"
#include "foundation/math/MathHelperSimEqSolver.h"
#include "foundation/math/SimpleTransform.h"
#include "platform/core/Ref.h"
#include "platform/math/Box.h"
#include "platform/math/Matrix4.h"
#include "platform/math/Plane.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform {
class Transform;
}

namespace MathHelper {

/// The solver `ClosestPointOnLines` reuses, sized for 2 equations in 2 unknowns.
SimEqSolver& _sClosestPointOnLinesSolver();
/// The 2x3 equation rows `ClosestPointOnLines` fills before each solve.
SimEqSolver::Matrix& _sClosestPointOnLinesEqs();

// Vectors and quaternions.

/// Signed angle in degrees from v1 to v2, positive when cross(v1, v2) points along `normal`.
float GetAngle(platform::Vector3 v1, platform::Vector3 v2, platform::Vector3 normal);
/// The angle in radians and the unit axis turning A into B; parallel or opposite vectors
/// give 0 and the axis (1, 0, 0).
float GetAxisAndAngle(platform::Vector3 fromVecA, platform::Vector3 toVecB, platform::Vector3& axis);
/// dot(v, axis) × axis; `axis` is taken as unit length.
platform::Vector3 ProjectVector3(platform::Vector3 v, platform::Vector3 axis);
platform::Vector2 ProjectVector2(platform::Vector2 v, platform::Vector2 axis);
/// v − dot(v, axis) × axis.
platform::Vector3 ClipVector3(platform::Vector3 v, platform::Vector3 axis);
platform::Vector2 ClipVector2(platform::Vector2 v, platform::Vector2 axis);
/// cos θ × v + (1 − cos θ) × dot(v, axis) × axis − sin θ × cross(v, axis), `axis` unit.
platform::Vector3 RotateVector3(platform::Vector3 v, platform::Vector3 axis, float angle);
/// Counter-clockwise by `angle`.
platform::Vector2 RotateVector2(platform::Vector2 v, float angle);
/// Half-size of the axis-aligned box around the box of half-size `e` rotated by `angle`.
platform::Vector2 RotateExtents2(platform::Vector2 e, float angle);
/// a.x × b.y − a.y × b.x.
float Vector2Cross(platform::Vector2 a, platform::Vector2 b);
/// (−a.y, a.x).
platform::Vector2 Vector2Perp(platform::Vector2 a);
/// A unit vector perpendicular to `a` (zero for a zero `a`).
platform::Vector3 GeneratePerpVector3(platform::Vector3 a);
/// cross(a, cross(b, c)) = dot(a, c) × b − dot(a, b) × c.
platform::Vector3 TripleProduct(platform::Vector3 a, platform::Vector3 b, platform::Vector3 c);
/// The steepest uphill direction on a surface with unit normal `groundNormal`; zero for a
/// vertical normal.
platform::Vector3 GetUphillVector(platform::Vector3 groundNormal);
/// inverse(from) × to.
platform::Quaternion GetRelativeQuaternion(platform::Quaternion from, platform::Quaternion to);
/// The three rotated axes of `quat`, without normalising it.
void GetAxesFromQuaternion(platform::Quaternion quat, platform::Vector3& rightOut, platform::Vector3& upOut,
                           platform::Vector3& forwardOut);
/// The corner of a unit box rotated by `boxRot`, in box coordinates (each ±1), that lies
/// farthest along `direction`; a zero projection counts as +1.
platform::Vector3 GetBoxMaxCorner(platform::Quaternion boxRot, platform::Vector3 direction);
/// The axis and the angle in radians of `q` (normalised first when |w| > 1); an angle of
/// (nearly) zero gives the axis (1, 0, 0).
void QuaternionToAxisAngleRad(platform::Quaternion q, platform::Vector3& axis, float& angle);
/// B expressed in A's frame, carried to A's parent: posR = rotA × posB + posA, rotR = rotA × rotB.
void CombineTransforms(platform::Vector3 posA, platform::Quaternion rotA, platform::Vector3 posB,
                       platform::Quaternion rotB, platform::Vector3& posR, platform::Quaternion& rotR);
/// invRot = inverse(rot), invPos = invRot × (−pos).
void InvertTransform(platform::Vector3 pos, platform::Quaternion rot, platform::Vector3& invPos,
                     platform::Quaternion& invRot);

// Boxes and half-sizes. Transforming extents gives the half-sizes of the axis-aligned box
// that encloses the transformed box: row i is the sum of |M[i, k] × e[k]|.

/// With the transform's local-to-world matrix (scale included).
platform::Vector3 TransformExtents(const platform::Transform& tm, platform::Vector3 extents);
platform::Vector3 TransformExtents(const platform::Matrix4& m, platform::Vector3 extents);
/// With the matrix whose columns are the transform's right, up and forward axes.
platform::Vector3 TransformExtents(const SimpleTransform& tm, platform::Vector3 extents);
/// Centre by the transform's point transform, extents by `TransformExtents`.
platform::Box TransformBounds(const platform::Transform& tm, const platform::Box& bounds);
/// Centre as an affine point (the bottom row is ignored).
platform::Box TransformBounds(const platform::Matrix4& m, const platform::Box& bounds);
platform::Box TransformBounds(const SimpleTransform& tm, const platform::Box& bounds);
/// The same sum over the transpose of the 3x3 part (the exact inverse for an unscaled
/// transform).
platform::Vector3 InverseTransformExtents(const platform::Transform& tm, platform::Vector3 extents);
platform::Vector3 InverseTransformExtents(const SimpleTransform& tm, platform::Vector3 extents);
platform::Box InverseTransformBounds(const platform::Transform& tm, const platform::Box& bounds);
platform::Box InverseTransformBounds(const SimpleTransform& tm, const platform::Box& bounds);
/// The box's half-length along a unit direction: |e.x × d.x| + |e.y × d.y| (+ |e.z × d.z|).
float ExtentInDirection(platform::Vector2 extents, platform::Vector2 direction);
float ExtentInDirection(platform::Vector3 extents, platform::Vector3 direction);

// Planes. A missing or destroyed transform leaves the plane unchanged.

/// The plane rebuilt from its normal carried by the transform's rotation and one of its
/// points carried by the transform's point transform.
platform::Plane TransformPlane(const platform::Ref<platform::Transform>& tm, const platform::Plane& plane);
/// The same with the inverse direction and point transforms.
platform::Plane InverseTransformPlane(const platform::Ref<platform::Transform>& tm,
                                      const platform::Plane& plane);

// Closest points.

/// pointB + coeffB × dirB is the point of line B nearest pointA; false with coeffB = 0 for a
/// zero-length dirB.
bool ClosestPointOnLine(platform::Vector3 pointA, platform::Vector3 pointB, platform::Vector3 dirB,
                        float& coeffB);
/// The nearest point of the segment; the start when start and end coincide.
platform::Vector3 ClosestPointOnLineSegment(platform::Vector3 point, platform::Vector3 segStart,
                                            platform::Vector3 segEnd);
platform::Vector2 ClosestPointOnLineSegment2D(platform::Vector2 point, platform::Vector2 segStart,
                                              platform::Vector2 segEnd);
/// pointA + coeffA × dirA and pointB + coeffB × dirB are the nearest pair of points of two
/// infinite lines; false with both 0 for parallel lines or a zero direction.
bool ClosestPointOnLines(platform::Vector3 pointA, platform::Vector3 dirA, platform::Vector3 pointB,
                         platform::Vector3 dirB, float& coeffA, float& coeffB);

// Cornering. With f and u the origin rotation's forward and up, D = destination − origin,
// d = |D| and θ the unsigned angle between f and D.

/// |d × cos θ / sin θ|; infinite when D lies straight ahead.
float GetCircleRadius(platform::Vector3 originPosition, platform::Quaternion originRotation,
                      platform::Vector3 destinationPosition);
/// origin + r × s × (originRotation × (−1, 0, 0)), s the sign (0 counts as +) of
/// GetAngle(f, D, u).
platform::Vector3 GetCircleCenter(platform::Vector3 originPosition, platform::Quaternion originRotation,
                                  platform::Vector3 destinationPosition);
/// +∞ for an infinite or NaN radius; else r × 2π × α / 360 with α the angle in degrees at the
/// centre between origin and destination.
float GetArcDistance(platform::Vector3 originPosition, platform::Quaternion originRotation,
                     platform::Vector3 destinationPosition);
/// |maxSpeed² / (grip × gravity)|.
float GetCircleRadius(float maxSpeed, float grip, float gravity);
/// √|radius × grip × gravity|, an infinite or NaN radius counting as 10000.
float GetMaxSpeed(float radius, float grip, float gravity);
/// max(1, min(GetMaxSpeed(r, grip, gravity), destinationSpeed + arc × deceleration)) with the
/// radius and arc distance of the three positions.
float GetMaxSpeed(platform::Vector3 originPosition, platform::Quaternion originRotation,
                  platform::Vector3 destinationPosition, float destinationSpeed, float grip,
                  float deceleration, float gravity);

}  // namespace MathHelper
