#pragma once
// Parsing of numbers and booleans, culture-invariant. Each TryParse returns the value, or
// nothing when the text does not parse or the value does not fit the type; each Parse throws
// FormatError (malformed text) or OverflowError (out of range) instead.
//
// Integers: optional surrounding white space (tab, line feed, vertical tab, form feed,
// carriage return, blank), an optional "+" or "-", then decimal digits. Hexadecimal: white
// space and 1 to 8 hex digits of either case, no sign, read as a two's-complement bit pattern.
// Floating point: white space, a sign, digits with optional "," group separators after the
// first digit, an optional "." and fraction digits (at least one digit in all), an optional
// exponent ("e" or "E", a sign, digits); or "NaN", "Infinity", "-Infinity" in any letter
// case. The value is the correctly rounded nearest one; a finite text beyond the type's range
// fails, one below its smallest magnitude reads as zero.
// Booleans: "True" or "False" in any letter case, with surrounding white space.

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

std::optional<std::int32_t> TryParseInt32(std::string_view text);
std::optional<std::int64_t> TryParseInt64(std::string_view text);
std::optional<std::uint32_t> TryParseUInt32(std::string_view text);
std::optional<std::uint64_t> TryParseUInt64(std::string_view text);
std::optional<std::int32_t> TryParseHexInt32(std::string_view text);
std::optional<double> TryParseDouble(std::string_view text);
std::optional<float> TryParseFloat(std::string_view text);
std::optional<bool> TryParseBool(std::string_view text);

std::int32_t ParseInt32(std::string_view text);
std::int64_t ParseInt64(std::string_view text);
std::uint64_t ParseUInt64(std::string_view text);
double ParseDouble(std::string_view text);
float ParseFloat(std::string_view text);
bool ParseBool(std::string_view text);

/// The white space that number and boolean parsing skips.
constexpr bool IsParseWhiteSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
/// `text` without that white space at either end.
constexpr std::string_view TrimParseWhiteSpace(std::string_view text) {
    while (!text.empty() && IsParseWhiteSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsParseWhiteSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace platform
