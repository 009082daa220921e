/*
 * Converts between float colours and byte colours and renders the byte form as text, which stream
 * output reuses.
 */
#include "platform/math/ColorBytes.h"

#include <fmt/format.h>

#include <ostream>

#include "platform/math/Scalar.h"

namespace platform {

namespace {

// Half intensity, 0.5, scales to 127.5 and rounds to the even 128.
std::uint8_t ToByte(float component) {
    // Clamp01 passes NaN through; the saturating RoundToInt turns it into 0.
    return static_cast<std::uint8_t>(
        Scalar::Clamp(Scalar::RoundToInt(Scalar::Clamp01(component) * 255.0f), 0, 255));
}

}  // namespace

ColorBytes::ColorBytes(Color color)
    : r(ToByte(color.r)), g(ToByte(color.g)), b(ToByte(color.b)), a(ToByte(color.a)) {}

ColorBytes::operator Color() const {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

std::string ColorBytes::ToString() const {
    // fmt prints a std::uint8_t as a number; inserting the component straight into a stream would
    // write a character.
    return fmt::format("RGBA({}, {}, {}, {})", r, g, b, a);
}

std::ostream& operator<<(std::ostream& out, const ColorBytes& color) {
    return out << color.ToString();
}

}  // namespace platform
