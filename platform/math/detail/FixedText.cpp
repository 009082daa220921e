#include "platform/math/detail/FixedText.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

#include "platform/core/Assert.h"

namespace platform::detail {

std::string FixedText(float value, int decimals) {
    KELMO_ASSERT(decimals >= 0 && decimals <= 5);
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0.0f ? "Infinity" : "-Infinity";
    static constexpr std::int64_t kScales[] = {1, 10, 100, 1000, 10000, 100000};
    const std::int64_t scale = kScales[decimals];
    // A float times 10^5 needs at most 41 significant bits, so the double product is exact
    // and std::round sees true ties.
    const double scaled = std::fabs(static_cast<double>(value)) * static_cast<double>(scale);
    if (scaled >= 9.0e15)
        return fmt::format("{:.{}f}", value, decimals);  // no fraction left to round
    const auto units = static_cast<std::int64_t>(std::round(scaled));
    const char* sign = std::signbit(value) ? "-" : "";
    if (decimals == 0)
        return fmt::format("{}{}", sign, units);
    return fmt::format("{}{}.{:0{}}", sign, units / scale, units % scale, decimals);
}

std::string FixedList(std::initializer_list<float> values, int decimals) {
    std::string text;
    for (const float value : values) {
        if (!text.empty())
            text += ", ";
        text += FixedText(value, decimals);
    }
    return text;
}

}  // namespace platform::detail
