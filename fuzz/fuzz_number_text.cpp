// Number and boolean text: every parser takes arbitrary text, and every value it gives is
// written under the default text, "R" and a format taken from the input. Nothing may crash;
// "R" text must read back as the same value (a negative zero as zero), integers' default text
// must read back exactly, and the default text of a double or float must read back as a value
// of the type (but for the largest values, whose rounded text lies beyond the range).

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/core/Errors.h"
#include "platform/text/NumberParse.h"
#include "platform/text/NumberText.h"

using kelmo::fuzz::Require;

namespace {

template <typename T>
void FormatWith(T value, std::string_view format) {
    try {
        (void)platform::FormatNumber(value, format);
    } catch (const platform::FormatError&) {
        // An invalid format is refused, which is all that is asked of it.
    }
}

// Equal values; a negative zero prints as "0", so it reads back as zero of either sign.
bool SameDouble(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

void CheckDouble(double value, std::string_view format) {
    const std::string shortest = platform::FormatNumber(value, "R");
    const auto back = platform::TryParseDouble(shortest);
    Require(back.has_value() && SameDouble(*back, value), "double R text reads back", shortest);
    // The default text keeps 15 digits, so the largest values round to a text beyond the
    // range, which the parser refuses.
    const std::string text = platform::ToText(value);
    Require(platform::TryParseDouble(text).has_value() || std::fabs(value) > 1e308,
            "double default text reads back", text);
    FormatWith(value, format);
}

void CheckFloat(float value, std::string_view format) {
    const std::string shortest = platform::FormatNumber(value, "R");
    const auto back = platform::TryParseFloat(shortest);
    Require(back.has_value() && (std::isnan(value) ? std::isnan(*back) : *back == value),
            "float R text reads back", shortest);
    const std::string text = platform::ToText(value);
    Require(platform::TryParseFloat(text).has_value() || std::fabs(value) > 3.4e38f,
            "float default text reads back", text);
    FormatWith(value, format);
}

template <typename T, typename Parse>
void CheckInteger(T value, Parse parse, std::string_view format) {
    const std::string text = platform::ToText(value);
    const auto back = parse(text);
    Require(back.has_value() && *back == value, "integer text reads back", text);
    FormatWith(value, format);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kelmo::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kelmo::fuzz::Input input(data, size);
    const std::string_view format = input.Piece('\n');
    const std::string_view text = input.Rest();

    if (auto v = platform::TryParseDouble(text))
        CheckDouble(*v, format);
    if (auto v = platform::TryParseFloat(text))
        CheckFloat(*v, format);
    if (auto v = platform::TryParseInt32(text))
        CheckInteger(*v, platform::TryParseInt32, format);
    if (auto v = platform::TryParseInt64(text))
        CheckInteger(*v, platform::TryParseInt64, format);
    if (auto v = platform::TryParseUInt32(text))
        CheckInteger(*v, platform::TryParseUInt32, format);
    if (auto v = platform::TryParseUInt64(text))
        CheckInteger(*v, platform::TryParseUInt64, format);
    if (auto v = platform::TryParseHexInt32(text))
        FormatWith(*v, format);
    if (auto v = platform::TryParseBool(text)) {
        Require(platform::TryParseBool(platform::ToText(*v)) == v, "boolean text reads back");
    }
    // The throwing forms agree with the trying ones.
    try {
        const double parsed = platform::ParseDouble(text);
        Require(SameDouble(parsed, *platform::TryParseDouble(text)), "ParseDouble agrees with TryParseDouble",
                text);
    } catch (const platform::FormatError&) {
    } catch (const platform::OverflowError&) {
    }
    // Values straight from the bytes, with every bit pattern (NaNs, subnormals, extremes).
    if (size >= 8) {
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < 8; ++i)
            bits = (bits << 8) | data[size - 1 - i];
        CheckDouble(std::bit_cast<double>(bits), format);
        CheckFloat(std::bit_cast<float>(static_cast<std::uint32_t>(bits)), format);
        CheckInteger(static_cast<std::int64_t>(bits), platform::TryParseInt64, format);
        CheckInteger(static_cast<std::int32_t>(bits), platform::TryParseInt32, format);
        CheckInteger(bits, platform::TryParseUInt64, format);
    }
    return 0;
}
