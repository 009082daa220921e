#pragma once
// JsonReader: a token reader over a JSON text (RFC 8259, UTF-8).
//
// `Read` steps to the next token and answers false at the end of the input. Numbers are
// classified by value: an integer that fits a signed 32-bit int is an Int token, a wider one
// that fits a signed 64-bit int is a Long token, and every other number (a fraction, an
// exponent, or an integer beyond the signed 64-bit range) is a Double token. Empty text or
// text of white space only holds no token; a leading UTF-8 byte-order mark is skipped.
//
// Malformed text (a syntax error, invalid UTF-8 or escape, a number too large for a double,
// text after the root value) and a nesting beyond `kJsonMaxDepth` are faults of the input:
// the tokens before the fault are delivered, then `Read` throws `FormatError` describing the
// fault ("Invalid JSON text at byte N: ..." or "JSON nesting deeper than 256 levels"), and
// throws it again on every later call. No input crashes the reader or exhausts the stack.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

enum class JsonToken {
    None,
    ObjectStart,
    PropertyName,
    ObjectEnd,
    ArrayStart,
    ArrayEnd,
    Int,
    Long,
    Double,
    String,
    Boolean,
    Null,
};

/// The kind's name: "None", "ObjectStart", "PropertyName", ..., "Null".
std::string_view ToString(JsonToken token);

class JsonReader {
public:
    /// Reads `text` (which need not outlive the reader).
    explicit JsonReader(std::string_view text);

    /// Advances to the next token; false (and `token()` None) at the end of the input.
    bool Read();

    /// The current token: None before the first `Read` and after the end.
    JsonToken token() const;
    /// True once `Read` has answered false.
    bool endOfInput() const { return ended_; }

    // The current token's value. Each throws `InvalidOperationError` when the current token
    // carries no value of that kind.
    /// The member name of a PropertyName token or the text of a String token.
    const std::string& stringValue() const;
    /// The value of an Int token.
    std::int32_t intValue() const;
    /// The value of an Int or a Long token.
    std::int64_t longValue() const;
    /// The value of a Double token.
    double doubleValue() const;
    /// The value of a Boolean token.
    bool booleanValue() const;

private:
    struct Token {
        JsonToken kind = JsonToken::None;
        std::variant<std::monostate, std::string, std::int64_t, double, bool> value;
    };
    class Collector;

    const Token& Current(const char* wanted) const;

    std::vector<Token> tokens_;
    /// Index of the current token plus one; 0 before the first `Read`.
    std::size_t position_ = 0;
    std::string fault_;
    bool ended_ = false;
};

}  // namespace platform
