#include "platform/text/DecimalDigits.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/core/Assert.h"

namespace platform::detail {

namespace {

void TrimTrailingZeros(DecimalDigits& d) {
    while (!d.digits.empty() && d.digits.back() == '0') {
        d.digits.pop_back();
    }
    if (d.digits.empty()) {
        d.scale = 0;
    }
}

// Reads the "d.ddde±xx" text of std::to_chars in scientific form.
DecimalDigits FromScientific(const char* first, const char* last, bool negative) {
    DecimalDigits d;
    d.negative = negative;
    const char* p = first;
    for (; p != last && *p != 'e'; ++p) {
        if (*p != '.') {
            d.digits.push_back(*p);
        }
    }
    int exponent = 0;
    if (p != last) {
        ++p;
        if (p != last && *p == '+') {
            ++p;
        }
        std::from_chars(p, last, exponent);
    }
    d.scale = exponent + 1;
    TrimTrailingZeros(d);
    return d;
}

template <typename F>
DecimalDigits Convert(F value, int precision) {
    KELMO_ASSERT(std::isfinite(value));
    if (value == 0) {
        return {};
    }
    char buffer[64];
    auto result = precision > 0 ? std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                                std::chars_format::scientific, precision - 1)
                                : std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                                std::chars_format::scientific);
    KELMO_ASSERT(result.ec == std::errc());
    return FromScientific(buffer, result.ptr, std::signbit(value));
}

}  // namespace

DecimalDigits DecimalDigits::FromDouble(double value, int precision) {
    return Convert(value, precision);
}
DecimalDigits DecimalDigits::FromFloat(float value, int precision) {
    return Convert(value, precision);
}
DecimalDigits DecimalDigits::Shortest(double value) {
    return Convert(value, 0);
}
DecimalDigits DecimalDigits::Shortest(float value) {
    return Convert(value, 0);
}

DecimalDigits DecimalDigits::FromInteger(bool negative, std::uint64_t magnitude) {
    DecimalDigits d;
    d.negative = negative;
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    d.digits.assign(buffer, result.ptr);
    d.scale = static_cast<int>(d.digits.size());
    if (magnitude == 0) {
        d.digits.clear();
        d.scale = 0;
    }
    TrimTrailingZeros(d);
    return d;
}

void DecimalDigits::RoundToDigits(int count) {
    if (count >= static_cast<int>(digits.size())) {
        return;
    }
    if (count < 0) {
        digits.clear();
        scale = 0;
        return;
    }
    const bool up = digits[static_cast<std::size_t>(count)] >= '5';
    digits.resize(static_cast<std::size_t>(count));
    if (up) {
        int i = count - 1;
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') {
            digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++digits[static_cast<std::size_t>(i)];
        } else {
            digits.insert(digits.begin(), '1');
            ++scale;
        }
    }
    TrimTrailingZeros(*this);
}

}  // namespace platform::detail
