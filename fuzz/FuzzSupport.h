#pragma once
// Helpers shared by the fuzz targets: a broken property aborts (so libFuzzer keeps the input),
// the engine log stays off stderr, and an input is cut into the pieces a target needs.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/Log.h"

namespace kelmo::fuzz {

/// Aborts with `what` and a short excerpt of `detail` when `holds` is false.
inline void Require(bool holds, const char* what, std::string_view detail = {}) {
    if (!holds) {
        std::fprintf(stderr, "property broken: %s [%.*s]\n", what,
                     static_cast<int>(std::min<std::size_t>(detail.size(), 400)), detail.data());
        std::abort();
    }
}

/// Keeps the log's messages from stderr: targets log on purpose for every bad input.
inline void QuietLog() {
    platform::Log::Service().SetStderrEnabled(false);
}

/// Reads an input front to back: single bytes for choices, then text pieces cut at a byte.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}

    /// The next byte, 0 once the input is used up.
    std::uint8_t Byte() {
        if (rest_.empty())
            return 0;
        const auto byte = static_cast<std::uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        return byte;
    }
    /// The next eight bytes as a number (missing ones read as zero).
    std::uint64_t Word() {
        std::uint64_t value = 0;
        for (int i = 0; i < 8; ++i)
            value = (value << 8) | Byte();
        return value;
    }
    /// Text up to the next `separator` (dropped), or the rest.
    std::string_view Piece(char separator = '\0') {
        const std::size_t end = rest_.find(separator);
        const std::string_view piece = rest_.substr(0, end);
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
        return piece;
    }
    std::string_view Rest() {
        const std::string_view rest = rest_;
        rest_ = {};
        return rest;
    }

private:
    std::string_view rest_;
};

}  // namespace kelmo::fuzz
