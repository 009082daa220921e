#pragma once
// Delays are given as floats but measured against double clocks. A float such as 0.1f lies a
// little off the decimal it was written as, enough to push a deadline one frame late; the
// shortest decimal that reads back as the float is what the caller meant.

#include <charconv>

namespace platform::detail {

inline double SecondsFromFloat(float seconds) {
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, seconds);
    double value = seconds;
    if (written.ec == std::errc())
        std::from_chars(buffer, written.ptr, value);
    return value;
}

}  // namespace platform::detail
