#pragma once
// Limits shared by the JSON reader, writer and node model.

#include <string>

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

/// Throws the `FormatError` of a nesting beyond `kJsonMaxDepth`.
[[noreturn]] inline void ThrowJsonTooDeep() {
    throw FormatError(JsonTooDeepMessage());
}

}  // namespace platform
