/*
 * Converts GUIDs between 16 bytes and text, and makes random ones with libuuid. TryParse does all
 * the reading and reports bad text as an empty optional; Parse turns that into an exception.
 */
#include "platform/crypto/Guid.h"

#include <uuid/uuid.h>

#include "platform/core/Errors.h"
#include "platform/text/NumberParse.h"

namespace platform {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

Guid Guid::NewGuid() {
    uuid_t raw;
    uuid_generate_random(raw);
    Bytes bytes;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = raw[i];
    }
    return Guid(bytes);
}

std::optional<Guid> Guid::TryParse(std::string_view text) {
    text = TrimParseWhiteSpace(text);
    // 38 is the 36-character form plus two wrappers. They must be a pair: "{" closed by ")" keeps
    // its 38 characters and fails the length check below.
    if (text.size() == 38 &&
        ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')'))) {
        text = text.substr(1, 36);
    }
    const bool hyphenated = text.size() == 36;
    if (!hyphenated && text.size() != 32) {
        return std::nullopt;
    }
    Bytes bytes{};
    std::size_t digit = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Skipped hyphens do not advance the digit counter, so both accepted lengths fill exactly
        // 32 digits.
        if (hyphenated && (i == 8 || i == 13 || i == 18 || i == 23)) {
            if (text[i] != '-') {
                return std::nullopt;
            }
            continue;
        }
        const int value = HexValue(text[i]);
        if (value < 0) {
            return std::nullopt;
        }
        // Even digits fill the high half of a byte, odd ones the low half: "3c" gives 0x30, then
        // 0x3C.
        bytes[digit / 2] =
            static_cast<std::uint8_t>(bytes[digit / 2] | (digit % 2 == 0 ? value << 4 : value));
        ++digit;
    }
    return Guid(bytes);
}

Guid Guid::Parse(std::string_view text) {
    if (auto guid = TryParse(text)) {
        return *guid;
    }
    throw FormatError("A GUID is 32 hexadecimal digits in groups of 8-4-4-4-12.");
}

std::string Guid::ToString() const {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        // Two digits per byte put these hyphens after digits 8, 12, 16 and 20.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            out += '-';
        }
        out += kHex[bytes_[i] >> 4];
        out += kHex[bytes_[i] & 0x0F];
    }
    return out;
}

}  // namespace platform
