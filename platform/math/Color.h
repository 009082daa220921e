#pragma once
// A linear RGBA colour of floats, usually in [0, 1] but not limited to it. Value type;
// default-constructed it is (0, 0, 0, 0). Equality is approximate, as for Vector4.

#include <iosfwd>
#include <string>

#include "platform/core/TypeInfo.h"
#include "platform/math/Vector4.h"

namespace platform {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    /// (v.x, v.y, v.z, v.w) as (r, g, b, a).
    constexpr explicit Color(Vector4 v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    constexpr explicit operator Vector4() const { return {r, g, b, a}; }

    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    /// A warm yellow (1, 235/255, 4/255), not the pure (1, 1, 0).
    static constexpr Color yellow() { return {1.0f, 0.921568632f, 0.0156862754f, 1.0f}; }
    static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color grey() { return gray(); }
    /// Transparent black (0, 0, 0, 0).
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    /// Component-wise, alpha included; t clamped to [0, 1].
    static Color Lerp(Color a, Color b, float t);
    static Color LerpUnclamped(Color a, Color b, float t);

    /// Perceived brightness 0.299 r + 0.587 g + 0.114 b.
    float luminance() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    /// The largest of r, g and b (alpha not included).
    float maxComponent() const;

    /// The colour of hue `H` (in turns, 0..1; wraps), saturation `S` and value `V`, alpha 1.
    /// With `hdr` false the components are clamped to [0, 1].
    static Color FromHsv(float H, float S, float V, bool hdr = true);
    /// Hue in turns [0, 1), saturation and value of `rgbColor` (alpha ignored); hue and
    /// saturation are 0 for greys.
    static void ToHsv(Color rgbColor, float& H, float& S, float& V);

    /// 0..3 are r, g, b, a; any other index throws IndexOutOfRangeError.
    float operator[](int index) const;
    float& operator[](int index);

    /// "RGBA(1.000, 0.000, 0.000, 1.000)".
    std::string ToString() const;
};

constexpr Color operator+(Color x, Color y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(Color x, Color y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
/// Component-wise product (tinting).
constexpr Color operator*(Color x, Color y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
constexpr Color operator*(Color x, float d) {
    return {x.r * d, x.g * d, x.b * d, x.a * d};
}
constexpr Color operator*(float d, Color x) {
    return {x.r * d, x.g * d, x.b * d, x.a * d};
}
constexpr Color operator/(Color x, float d) {
    return {x.r / d, x.g / d, x.b / d, x.a / d};
}
constexpr bool operator==(Color x, Color y) {
    return static_cast<Vector4>(x) == static_cast<Vector4>(y);
}

std::ostream& operator<<(std::ostream& out, const Color& color);

}  // namespace platform

KELMO_TYPE_NAME(platform::Color, "platform.Color")
