#pragma once
// The literal text of number and date format patterns, read alike by both: a quoted run
// ('…' or "…") and a backslash escape stand for themselves; every other character is a
// pattern character that the format gives its meaning.

#include <cstddef>
#include <string_view>

namespace platform::detail {

struct PatternPiece {
    enum class Kind { Quoted, Escaped, Plain };
    Kind kind = Kind::Plain;
    /// Quoted: the text between the quotes (to the end when unclosed); Escaped: the escaped
    /// character (empty after a final backslash); Plain: the character itself.
    std::string_view literal;
    /// Characters of the pattern the piece spans.
    std::size_t length = 1;
    /// False for a quote that is never closed or a backslash that ends the pattern.
    bool complete = true;
};

/// The piece of `pattern` that starts at `i` (< pattern.size()).
inline PatternPiece ReadPatternPiece(std::string_view pattern, std::size_t i) {
    const char c = pattern[i];
    if (c == '\\') {
        if (i + 1 >= pattern.size())
            return {PatternPiece::Kind::Escaped, {}, 1, false};
        return {PatternPiece::Kind::Escaped, pattern.substr(i + 1, 1), 2, true};
    }
    if (c == '\'' || c == '"') {
        const auto close = pattern.find(c, i + 1);
        if (close == std::string_view::npos)
            return {PatternPiece::Kind::Quoted, pattern.substr(i + 1), pattern.size() - i, false};
        return {PatternPiece::Kind::Quoted, pattern.substr(i + 1, close - i - 1), close - i + 1, true};
    }
    return {PatternPiece::Kind::Plain, pattern.substr(i, 1), 1, true};
}

}  // namespace platform::detail
