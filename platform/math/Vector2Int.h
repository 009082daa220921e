#pragma once
// A 2D vector of 32-bit integers (grid sizes, cell counts). Value type; default-constructed it
// is (0, 0). Equality is exact.

#include <iosfwd>
#include <string>

#include "platform/core/TypeInfo.h"

namespace platform {

struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}

    /// "(1, 2)".
    std::string ToString() const;
};

constexpr bool operator==(Vector2Int a, Vector2Int b) {
    return a.x == b.x && a.y == b.y;
}
std::ostream& operator<<(std::ostream& out, Vector2Int v);

}  // namespace platform

KELMO_TYPE_NAME(platform::Vector2Int, "platform.Vector2Int")
