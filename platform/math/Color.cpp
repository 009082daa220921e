/*
 * Blends colors, converts them to and from hue, saturation and value, and gives access to
 * components by index. Hue is a fraction of a full turn, split into six sectors by both
 * conversions. FromHsv picks the channel order from the sector, and ToHsv finds the sector from
 * the largest channel.
 */
#include "platform/math/Color.h"

#include <fmt/format.h>

#include <cmath>
#include <ostream>

#include "platform/math/Scalar.h"
#include "platform/math/detail/Components.h"
#include "platform/math/detail/FixedText.h"

namespace platform {

Color Color::Lerp(Color a, Color b, float t) {
    return LerpUnclamped(a, b, Scalar::Clamp01(t));
}

// A t outside 0 to 1 extrapolates beyond the two colors; alpha is blended like the other channels.
Color Color::LerpUnclamped(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float Color::maxComponent() const {
    return Scalar::Max(Scalar::Max(r, g), b);
}

Color Color::FromHsv(float H, float S, float V, bool hdr) {
    if (S == 0.0f)
        return {V, V, V, 1.0f};
    // Subtracting the floor wraps the hue, so -0.25 acts as 0.75. H = 0.5 with S = V = 1 gives
    // sector 3, p = 0 and q = 1, hence (0, 1, 1).
    const float sector = (H - std::floor(H)) * 6.0f;
    const float whole = std::floor(sector);
    const float fraction = sector - whole;
    const float p = V * (1.0f - S);
    const float q = V * (1.0f - S * fraction);
    const float t = V * (1.0f - S * (1.0f - fraction));
    Color result;
    switch (static_cast<int>(whole)) {
        case 0:
            result = {V, t, p};
            break;
        case 1:
            result = {q, V, p};
            break;
        case 2:
            result = {p, V, t};
            break;
        case 3:
            result = {p, q, V};
            break;
        case 4:
            result = {t, p, V};
            break;
        default:
            result = {V, p, q};
            break;  // 5, and 6 when rounding lifts H just below 1
    }
    if (!hdr) {
        result.r = Scalar::Clamp01(result.r);
        result.g = Scalar::Clamp01(result.g);
        result.b = Scalar::Clamp01(result.b);
    }
    return result;
}

void Color::ToHsv(Color rgbColor, float& H, float& S, float& V) {
    const float maximum = rgbColor.maxComponent();
    const float minimum = Scalar::Min(Scalar::Min(rgbColor.r, rgbColor.g), rgbColor.b);
    const float range = maximum - minimum;
    V = maximum;
    // The test avoids dividing by zero for black.
    S = maximum > 0.0f ? range / maximum : 0.0f;
    if (range <= 0.0f) {
        H = 0.0f;
        return;
    }
    float sixths;
    if (maximum == rgbColor.r) {
        sixths = (rgbColor.g - rgbColor.b) / range;
        // Hues between magenta and red come out negative: (1, 0, 0.5) gives -0.5, which becomes
        // 5.5 and a hue of about 0.917.
        if (sixths < 0.0f)
            sixths += 6.0f;
    } else if (maximum == rgbColor.g) {
        sixths = 2.0f + (rgbColor.b - rgbColor.r) / range;
    } else {
        sixths = 4.0f + (rgbColor.r - rgbColor.g) / range;
    }
    H = sixths / 6.0f;
    // Adding 6 to a tiny negative number can round to exactly 6, so a full turn is folded back to
    // 0.
    if (H >= 1.0f)
        H = 0.0f;
}

float Color::operator[](int index) const {
    // The cast lets both overloads share one lookup; nothing is written through it, and the caller
    // gets a copy.
    return const_cast<Color&>(*this)[index];
}

float& Color::operator[](int index) {
    static constexpr float Color::*kComponents[] = {&Color::r, &Color::g, &Color::b, &Color::a};
    return detail::Component(*this, kComponents, index, "Invalid Color index!");
}

std::string Color::ToString() const {
    return fmt::format("RGBA({})", detail::FixedList({r, g, b, a}, 3));
}

std::ostream& operator<<(std::ostream& out, const Color& color) {
    return out << color.ToString();
}

}  // namespace platform
