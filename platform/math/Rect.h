#pragma once
// A 2D rectangle: position (x, y) of its minimum corner, width and height; xMax = x + width.
// Value type; default-constructed it is all zeros. A negative width or height is allowed
// and flips the rectangle (its "max" edge then lies below its "min" edge). Equality is
// exact.

#include <iosfwd>
#include <string>

#include "platform/core/TypeInfo.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(Vector2 position, Vector2 size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    /// The rectangle from (xmin, ymin) to (xmax, ymax).
    static constexpr Rect FromMinMax(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    Vector2 position() const { return {x, y}; }
    /// Moves the rectangle; the size stays.
    void SetPosition(Vector2 value) {
        x = value.x;
        y = value.y;
    }
    Vector2 size() const { return {width, height}; }
    void SetSize(Vector2 value) {
        width = value.x;
        height = value.y;
    }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Moves the rectangle so its centre lies at `value`; the size stays.
    void SetCenter(Vector2 value) {
        x = value.x - width * 0.5f;
        y = value.y - height * 0.5f;
    }

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    /// The edge setters move one edge and keep the opposite one where it is.
    void SetXMin(float value);
    void SetYMin(float value);
    void SetXMax(float value) { width = value - x; }
    void SetYMax(float value) { height = value - y; }

    /// True when xMin <= p.x < xMax and yMin <= p.y < yMax (min edges in, max edges out).
    /// With `allowInverse` a flipped rectangle (negative width or height) is tested as the
    /// area it covers; without it a flipped rectangle contains nothing.
    bool Contains(Vector2 point, bool allowInverse = false) const;
    /// The same on (point.x, point.y).
    bool Contains(Vector3 point, bool allowInverse = false) const;
    /// True when the open areas overlap (touching edges do not); `allowInverse` as above.
    bool Overlaps(const Rect& other, bool allowInverse = false) const;

    /// The point at normalised coordinates (each clamped to [0, 1]) inside the rectangle.
    static Vector2 NormalizedToPoint(const Rect& rectangle, Vector2 normalizedRectCoordinates);
    /// The normalised coordinates (each clamped to [0, 1]) of `point` inside the rectangle.
    static Vector2 PointToNormalized(const Rect& rectangle, Vector2 point);

    /// "(x:0.00, y:0.00, width:0.00, height:0.00)".
    std::string ToString() const;
};

constexpr bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

std::ostream& operator<<(std::ostream& out, const Rect& rect);

}  // namespace platform

KELMO_TYPE_NAME(platform::Rect, "platform.Rect")
