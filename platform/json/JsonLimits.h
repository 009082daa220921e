#pragma once
// Limits shared by the JSON reader, writer and node model.

#include <string>
#include <string_view>

#include "platform/core/Errors.h"

namespace platform {

/// The deepest nesting of objects and arrays that is read or written: a value nested in
/// `kJsonMaxDepth` containers is accepted, one more level is refused with `FormatError`.
/// It keeps every recursive walk of a tree (writing, comparing) far from the stack's end, and
/// stops a walk of a tree that was made to contain itself.
inline constexpr int kJsonMaxDepth = 256;

/// The message of a nesting beyond `kJsonMaxDepth`.
inline std::string JsonTooDeepMessage() {
    return "JSON nesting deeper than " + std::to_string(kJsonMaxDepth) + " levels";
}

/// The most bytes of input text an error message quotes.
inline constexpr std::size_t kJsonExcerptBytes = 40;

/// `text` as an error message may quote it: whole when short, else its first bytes (never
/// splitting a UTF-8 sequence) followed by "...", so a huge token never becomes a huge message.
inline std::string JsonExcerpt(std::string_view text, std::size_t maxBytes = kJsonExcerptBytes) {
    if (text.size() <= maxBytes) {
        return std::string(text);
    }
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return std::string(text.substr(0, end)) + "...";
}

/// Throws the `FormatError` of a nesting beyond `kJsonMaxDepth`.
[[noreturn]] inline void ThrowJsonTooDeep() {
    throw FormatError(JsonTooDeepMessage());
}

}  // namespace platform
