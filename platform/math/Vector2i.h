#pragma once
// A 2D vector of 32-bit integers (grid sizes, cell counts). Value type; default-constructed it
// is (0, 0). Equality is exact.

#include <iosfwd>
#include <string>

#include "platform/core/TypeInfo.h"

namespace platform {

struct Vector2i {
    int x = 0;
    int y = 0;

    constexpr Vector2i() = default;
    constexpr Vector2i(int x_, int y_) : x(x_), y(y_) {}

    /// "(1, 2)".
    std::string ToString() const;
};

constexpr bool operator==(Vector2i a, Vector2i b) {
    return a.x == b.x && a.y == b.y;
}
std::ostream& operator<<(std::ostream& out, Vector2i v);

}  // namespace platform

KELMO_TYPE_NAME(platform::Vector2i, "platform.Vector2i")
