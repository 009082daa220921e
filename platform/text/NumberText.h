#pragma once
// Text of numbers and booleans, culture-invariant: "." is the decimal point, "," the group
// separator, "-" the negative sign.
//
// Default text: booleans "True"/"False"; doubles in the general format with at most 15
// significant digits ("250", "12.5", "1E+15", "1E-05"), floats with at most 7; integers in
// plain decimal. Non-finite values read "NaN", "Infinity" and "-Infinity" under every format.
//
// Formats: the standard ones — a letter and an optional precision of up to two digits —
// "G"/"g" (general), "F" (fixed, 2 decimals by default), "N" (fixed with group separators),
// "E"/"e" (scientific, 6 decimals by default, at least three exponent digits), "P"
// (percent, "12.50 %"), "C" (currency "¤", negatives in parentheses), "R" (shortest text that
// reads back as the same value), and for integers "D" (minimum digits) and "X"/"x" (two's
// complement hexadecimal of the value's width). Any other text is a custom format: "0" and "#"
// digit placeholders, "." decimal point, "," group separators (or, right before the point
// or the end, division by 1000), "%" and "‰" scaling, "E0", "E+0", "E-0" exponents, quoted
// literals ('…' or "…"), "\" escapes, and up to three sections separated by ";"
// (positive;negative;zero). An empty format is "G".
//
// Rounding is half away from zero on the value's default decimal form: 15 significant digits
// for doubles, 7 for floats, all digits for integers ("G" precisions above that and "R" use
// more digits). A value that rounds to zero prints without a minus sign.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

namespace detail {
template <typename T>
concept PlainInteger =
    std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, wchar_t> &&
    !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

struct IntegerValue {
    bool negative;
    std::uint64_t magnitude;
    /// The value's two's-complement bit pattern, masked to `bitWidth` bits.
    std::uint64_t bits;
    int bitWidth;
};

template <PlainInteger T>
IntegerValue ToIntegerValue(T value) {
    constexpr int width = static_cast<int>(sizeof(T) * 8);
    const auto bits = static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(value));
    if constexpr (std::is_signed_v<T>) {
        if (value < 0) {
            return {true, std::uint64_t{0} - static_cast<std::uint64_t>(static_cast<std::int64_t>(value)),
                    bits, width};
        }
    }
    return {false, static_cast<std::uint64_t>(value), bits, width};
}

std::string IntegerToText(IntegerValue value);
std::string FormatInteger(IntegerValue value, std::string_view format);
}  // namespace detail

/// "True" or "False".
std::string ToText(bool value);
/// General format, at most 15 significant digits.
std::string ToText(double value);
/// General format, at most 7 significant digits.
std::string ToText(float value);
/// Plain decimal digits with a leading "-" for negatives.
template <detail::PlainInteger T>
std::string ToText(T value) {
    return detail::IntegerToText(detail::ToIntegerValue(value));
}

/// Formats with a standard or custom format (see above); throws FormatError for an invalid
/// standard format ("D" or "X" on a floating-point value, an unknown letter).
std::string FormatNumber(double value, std::string_view format);
std::string FormatNumber(float value, std::string_view format);
template <detail::PlainInteger T>
std::string FormatNumber(T value, std::string_view format) {
    return detail::FormatInteger(detail::ToIntegerValue(value), format);
}

}  // namespace platform
