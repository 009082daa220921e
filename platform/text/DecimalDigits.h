#pragma once
// Internal to the text module: a number as a string of significant decimal digits and a
// decimal exponent, the common ground of every number format. Not part of the public API.

#include <cstdint>
#include <string>

namespace platform::detail {

/// value = (negative ? -1 : 1) × 0.d1 d2 d3 … × 10^scale. `digits` never has leading zeros and
/// is kept without trailing zeros; it is empty for zero.
struct DecimalDigits {
    std::string digits;
    int scale = 0;
    bool negative = false;

    bool IsZero() const { return digits.empty(); }

    /// The finite `value` correctly rounded to `precision` (1..17) significant digits.
    static DecimalDigits FromDouble(double value, int precision);
    static DecimalDigits FromFloat(float value, int precision);
    /// The shortest digits that read back as the same value.
    static DecimalDigits Shortest(double value);
    static DecimalDigits Shortest(float value);
    static DecimalDigits FromInteger(bool negative, std::uint64_t magnitude);

    /// Keeps `count` significant digits (none when count ≤ 0), rounding half away from zero.
    void RoundToDigits(int count);
    /// Rounds half away from zero at `decimals` places after the decimal point.
    void RoundToDecimals(int decimals) { RoundToDigits(scale + decimals); }

    /// Digit i counted from the first significant one, '0' past the end.
    char DigitAt(int i) const {
        return i >= 0 && i < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(i)] : '0';
    }
};

}  // namespace platform::detail
