#pragma once
// Internal to the text module: UTF-8 decoding and encoding of single code points.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::detail {

/// Decodes the code point at `pos` and advances `pos`; a malformed sequence yields U+FFFD and
/// advances by one byte.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);
void AppendUtf8(std::string& out, char32_t c);

}  // namespace platform::detail
