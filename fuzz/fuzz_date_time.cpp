// Date-time and time-span text: the parsers (general, exact with a format from the input, HTTP
// dates) take arbitrary text, and dates and spans built from the input's bytes are written
// under standard and custom formats. Nothing may crash; an exact format that writes every field
// reads its own text back as the same ticks.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/core/Errors.h"
#include "platform/text/DateTime.h"
#include "platform/text/TimeSpan.h"

using kelmo::fuzz::Require;
using platform::DateTime;
using platform::TimeSpan;

namespace {

constexpr std::string_view kFullFormat = "yyyy-MM-dd HH:mm:ss.fffffff";

void Write(const DateTime& value, std::string_view format) {
    try {
        (void)value.ToString(format);
    } catch (const platform::FormatError&) {
    } catch (const platform::ArgumentOutOfRangeError&) {
        // A conversion to UTC or local time that leaves the calendar.
    }
    (void)value.ToString();
    const std::string full = value.ToString(kFullFormat);
    const auto back = DateTime::TryParseExact(full, kFullFormat);
    Require(back.has_value() && back->ticks() == value.ticks(), "a full exact format reads back", full);
}

void Span(std::int64_t ticks, double amount) {
    const TimeSpan span = TimeSpan::FromTicks(ticks);
    (void)span.ToString();
    (void)span.totalSeconds();
    try {
        (void)(span + TimeSpan::FromTicks(ticks / 3)).ToString();
        (void)(-span).ToString();
    } catch (const platform::OverflowError&) {
    }
    try {
        (void)TimeSpan::FromSeconds(amount).ToString();
        (void)TimeSpan::FromDays(amount).ToString();
        (void)TimeSpan::FromMilliseconds(amount).ToString();
    } catch (const platform::OverflowError&) {
    } catch (const platform::ArgumentError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kelmo::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kelmo::fuzz::Input input(data, size);
    const std::uint64_t word = input.Word();
    const std::string_view format = input.Piece('\n');
    const std::string_view text = input.Rest();

    if (auto parsed = DateTime::TryParse(text))
        Write(*parsed, format);
    if (auto parsed = DateTime::TryParseExact(text, format))
        Write(*parsed, format);
    if (auto parsed = DateTime::TryParseHttpDate(text))
        Write(*parsed, "r");
    try {
        (void)DateTime::Parse(text);
    } catch (const platform::FormatError&) {
    }

    const auto kind = static_cast<platform::DateTimeKind>(word % 3);
    const std::int64_t ticks =
        static_cast<std::int64_t>(word % static_cast<std::uint64_t>(DateTime::kMaxTicks + 1));
    Write(DateTime(ticks, kind), format);
    Span(static_cast<std::int64_t>(word),
         std::ldexp(static_cast<double>(word & 0xFFFFFF), static_cast<int>(word >> 58) - 8));
    return 0;
}
