#include "platform/text/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "platform/core/Errors.h"
#include "platform/text/CustomNumberFormat.h"
#include "platform/text/DecimalDigits.h"

namespace platform {

namespace {

using detail::DecimalDigits;

constexpr int kDoubleDigits = 15;
constexpr int kFloatDigits = 7;

// What a standard format needs from the value being formatted.
struct Source {
    enum class Kind { Double, Float, Integer };
    Kind kind = Kind::Integer;
    double d = 0;
    float f = 0;
    detail::IntegerValue integer{false, 0, 0, 32};

    DecimalDigits Default() const {
        switch (kind) {
            case Kind::Double:
                return DecimalDigits::FromDouble(d, kDoubleDigits);
            case Kind::Float:
                return DecimalDigits::FromFloat(f, kFloatDigits);
            case Kind::Integer:
                break;
        }
        return DecimalDigits::FromInteger(integer.negative, integer.magnitude);
    }
    // Digits for a general precision beyond the default form (17 for doubles, 9 for floats).
    DecimalDigits ForPrecision(int precision) const {
        if (kind == Kind::Double && precision > kDoubleDigits) {
            return DecimalDigits::FromDouble(d, 17);
        }
        if (kind == Kind::Float && precision > kFloatDigits) {
            return DecimalDigits::FromFloat(f, 9);
        }
        return Default();
    }
    DecimalDigits Shortest() const {
        switch (kind) {
            case Kind::Double:
                return DecimalDigits::Shortest(d);
            case Kind::Float:
                return DecimalDigits::Shortest(f);
            case Kind::Integer:
                break;
        }
        return Default();
    }
    int DefaultPrecision() const { return kind == Kind::Double ? kDoubleDigits : kFloatDigits; }
};

struct StandardFormat {
    char letter;
    std::optional<int> precision;
};

// A letter followed by at most two digits; anything else is a custom format.
std::optional<StandardFormat> ParseStandard(std::string_view format) {
    if (format.empty()) {
        return StandardFormat{'G', std::nullopt};
    }
    const char c = format[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) || format.size() > 3) {
        return std::nullopt;
    }
    int precision = 0;
    for (std::size_t i = 1; i < format.size(); ++i) {
        if (format[i] < '0' || format[i] > '9') {
            return std::nullopt;
        }
        precision = precision * 10 + (format[i] - '0');
    }
    return StandardFormat{c, format.size() > 1 ? std::optional<int>(precision) : std::nullopt};
}

[[noreturn]] void ThrowInvalidFormat() {
    throw FormatError("The number format is not one this engine knows.");
}

void AppendExponent(std::string& out, char letter, int exponent, int minDigits, bool alwaysSign) {
    out += letter;
    if (exponent < 0) {
        out += '-';
    } else if (alwaysSign) {
        out += '+';
    }
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (static_cast<int>(digits.size()) < minDigits) {
        out.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
    }
    out += digits;
}

// The integer part of `d` (at least "0"), with "," every three digits when `grouped`.
void AppendIntegerPart(std::string& out, const DecimalDigits& d, bool grouped) {
    if (d.scale <= 0) {
        out += '0';
        return;
    }
    for (int i = 0; i < d.scale; ++i) {
        out += d.DigitAt(i);
        const int fromRight = d.scale - 1 - i;
        if (grouped && fromRight > 0 && fromRight % 3 == 0) {
            out += ',';
        }
    }
}

void AppendFixed(std::string& out, const DecimalDigits& d, int decimals, bool grouped) {
    AppendIntegerPart(out, d, grouped);
    if (decimals > 0) {
        out += '.';
        for (int i = 0; i < decimals; ++i) {
            out += d.DigitAt(d.scale + i);
        }
    }
}

// General format of already rounded digits: fixed notation while the decimal exponent lies in
// (-5, threshold), scientific with at least two exponent digits otherwise.
std::string General(const DecimalDigits& d, int threshold, char exponentLetter) {
    if (d.IsZero()) {
        return "0";
    }
    std::string out;
    if (d.negative) {
        out += '-';
    }
    const int exponent = d.scale - 1;
    const int count = static_cast<int>(d.digits.size());
    if (exponent > -5 && exponent < threshold) {
        AppendIntegerPart(out, d, false);
        if (count > d.scale) {
            out += '.';
            for (int i = d.scale; i < count; ++i) {
                out += d.DigitAt(i);
            }
        }
    } else {
        out += d.digits[0];
        if (count > 1) {
            out += '.';
            out.append(d.digits, 1);
        }
        AppendExponent(out, exponentLetter, exponent, 2, true);
    }
    return out;
}

std::string FormatStandard(const Source& source, StandardFormat format) {
    const char upper = static_cast<char>(format.letter & ~0x20);
    const bool lower = format.letter != upper;
    const bool isInteger = source.kind == Source::Kind::Integer;
    switch (upper) {
        case 'G': {
            const int precision = format.precision.value_or(0);
            if (precision == 0) {
                if (isInteger) {
                    return detail::IntegerToText(source.integer);
                }
                DecimalDigits d = source.Default();
                return General(d, source.DefaultPrecision(), lower ? 'e' : 'E');
            }
            DecimalDigits d = source.ForPrecision(precision);
            d.RoundToDigits(precision);
            return General(d, precision, lower ? 'e' : 'E');
        }
        case 'R': {
            if (isInteger) {
                return detail::IntegerToText(source.integer);
            }
            DecimalDigits d = source.Shortest();
            const int threshold = std::max(static_cast<int>(d.digits.size()), source.DefaultPrecision());
            return General(d, threshold, 'E');
        }
        case 'F':
        case 'N':
        case 'P':
        case 'C': {
            const int decimals = format.precision.value_or(2);
            DecimalDigits d = source.Default();
            if (upper == 'P' && !d.IsZero()) {
                d.scale += 2;
            }
            d.RoundToDecimals(decimals);
            const bool negative = d.negative && !d.IsZero();
            std::string out;
            if (negative) {
                out += upper == 'C' ? "(" : "-";
            }
            if (upper == 'C') {
                out += "\xC2\xA4";
            }
            AppendFixed(out, d, decimals, upper != 'F');
            if (upper == 'P') {
                out += " %";
            }
            if (negative && upper == 'C') {
                out += ')';
            }
            return out;
        }
        case 'E': {
            const int decimals = format.precision.value_or(6);
            DecimalDigits d = source.Default();
            d.RoundToDigits(decimals + 1);
            std::string out;
            if (d.negative && !d.IsZero()) {
                out += '-';
            }
            out += d.DigitAt(0);
            if (decimals > 0) {
                out += '.';
                for (int i = 1; i <= decimals; ++i) {
                    out += d.DigitAt(i);
                }
            }
            AppendExponent(out, lower ? 'e' : 'E', d.IsZero() ? 0 : d.scale - 1, 3, true);
            return out;
        }
        case 'D': {
            if (!isInteger) {
                ThrowInvalidFormat();
            }
            std::string digits = std::to_string(source.integer.magnitude);
            const auto width = static_cast<std::size_t>(format.precision.value_or(0));
            if (digits.size() < width) {
                digits.insert(0, width - digits.size(), '0');
            }
            return source.integer.negative ? "-" + digits : digits;
        }
        case 'X': {
            if (!isInteger) {
                ThrowInvalidFormat();
            }
            char buffer[24];
            auto end = std::to_chars(buffer, buffer + sizeof buffer, source.integer.bits, 16).ptr;
            std::string digits(buffer, end);
            if (!lower) {
                std::transform(digits.begin(), digits.end(), digits.begin(),
                               [](char c) { return c >= 'a' && c <= 'f' ? static_cast<char>(c - 32) : c; });
            }
            const auto width = static_cast<std::size_t>(format.precision.value_or(0));
            if (digits.size() < width) {
                digits.insert(0, width - digits.size(), '0');
            }
            return digits;
        }
        default:
            ThrowInvalidFormat();
    }
}

std::optional<std::string> NonFinite(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    return std::nullopt;
}

std::string Format(const Source& source, std::string_view format);

template <typename F>
std::string FormatFloating(F value, std::string_view format) {
    if (auto text = NonFinite(value)) {
        return *text;
    }
    Source source;
    if constexpr (std::is_same_v<F, float>) {
        source.kind = Source::Kind::Float;
        source.f = value;
    } else {
        source.kind = Source::Kind::Double;
        source.d = value;
    }
    return Format(source, format);
}

std::string Format(const Source& source, std::string_view format) {
    if (auto standard = ParseStandard(format)) {
        return FormatStandard(source, *standard);
    }
    return detail::FormatCustom(source.Default(), format);
}

}  // namespace

std::string ToText(bool value) {
    return value ? "True" : "False";
}

std::string ToText(double value) {
    return FormatNumber(value, {});
}

std::string ToText(float value) {
    return FormatNumber(value, {});
}

std::string FormatNumber(double value, std::string_view format) {
    return FormatFloating(value, format);
}
std::string FormatNumber(float value, std::string_view format) {
    return FormatFloating(value, format);
}

namespace detail {

std::string IntegerToText(IntegerValue value) {
    char buffer[24];
    char* p = buffer;
    if (value.negative) {
        *p++ = '-';
    }
    auto end = std::to_chars(p, buffer + sizeof buffer, value.magnitude).ptr;
    return std::string(buffer, end);
}

std::string FormatInteger(IntegerValue value, std::string_view format) {
    Source source;
    source.integer = value;
    return Format(source, format);
}

}  // namespace detail

}  // namespace platform
