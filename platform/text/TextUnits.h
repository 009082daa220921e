#pragma once
// Text is UTF-8 in std::string; where the system counts characters it counts UTF-16 code
// units (a character beyond U+FFFF counts two). Malformed UTF-8 bytes count as one unit each,
// as the replacement character U+FFFD would.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

/// The number of UTF-16 code units of `utf8`.
std::size_t Utf16Length(std::string_view utf8);

/// `utf8` padded with blanks on the left (PadLeft) or right (PadRight) to `totalWidth` UTF-16
/// code units; unchanged when already that long.
std::string PadLeft(std::string_view utf8, std::size_t totalWidth, char padding = ' ');
std::string PadRight(std::string_view utf8, std::size_t totalWidth, char padding = ' ');

/// Conversions between UTF-8 and UTF-16; malformed input becomes U+FFFD.
std::u16string ToUtf16(std::string_view utf8);
std::string ToUtf8(std::u16string_view utf16);

}  // namespace platform
