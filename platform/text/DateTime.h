#pragma once
// A date and time of day in 100-nanosecond ticks since 0001-01-01 00:00:00 (proleptic
// Gregorian calendar), from MinValue (0001-01-01) to MaxValue (9999-12-31 23:59:59.9999999),
// with a kind that says whether it is local time, UTC or unspecified. Comparisons and
// equality look at the ticks only, whatever the kinds.
//
// Local time is UTC plus the device clock's current time-zone offset (platform::Clock); there
// is no history of offsets, so a conversion applies today's offset to every date.
//
// Text is culture-invariant: the default text is "MM/dd/yyyy HH:mm:ss" and names are English.
// See DateTimeFormat.h for the format and parse rules.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/TimeSpan.h"

namespace platform {

enum class DateTimeKind { Unspecified, Utc, Local };
enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
public:
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

    static const DateTime MinValue;
    static const DateTime MaxValue;

    constexpr DateTime() = default;
    /// Throws ArgumentOutOfRangeError ("ticks") outside [0, kMaxTicks].
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    /// Throws ArgumentOutOfRangeError naming the offending component.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    /// The device's local time (kind Local) and UTC (kind Utc), from platform::Clock.
    static DateTime Now();
    static DateTime UtcNow();
    /// Midnight of the local date.
    static DateTime Today();

    static bool IsLeapYear(int year);
    /// Throws ArgumentOutOfRangeError for a month outside 1..12 or a year outside 1..9999.
    static int DaysInMonth(int year, int month);
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.ticks_, kind, 0); }

    constexpr std::int64_t ticks() const { return ticks_; }
    constexpr DateTimeKind kind() const { return kind_; }
    int year() const;
    int month() const;
    int day() const;
    int dayOfYear() const;
    DayOfWeek dayOfWeek() const;
    int hour() const { return static_cast<int>((ticks_ / TimeSpan::kTicksPerHour) % 24); }
    int minute() const { return static_cast<int>((ticks_ / TimeSpan::kTicksPerMinute) % 60); }
    int second() const { return static_cast<int>((ticks_ / TimeSpan::kTicksPerSecond) % 60); }
    int millisecond() const { return static_cast<int>((ticks_ / TimeSpan::kTicksPerMillisecond) % 1000); }
    /// Midnight of the same day, same kind.
    DateTime date() const;
    TimeSpan timeOfDay() const { return TimeSpan(ticks_ % TimeSpan::kTicksPerDay); }

    /// Arithmetic keeps the kind and throws ArgumentOutOfRangeError when the result leaves
    /// [MinValue, MaxValue]. The double forms round to the nearest millisecond first.
    DateTime Add(TimeSpan span) const { return AddTicks(span.ticks()); }
    DateTime AddTicks(std::int64_t ticks) const;
    DateTime AddMilliseconds(double value) const;
    DateTime AddSeconds(double value) const;
    DateTime AddMinutes(double value) const;
    DateTime AddHours(double value) const;
    DateTime AddDays(double value) const;
    /// Keeps the day, clamped to the target month's length.
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;
    TimeSpan Subtract(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }
    DateTime Subtract(TimeSpan span) const;

    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Subtract(span); }
    TimeSpan operator-(DateTime other) const { return Subtract(other); }
    DateTime& operator+=(TimeSpan span) { return *this = Add(span); }
    DateTime& operator-=(TimeSpan span) { return *this = Subtract(span); }
    constexpr bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
    constexpr std::strong_ordering operator<=>(const DateTime& other) const {
        return ticks_ <=> other.ticks_;
    }

    /// Utc stays; Local and Unspecified are taken as local time. Clamped to the range.
    DateTime ToUniversalTime() const;
    /// Local stays; Utc and Unspecified are taken as UTC. Clamped to the range.
    DateTime ToLocalTime() const;

    /// "MM/dd/yyyy HH:mm:ss".
    std::string ToString() const;
    /// A standard (one letter) or custom format; throws FormatError for an invalid one.
    std::string ToString(std::string_view format) const;

    /// The general parse: the invariant date forms with optional time of day, ISO 8601 and
    /// HTTP dates; a time-zone designator converts the result to local time (kind Local).
    static std::optional<DateTime> TryParse(std::string_view text);
    /// Throws FormatError when the text does not parse.
    static DateTime Parse(std::string_view text);
    /// The text must match the custom `format` exactly (kind Unspecified unless the format
    /// holds a time-zone specifier, which converts to local time).
    static std::optional<DateTime> TryParseExact(std::string_view text, std::string_view format);
    static DateTime ParseExact(std::string_view text, std::string_view format);
    /// "Sun, 06 Nov 1994 08:49:37 GMT" as UTC (kind Utc).
    static std::optional<DateTime> TryParseHttpDate(std::string_view text);

private:
    constexpr DateTime(std::int64_t ticks, DateTimeKind kind, int /*unchecked*/)
        : ticks_(ticks), kind_(kind) {}
    friend class DateTimeFormat;

    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

inline constexpr DateTime DateTime::MinValue{0, DateTimeKind::Unspecified, 0};
inline constexpr DateTime DateTime::MaxValue{DateTime::kMaxTicks, DateTimeKind::Unspecified, 0};

/// "Sunday" … "Saturday".
std::string_view ToString(DayOfWeek day);

}  // namespace platform
