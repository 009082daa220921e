#include "platform/text/NumberParse.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/Errors.h"

namespace platform {

namespace {

enum class Failure { None, Format, Overflow };

template <typename T>
struct Parsed {
    T value{};
    Failure failure = Failure::Format;
};

bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

template <typename T>
Parsed<T> ParseInteger(std::string_view text) {
    text = TrimParseWhiteSpace(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return {};
    }
    std::uint64_t magnitude = 0;
    bool overflow = false;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return {};
        }
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
            overflow = true;  // keep scanning: a later bad character is a format error
        } else {
            magnitude = magnitude * 10 + digit;
        }
    }
    if (overflow) {
        return {T{}, Failure::Overflow};
    }
    if constexpr (std::numeric_limits<T>::is_signed) {
        const auto limit = static_cast<std::uint64_t>(std::numeric_limits<T>::max()) + (negative ? 1 : 0);
        if (magnitude > limit) {
            return {T{}, Failure::Overflow};
        }
        const T value = negative ? static_cast<T>(std::uint64_t{0} - magnitude) : static_cast<T>(magnitude);
        return {value, Failure::None};
    } else {
        if (magnitude > std::numeric_limits<T>::max() || (negative && magnitude != 0)) {
            return {T{}, Failure::Overflow};
        }
        return {static_cast<T>(magnitude), Failure::None};
    }
}

template <typename T>
Parsed<T> ParseFloating(std::string_view text) {
    text = TrimParseWhiteSpace(text);
    if (EqualsIgnoreAsciiCase(text, "NaN")) {
        return {std::numeric_limits<T>::quiet_NaN(), Failure::None};
    }
    std::string_view unsigned_text = text;
    bool negative = false;
    if (!unsigned_text.empty() && (unsigned_text.front() == '+' || unsigned_text.front() == '-')) {
        negative = unsigned_text.front() == '-';
        unsigned_text.remove_prefix(1);
    }
    if (EqualsIgnoreAsciiCase(unsigned_text, "Infinity")) {
        const T inf = std::numeric_limits<T>::infinity();
        return {negative ? -inf : inf, Failure::None};
    }

    // Rebuild a plain "digits.digitsE±n" text for std::from_chars, without groups or sign.
    std::string plain;
    plain.reserve(unsigned_text.size());
    std::size_t i = 0;
    int digits = 0;
    int leadingZeros = 0;  // integer digits before the first significant one
    int integerDigits = 0;
    for (; i < unsigned_text.size(); ++i) {
        const char c = unsigned_text[i];
        if (c >= '0' && c <= '9') {
            if (c == '0' && integerDigits == leadingZeros) {
                ++leadingZeros;
            }
            ++integerDigits;
            ++digits;
            plain += c;
        } else if (c == ',' && integerDigits > 0) {
            continue;
        } else {
            break;
        }
    }
    int fractionLeadingZeros = 0;
    bool significantSeen = integerDigits > leadingZeros;
    if (i < unsigned_text.size() && unsigned_text[i] == '.') {
        plain += '.';
        for (++i; i < unsigned_text.size() && unsigned_text[i] >= '0' && unsigned_text[i] <= '9'; ++i) {
            if (!significantSeen && unsigned_text[i] == '0') {
                ++fractionLeadingZeros;
            } else {
                significantSeen = true;
            }
            ++digits;
            plain += unsigned_text[i];
        }
    }
    if (digits == 0) {
        return {};
    }
    long long exponent = 0;
    if (i < unsigned_text.size() && (unsigned_text[i] == 'e' || unsigned_text[i] == 'E')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < unsigned_text.size() && (unsigned_text[j] == '+' || unsigned_text[j] == '-')) {
            negativeExponent = unsigned_text[j] == '-';
            ++j;
        }
        if (j >= unsigned_text.size() || unsigned_text[j] < '0' || unsigned_text[j] > '9') {
            return {};
        }
        for (; j < unsigned_text.size() && unsigned_text[j] >= '0' && unsigned_text[j] <= '9'; ++j) {
            // Far beyond any representable magnitude; clamped so the sum below cannot overflow.
            if (exponent < 1'000'000) {
                exponent = exponent * 10 + (unsigned_text[j] - '0');
            }
        }
        if (negativeExponent) {
            exponent = -exponent;
        }
        i = j;
    }
    if (i != unsigned_text.size()) {
        return {};
    }
    if (!significantSeen) {
        return {negative ? -T{0} : T{0}, Failure::None};
    }
    plain += 'e';
    plain += std::to_string(exponent);

    T value{};
    auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Decimal exponent of the first significant digit tells overflow from underflow.
        const long long magnitude =
            exponent + (integerDigits > leadingZeros ? integerDigits - leadingZeros : -fractionLeadingZeros);
        if (magnitude > 0) {
            return {T{}, Failure::Overflow};
        }
        value = T{0};
    } else if (result.ec != std::errc() || result.ptr != plain.data() + plain.size()) {
        return {};
    }
    return {negative ? -value : value, Failure::None};
}

Parsed<bool> ParseBoolean(std::string_view text) {
    text = TrimParseWhiteSpace(text);
    if (EqualsIgnoreAsciiCase(text, "True")) {
        return {true, Failure::None};
    }
    if (EqualsIgnoreAsciiCase(text, "False")) {
        return {false, Failure::None};
    }
    return {};
}

template <typename T>
std::optional<T> Optional(const Parsed<T>& parsed) {
    return parsed.failure == Failure::None ? std::optional<T>(parsed.value) : std::nullopt;
}

template <typename T>
T OrThrow(const Parsed<T>& parsed, const char* typeName) {
    if (parsed.failure == Failure::Overflow) {
        throw OverflowError(std::string("The number does not fit in ") + typeName + ".");
    }
    if (parsed.failure == Failure::Format) {
        throw FormatError("The text does not have the expected form.");
    }
    return parsed.value;
}

}  // namespace

std::optional<std::int32_t> TryParseInt32(std::string_view text) {
    return Optional(ParseInteger<std::int32_t>(text));
}
std::optional<std::int64_t> TryParseInt64(std::string_view text) {
    return Optional(ParseInteger<std::int64_t>(text));
}
std::optional<std::uint32_t> TryParseUInt32(std::string_view text) {
    return Optional(ParseInteger<std::uint32_t>(text));
}
std::optional<std::uint64_t> TryParseUInt64(std::string_view text) {
    return Optional(ParseInteger<std::uint64_t>(text));
}
std::optional<double> TryParseDouble(std::string_view text) {
    return Optional(ParseFloating<double>(text));
}
std::optional<float> TryParseFloat(std::string_view text) {
    return Optional(ParseFloating<float>(text));
}
std::optional<bool> TryParseBool(std::string_view text) {
    return Optional(ParseBoolean(text));
}

std::optional<std::int32_t> TryParseHexInt32(std::string_view text) {
    text = TrimParseWhiteSpace(text);
    if (text.empty() || text.size() > 8) {
        return std::nullopt;
    }
    std::uint32_t bits = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), bits, 16);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(bits);
}

std::int32_t ParseInt32(std::string_view text) {
    return OrThrow(ParseInteger<std::int32_t>(text), "an Int32");
}
std::int64_t ParseInt64(std::string_view text) {
    return OrThrow(ParseInteger<std::int64_t>(text), "an Int64");
}
std::uint64_t ParseUInt64(std::string_view text) {
    return OrThrow(ParseInteger<std::uint64_t>(text), "a UInt64");
}
double ParseDouble(std::string_view text) {
    return OrThrow(ParseFloating<double>(text), "a Double");
}
float ParseFloat(std::string_view text) {
    return OrThrow(ParseFloating<float>(text), "a Single");
}
bool ParseBool(std::string_view text) {
    auto parsed = ParseBoolean(text);
    if (parsed.failure != Failure::None) {
        throw FormatError("The text is not a boolean (True or False).");
    }
    return parsed.value;
}

}  // namespace platform
