#pragma once
// Text is UTF-8 in std::string; where the system counts characters it counts UTF-16 code
// units (a character beyond U+FFFF counts two). Malformed UTF-8 bytes count as one unit each,
// as the replacement character U+FFFD would.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/text/Utf8.h"

namespace platform {

/// The number of UTF-16 code units of `utf8`.
std::size_t Utf16Length(std::string_view utf8);

/// `utf8` padded with blanks on the left (PadLeft) or right (PadRight) to `totalWidth` UTF-16
/// code units; unchanged when already that long.
std::string PadLeft(std::string_view utf8, std::size_t totalWidth, char padding = ' ');
std::string PadRight(std::string_view utf8, std::size_t totalWidth, char padding = ' ');

/// Conversions between UTF-8 and UTF-16; malformed input becomes U+FFFD.
std::u16string ToUtf16(std::string_view utf8);
/// Calls `sink(unit)` for each UTF-16 code unit of `utf8` in order, allocating nothing.
template <class Sink>
void ForEachUtf16Unit(std::string_view utf8, Sink&& sink) {
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t c = detail::DecodeUtf8(utf8, pos);
        if (c >= 0x10000) {
            sink(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            sink(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            sink(static_cast<char16_t>(c));
        }
    }
}
/// The byte length of the longest start of `utf8` that holds at most `maxUnits` UTF-16 code
/// units without splitting a character.
std::size_t Utf16PrefixBytes(std::string_view utf8, std::size_t maxUnits);
std::string ToUtf8(std::u16string_view utf16);

}  // namespace platform
