/*
 * Implements the edge setters, hit tests, coordinate mapping and text form of a rectangle stored
 * as corner plus size. The maximum edges are derived from those fields, so code that moves a
 * minimum edge must also adjust the size. The tests first turn flipped rectangles into unflipped
 * copies when asked to, then compare edges.
 */
#include "platform/math/Rect.h"

#include <fmt/format.h>

#include <ostream>

#include "platform/math/Scalar.h"
#include "platform/math/detail/FixedText.h"

namespace platform {

namespace {

// The rectangle covering the same area with non-negative width and height.
Rect Unflipped(const Rect& r) {
    Rect result = r;
    // With x = 5 and width = -2 the result is x = 3 and width = 2. x must move before the width
    // changes sign.
    if (result.width < 0.0f) {
        result.x += result.width;
        result.width = -result.width;
    }
    if (result.height < 0.0f) {
        result.y += result.height;
        result.height = -result.height;
    }
    return result;
}

}  // namespace

void Rect::SetXMin(float value) {
    // xMax() is computed from x, so it is read before x changes. For x = 2 and width = 3,
    // SetXMin(4) leaves width 1, while SetXMin(6) gives -1, a flipped rectangle.
    const float oldMax = xMax();
    x = value;
    width = oldMax - x;
}

void Rect::SetYMin(float value) {
    const float oldMax = yMax();
    y = value;
    height = oldMax - y;
}

bool Rect::Contains(Vector2 point, bool allowInverse) const {
    const Rect r = allowInverse ? Unflipped(*this) : *this;
    return point.x >= r.xMin() && point.x < r.xMax() && point.y >= r.yMin() && point.y < r.yMax();
}

bool Rect::Contains(Vector3 point, bool allowInverse) const {
    return Contains(Vector2(point), allowInverse);
}

bool Rect::Overlaps(const Rect& other, bool allowInverse) const {
    const Rect a = allowInverse ? Unflipped(*this) : *this;
    const Rect b = allowInverse ? Unflipped(other) : other;
    // Strict comparisons on both axes keep rectangles that merely share an edge from overlapping.
    return b.xMax() > a.xMin() && b.xMin() < a.xMax() && b.yMax() > a.yMin() && b.yMin() < a.yMax();
}

Vector2 Rect::NormalizedToPoint(const Rect& rectangle, Vector2 normalizedRectCoordinates) {
    return {Scalar::Lerp(rectangle.xMin(), rectangle.xMax(), normalizedRectCoordinates.x),
            Scalar::Lerp(rectangle.yMin(), rectangle.yMax(), normalizedRectCoordinates.y)};
}

Vector2 Rect::PointToNormalized(const Rect& rectangle, Vector2 point) {
    return {Scalar::LerpFraction(rectangle.xMin(), rectangle.xMax(), point.x),
            Scalar::LerpFraction(rectangle.yMin(), rectangle.yMax(), point.y)};
}

std::string Rect::ToString() const {
    return fmt::format("(x:{}, y:{}, width:{}, height:{})", detail::FixedText(x, 2), detail::FixedText(y, 2),
                       detail::FixedText(width, 2), detail::FixedText(height, 2));
}

std::ostream& operator<<(std::ostream& out, const Rect& rect) {
    return out << rect.ToString();
}

}  // namespace platform
