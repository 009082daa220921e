#pragma once
// An RGBA colour of bytes (0..255 per component). Value type; default-constructed it is
// (0, 0, 0, 0). Equality is exact.

#include <cstdint>
#include <iosfwd>
#include <string>

#include "platform/core/TypeInfo.h"
#include "platform/math/Color.h"

namespace platform {

struct ColorBytes {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr ColorBytes() = default;
    constexpr ColorBytes(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    /// Each component clamped to [0, 1], scaled by 255 and rounded to the nearest byte
    /// (halves to even); NaN gives 0.
    explicit ColorBytes(Color color);
    /// Each component divided by 255.
    explicit operator Color() const;

    /// "RGBA(255, 0, 0, 255)".
    std::string ToString() const;
};

constexpr bool operator==(ColorBytes x, ColorBytes y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}

std::ostream& operator<<(std::ostream& out, const ColorBytes& color);

}  // namespace platform

KELMO_TYPE_NAME(platform::ColorBytes, "platform.ColorBytes")
