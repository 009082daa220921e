#pragma once
// Extensions (geometry): component-wise 2D arithmetic, moving and joining rectangles, the
// screen rectangle of a UI element, whether points and boxes are in a camera's view, the
// screen-space box of a world box, planar (x-z) lengths, angle wrapping, boxes through a
// matrix, whether one object is in front of another, and walking triangle index lists.
//
// Screen points are pixels with (0, 0) at the bottom left; viewport points run from (0, 0)
// at the bottom left to (1, 1) at the top right of the camera's view, z the distance in front
// of it. Cameras, transforms and components are taken by reference: a missing one fails at
// the caller's dereference with the engine's null-object error. Only `IsOnScreen` takes a
// camera that may be missing.

#include <functional>
#include <span>

#include "platform/core/Ref.h"
#include "platform/math/Box.h"
#include "platform/math/Matrix4.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"

namespace Extensions {

/// (targ.x / other.x, targ.y / other.y); a zero component gives infinity or NaN there.
platform::Vector2 Divide(platform::Vector2 targ, platform::Vector2 other);
/// (targ.x × other.x, targ.y × other.y).
platform::Vector2 Multiply(platform::Vector2 targ, platform::Vector2 other);

/// The same size, moved by (x, y).
platform::Rect Translate(platform::Rect rect, float x, float y);
platform::Rect Translate(platform::Rect rect, platform::Vector2 offset);
/// From the smaller minimum to the larger maximum of the two on each axis.
platform::Rect Combine(platform::Rect thisRect, platform::Rect otherRect);

/// The rectangle spanned by the element's world corners: mapped to screen pixels through
/// the world camera of the nearest canvas above it (its own object first) when that canvas
/// is drawn by a camera and has one, the corners' own x and y otherwise. `isZeroBottom` does
/// not change the result (y always grows upwards).
platform::Rect GetScreenSpaceRect(const platform::RectTransform& rt, bool isZeroBottom = false);

/// Strictly inside the viewport shrunk by `normBorder` on every side, and in front.
bool IsPointInFrustrum(const platform::Camera& camera, platform::Vector3 point, float normBorder = 0.0f);
/// Strictly inside the viewport grown by `normPadding` on every side, and in front.
bool IsInView(const platform::Camera& camera, platform::Vector3 point, float normPadding = 0.0f);
/// The camera's screen point lies on the whole screen, edges included; depth is not tested,
/// so a point behind the camera can count. False for a missing camera.
bool IsOnScreen(platform::Vector3 position, const platform::Ref<platform::Camera>& camera);
/// The box lies inside or cuts the camera's view frustum.
bool AreBoundsInView(const platform::Camera& camera, const platform::Box& box);
/// The box around the screen points of the box's centre and corners: x and y in pixels, z
/// the depth in front of the camera.
platform::Box WorldToScreenBounds(const platform::Camera& camera, const platform::Box& box);
/// Calls back with the eight corners: (+,+,+), (-,+,+), (-,-,+), (+,-,+), (+,-,-), (+,+,-),
/// (-,+,-), (-,-,-) as signs of the extents added to the centre.
void ForEachCorner(const platform::Box& box, const std::function<void(platform::Vector3)>& callback);

/// x² + z².
float SqrMagnitudeXZ(platform::Vector3 v);
/// √(x² + z²).
float MagnitudeXZ(platform::Vector3 v);
/// Each component, in degrees, into [−180, 180).
platform::Vector3 WrapAngles(platform::Vector3 angles);

/// The extents of the axis-aligned box around a box of extents `e` transformed by `m`
/// (the absolute values of the 3x3 part applied to e).
platform::Vector3 TransformExtents(const platform::Matrix4& m, platform::Vector3 e);
/// The axis-aligned box around `box` transformed by `m` (no projective divide).
platform::Box TransformBounds(const platform::Matrix4& m, const platform::Box& box);

/// `targ` lies more than `distanceOffset` ahead of `other` along other's forward axis.
bool IsInfrontOf(const platform::Component& targ, const platform::Component& other,
                 float distanceOffset = 0.0f);

using TriangleCallback = std::function<void(int triangle, int a, int b, int c)>;
using TrianglePredicate = std::function<bool(int triangle, int a, int b, int c)>;
/// Calls back for each whole triangle (three indices) in order, with its number; one or two
/// trailing indices are skipped. Nothing for an empty list or a missing callback.
void ForEachTriangle(std::span<const int> triangles, const TriangleCallback& callback);
/// The number of the first triangle the predicate accepts; -1 when none does, the list is
/// empty or the predicate is missing.
int FindTriangle(std::span<const int> triangles, const TrianglePredicate& predicate);

}  // namespace Extensions
