/*
 * Parses a whole JSON text when the reader is constructed, then hands out the result one token at
 * a time. The constructor runs the nlohmann SAX parser with a Collector, which appends to the
 * reader's tokens_ and records a failure in fault_. Read then only moves position_ through the
 * finished list, and the value getters look up the token there through Current. A failure is
 * thrown by Read once the tokens collected before it have been handed out.
 */
#include "platform/json/JsonReader.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/Errors.h"
#include "platform/json/JsonLimits.h"

namespace platform {

std::string_view ToString(JsonToken token) {
    switch (token) {
        case JsonToken::None:
            return "None";
        case JsonToken::ObjectStart:
            return "ObjectStart";
        case JsonToken::PropertyName:
            return "PropertyName";
        case JsonToken::ObjectEnd:
            return "ObjectEnd";
        case JsonToken::ArrayStart:
            return "ArrayStart";
        case JsonToken::ArrayEnd:
            return "ArrayEnd";
        case JsonToken::Int:
            return "Int";
        case JsonToken::Long:
            return "Long";
        case JsonToken::Double:
            return "Double";
        case JsonToken::String:
            return "String";
        case JsonToken::Boolean:
            return "Boolean";
        case JsonToken::Null:
            return "Null";
    }
    return "None";
}

// Receives the parser's events and turns them into our tokens. The parser keeps its own nesting
// state on the heap, so deep input costs no stack; the depth limit is ours.
class JsonReader::Collector {
public:
    using Json = nlohmann::json;

    // Both references point into the reader under construction, so a collector must not outlive
    // that constructor call. A handler returns true to let the parser go on and false to stop it.
    Collector(std::vector<Token>& tokens, std::string& fault) : tokens_(tokens), fault_(fault) {}

    bool null() { return Push(JsonToken::Null, {}); }
    bool boolean(bool value) { return Push(JsonToken::Boolean, value); }
    // The kind depends on the size of the value, but the payload is 64 bits wide either way:
    // 2147483647 becomes Int, 2147483648 becomes Long.
    bool number_integer(Json::number_integer_t value) {
        const bool fitsInt = value >= std::numeric_limits<std::int32_t>::min() &&
                             value <= std::numeric_limits<std::int32_t>::max();
        return Push(fitsInt ? JsonToken::Int : JsonToken::Long, static_cast<std::int64_t>(value));
    }
    // The parser sends integers without a minus sign here, so 5 passes on to number_integer and
    // becomes Int. 9223372036854775808, one above the signed maximum, becomes a Double, and such
    // large values can lose low digits.
    bool number_unsigned(Json::number_unsigned_t value) {
        if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return number_integer(static_cast<std::int64_t>(value));
        }
        return Push(JsonToken::Double, static_cast<double>(value));
    }
    bool number_float(Json::number_float_t value, const Json::string_t& /*text*/) {
        return Push(JsonToken::Double, static_cast<double>(value));
    }
    bool string(Json::string_t& value) { return Push(JsonToken::String, std::move(value)); }
    bool binary(Json::binary_t& /*value*/) { return true; }  // never produced from JSON text
    bool key(Json::string_t& value) { return Push(JsonToken::PropertyName, std::move(value)); }
    bool start_object(std::size_t /*count*/) { return Open(JsonToken::ObjectStart); }
    bool end_object() { return Close(JsonToken::ObjectEnd); }
    bool start_array(std::size_t /*count*/) { return Open(JsonToken::ArrayStart); }
    bool end_array() { return Close(JsonToken::ArrayEnd); }

    bool parse_error(std::size_t position, const std::string& /*lastToken*/,
                     const nlohmann::detail::exception& error) {
        // Drop the library's "[json.exception...] " prefix; the rest describes the fault.
        std::string_view what = error.what();
        if (!what.empty() && what.front() == '[') {
            const auto close = what.find("] ");
            if (close != std::string_view::npos) {
                what.remove_prefix(close + 2);
            }
        }
        // The library quotes the whole token it stopped in, which may be the rest of the input.
        std::string message(what);
        static constexpr std::string_view kLastRead = "; last read: '";
        if (const auto quote = what.find(kLastRead); quote != std::string_view::npos) {
            std::string_view token = what.substr(quote + kLastRead.size());
            std::string_view after;
            // Searches from the end because the quoted input may itself contain this wording. For
            // "abc'; expected end of input", token becomes "abc" and after becomes "; expected end
            // of input"; the quote between them is dropped here and added back when the message is
            // rebuilt.
            if (const auto end = token.rfind("'; expected "); end != std::string_view::npos) {
                after = token.substr(end + 1);
                token = token.substr(0, end);
            } else if (!token.empty() && token.back() == '\'') {
                token.remove_suffix(1);
            }
            message = std::string(what.substr(0, quote)) + std::string(kLastRead) + JsonExcerpt(token) + "'" +
                      std::string(after);
        }
        fault_ = "Invalid JSON text at byte " + std::to_string(position) + ": " + JsonExcerpt(message, 240);
        return false;
    }

private:
    bool Push(JsonToken kind, decltype(Token::value) value) {
        tokens_.push_back(Token{kind, std::move(value)});
        return true;
    }
    bool Open(JsonToken kind) {
        // Checked before the push, so a container one level too deep leaves no start token.
        // Returning false ends the parse without a call to parse_error, so this message is the one
        // kept.
        if (depth_ == kJsonMaxDepth) {
            fault_ = JsonTooDeepMessage();
            return false;
        }
        ++depth_;
        return Push(kind, {});
    }
    bool Close(JsonToken kind) {
        // Needs no check against zero, because the parser reports an end only for a container
        // whose start it has reported.
        --depth_;
        return Push(kind, {});
    }

    std::vector<Token>& tokens_;
    std::string& fault_;
    int depth_ = 0;
};

JsonReader::JsonReader(std::string_view text) {
    const bool blank = text.find_first_not_of(" \t\n\r") == std::string_view::npos;
    // Leaves no tokens and no fault, so the first Read answers false; the parser would report
    // blank text as a syntax error.
    if (blank) {
        return;
    }
    Collector collector(tokens_, fault_);
    const bool complete = nlohmann::json::sax_parse(text.begin(), text.end(), &collector);
    // Read recognises a failed parse only by a non-empty fault_, so a failure must never leave it
    // empty.
    if (!complete && fault_.empty()) {
        fault_ = "Invalid JSON text";
    }
}

bool JsonReader::Read() {
    if (position_ < tokens_.size()) {
        ++position_;
        return true;
    }
    // position_ has not moved, so the last token stays current and the next call throws again.
    if (!fault_.empty()) {
        throw FormatError(fault_);
    }
    // One past the last token's position, which makes token() return None. With three tokens
    // position_ runs 1, 2, 3, then stays at 4.
    position_ = tokens_.size() + 1;
    ended_ = true;
    return false;
}

JsonToken JsonReader::token() const {
    return position_ >= 1 && position_ <= tokens_.size() ? tokens_[position_ - 1].kind : JsonToken::None;
}

const JsonReader::Token& JsonReader::Current(const char* wanted) const {
    if (position_ < 1 || position_ > tokens_.size()) {
        throw InvalidOperationError(std::string("No current token to read ") + wanted + " from");
    }
    return tokens_[position_ - 1];
}

namespace {

[[noreturn]] void ThrowWrongToken(JsonToken kind, const char* wanted) {
    throw InvalidOperationError("A " + std::string(ToString(kind)) + " token has no " + wanted + " value");
}

}  // namespace

// The reference points into tokens_, which Read does not change, so it stays valid when the reader
// moves on.
const std::string& JsonReader::stringValue() const {
    const Token& current = Current("a string");
    if (current.kind != JsonToken::String && current.kind != JsonToken::PropertyName) {
        ThrowWrongToken(current.kind, "string");
    }
    return std::get<std::string>(current.value);
}

std::int32_t JsonReader::intValue() const {
    const Token& current = Current("an int");
    if (current.kind != JsonToken::Int) {
        ThrowWrongToken(current.kind, "int");
    }
    // The narrowing loses nothing, since number_integer gives the Int kind only to values that fit
    // 32 bits.
    return static_cast<std::int32_t>(std::get<std::int64_t>(current.value));
}

std::int64_t JsonReader::longValue() const {
    const Token& current = Current("a long");
    if (current.kind != JsonToken::Int && current.kind != JsonToken::Long) {
        ThrowWrongToken(current.kind, "long");
    }
    return std::get<std::int64_t>(current.value);
}

double JsonReader::doubleValue() const {
    // Integers are not converted: the text 2 gives an Int token and throws here, while 2.0 can be
    // read.
    const Token& current = Current("a double");
    if (current.kind != JsonToken::Double) {
        ThrowWrongToken(current.kind, "double");
    }
    return std::get<double>(current.value);
}

bool JsonReader::booleanValue() const {
    const Token& current = Current("a boolean");
    if (current.kind != JsonToken::Boolean) {
        ThrowWrongToken(current.kind, "boolean");
    }
    return std::get<bool>(current.value);
}

}  // namespace platform
