/*
 * Holds a point in time as a tick count from the start of year 1, together with a kind, and works
 * out calendar fields on demand. `DayNumber` and `FromDayNumber` convert between dates and whole
 * days, and the remainder of the ticks is the time of day. Arithmetic returns new values and ends
 * in `AddTicks` or `AddMonths`, which throw when the result leaves years 1 to 9999, whereas clock
 * readings and time zone shifts are clamped. Text conversion is left to `DateTimeFormat`.
 */
#include "platform/text/DateTime.h"

#include <algorithm>
#include <cmath>

#include "platform/core/DeviceClock.h"
#include "platform/core/Errors.h"
#include "platform/text/DateTimeFormat.h"

namespace platform {

namespace {

// Entry m is the number of days up to the end of month m, so entry m - 1 is where month m starts
// and their difference is its length.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
constexpr int kDaysPer400Years = 146'097;
constexpr int kDaysPer100Years = 36'524;
constexpr int kDaysPer4Years = 1'461;
// An exclusive limit, one millisecond past the whole range, for amounts to add in either
// direction.
constexpr double kMaxMillis = static_cast<double>(DateTime::kMaxTicks / TimeSpan::kTicksPerMillisecond + 1);

struct Civil {
    int year;
    int month;
    int day;
    int dayOfYear;
};

// Day 0 is 1 January of year 1. Peels off cycles of 400, 100, 4 and 1 years; the last day of a
// cycle would count as a fifth part, hence the two caps. Day 146096 gives 4 centuries, capped to
// 3, then 24 four-year cycles and 4 years, capped to 3: 31 December 400.
Civil FromDayNumber(std::int64_t dayNumber) {
    auto n = static_cast<int>(dayNumber);
    const int y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    int y100 = n / kDaysPer100Years;
    if (y100 == 4) {  // the last day of a 400-year cycle
        y100 = 3;
    }
    n -= y100 * kDaysPer100Years;
    const int y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    int y1 = n / 365;
    if (y1 == 4) {  // the last day of a leap year
        y1 = 3;
    }
    n -= y1 * 365;
    const int year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
    const int* table = DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    int month = 1;
    while (n >= table[month]) {
        ++month;
    }
    return {year, month, n - table[month - 1] + 1, n + 1};
}

// The inverse of `FromDayNumber`; the fields must already be valid. The whole years before `year`
// bring 365 days each plus their leap days: 1 March 2000 is 730119 + 60 = 730179.
std::int64_t DayNumber(int year, int month, int day) {
    const int* table = DateTime::IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    const std::int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400 + table[month - 1] + day - 1;
}

DateTime AddRoundedMilliseconds(const DateTime& value, double amount, double millisecondsPerUnit) {
    // Rounds to whole milliseconds, halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    const double millis = std::trunc(amount * millisecondsPerUnit + (amount >= 0 ? 0.5 : -0.5));
    // Written as a negated range test so that a NaN fails it too. It must come before the cast,
    // which is undefined for a double that does not fit the integer.
    if (!(millis > -kMaxMillis && millis < kMaxMillis)) {
        throw ArgumentOutOfRangeError("value", "The amount to add is outside the range of dates.");
    }
    return value.AddTicks(static_cast<std::int64_t>(millis) * TimeSpan::kTicksPerMillisecond);
}

// For values that come from the clock or a time zone shift: near the ends of the range they stick
// to the limit instead of throwing.
std::int64_t Clamp(std::int64_t ticks) {
    return ticks < 0 ? 0 : ticks > DateTime::kMaxTicks ? DateTime::kMaxTicks : ticks;
}

}  // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    if (ticks < 0 || ticks > kMaxTicks) {
        throw ArgumentOutOfRangeError("ticks", "The tick count lies outside the range of dates.");
    }
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : kind_(kind) {
    if (year < 1 || year > 9999) {
        throw ArgumentOutOfRangeError("year", "The year, month and day do not name a representable date.");
    }
    if (month < 1 || month > 12) {
        throw ArgumentOutOfRangeError("month", "The year, month and day do not name a representable date.");
    }
    // Relies on the year and month checks above, since `DaysInMonth` would throw with its own
    // message. 29 February 2023 fails here, as that month has 28 days.
    if (day < 1 || day > DaysInMonth(year, month)) {
        throw ArgumentOutOfRangeError("day", "The year, month and day do not name a representable date.");
    }
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        throw ArgumentOutOfRangeError("",
                                      "The hour, minute and second do not name a representable time of day.");
    }
    if (millisecond < 0 || millisecond > 999) {
        throw ArgumentOutOfRangeError("millisecond", "Milliseconds run from 0 to 999.");
    }
    ticks_ = DayNumber(year, month, day) * TimeSpan::kTicksPerDay + hour * TimeSpan::kTicksPerHour +
             minute * TimeSpan::kTicksPerMinute + second * TimeSpan::kTicksPerSecond +
             millisecond * TimeSpan::kTicksPerMillisecond;
}

DateTime DateTime::Now() {
    return DateTime(Clamp(Clock::LocalNowTicks()), DateTimeKind::Local, 0);
}
DateTime DateTime::UtcNow() {
    return DateTime(Clamp(Clock::UtcNowTicks()), DateTimeKind::Utc, 0);
}
DateTime DateTime::Today() {
    return Now().date();
}

bool DateTime::IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) {
        throw ArgumentOutOfRangeError("month", "The month must be from 1 to 12.");
    }
    if (year < 1 || year > 9999) {
        throw ArgumentOutOfRangeError("year", "The year must be from 1 to 9999.");
    }
    const int* table = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    return table[month] - table[month - 1];
}

int DateTime::year() const {
    return FromDayNumber(ticks_ / TimeSpan::kTicksPerDay).year;
}
int DateTime::month() const {
    return FromDayNumber(ticks_ / TimeSpan::kTicksPerDay).month;
}
int DateTime::day() const {
    return FromDayNumber(ticks_ / TimeSpan::kTicksPerDay).day;
}
int DateTime::dayOfYear() const {
    return FromDayNumber(ticks_ / TimeSpan::kTicksPerDay).dayOfYear;
}
// 0001-01-01 was a Monday.
DayOfWeek DateTime::dayOfWeek() const {
    // Day 0 gives 1, which is Monday in a week numbered from Sunday as 0; day 730119, 1 January
    // 2000, gives 6, a Saturday.
    return static_cast<DayOfWeek>((ticks_ / TimeSpan::kTicksPerDay + 1) % 7);
}
DateTime DateTime::date() const {
    // Midnight of the same day, with the kind kept.
    return DateTime(ticks_ - ticks_ % TimeSpan::kTicksPerDay, kind_, 0);
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    // Compares against the room left on either side, because adding first could overflow; `ticks_`
    // within its range keeps both limits computable.
    if (ticks > kMaxTicks - ticks_ || ticks < -ticks_) {
        throw ArgumentOutOfRangeError("value", "The result lies outside the range of dates.");
    }
    return DateTime(ticks_ + ticks, kind_, 0);
}

DateTime DateTime::Subtract(TimeSpan span) const {
    // The smallest 64-bit value has no positive counterpart, so negating it below would overflow.
    if (span.ticks() == INT64_MIN) {
        throw ArgumentOutOfRangeError("value", "The result lies outside the range of dates.");
    }
    return AddTicks(-span.ticks());
}

DateTime DateTime::AddMilliseconds(double value) const {
    return AddRoundedMilliseconds(*this, value, 1.0);
}
DateTime DateTime::AddSeconds(double value) const {
    return AddRoundedMilliseconds(*this, value, 1'000.0);
}
DateTime DateTime::AddMinutes(double value) const {
    return AddRoundedMilliseconds(*this, value, 60'000.0);
}
DateTime DateTime::AddHours(double value) const {
    return AddRoundedMilliseconds(*this, value, 3'600'000.0);
}
DateTime DateTime::AddDays(double value) const {
    return AddRoundedMilliseconds(*this, value, 86'400'000.0);
}

DateTime DateTime::AddMonths(int months) const {
    if (months < -120'000 || months > 120'000) {
        throw ArgumentOutOfRangeError("months", "At most 120000 months can be added or taken away.");
    }
    const Civil c = FromDayNumber(ticks_ / TimeSpan::kTicksPerDay);
    // Months counted from January of the current year, negative for earlier years. 31 January 2023
    // less 2 months gives -2; the division rounds down to year 2022, and the remainder, brought
    // back to 10, is November.
    const int index = c.month - 1 + months;
    int year = c.year + (index >= 0 ? index / 12 : (index - 11) / 12);
    const int month = ((index % 12) + 12) % 12 + 1;
    if (year < 1 || year > 9999) {
        throw ArgumentOutOfRangeError("months", "The result lies outside the range of dates.");
    }
    // A day the target month lacks becomes its last one, so the example ends on 30 November. The
    // time of day is carried over unchanged.
    const int day = std::min(c.day, DaysInMonth(year, month));
    return DateTime(DayNumber(year, month, day) * TimeSpan::kTicksPerDay + ticks_ % TimeSpan::kTicksPerDay,
                    kind_, 0);
}

DateTime DateTime::AddYears(int years) const {
    // These limits times 12 are exactly those of `AddMonths`, which also turns 29 February into 28
    // February in a common year.
    if (years < -10'000 || years > 10'000) {
        throw ArgumentOutOfRangeError("years", "At most 10000 years can be added or taken away.");
    }
    return AddMonths(years * 12);
}

DateTime DateTime::ToUniversalTime() const {
    // A value of any kind but Utc is taken as local time; `ToLocalTime` likewise takes any kind
    // but Local as UTC.
    if (kind_ == DateTimeKind::Utc) {
        return *this;
    }
    return DateTime(Clamp(ticks_ - Clock::TimeZoneOffsetTicks()), DateTimeKind::Utc, 0);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) {
        return *this;
    }
    return DateTime(Clamp(ticks_ + Clock::TimeZoneOffsetTicks()), DateTimeKind::Local, 0);
}

std::string DateTime::ToString() const {
    return DateTimeFormat::Format(*this, "G");
}
std::string DateTime::ToString(std::string_view format) const {
    return DateTimeFormat::Format(*this, format);
}

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
    return DateTimeFormat::TryParse(text);
}

DateTime DateTime::Parse(std::string_view text) {
    // `Parse` and `ParseExact` differ from their Try forms only in throwing `FormatError` where
    // those return an empty optional.
    if (auto value = TryParse(text)) {
        return *value;
    }
    throw FormatError("The text is not a date and time.");
}

std::optional<DateTime> DateTime::TryParseExact(std::string_view text, std::string_view format) {
    return DateTimeFormat::TryParseExact(text, format);
}

DateTime DateTime::ParseExact(std::string_view text, std::string_view format) {
    if (auto value = TryParseExact(text, format)) {
        return *value;
    }
    throw FormatError("The text is not a date and time.");
}

std::optional<DateTime> DateTime::TryParseHttpDate(std::string_view text) {
    return DateTimeFormat::TryParseHttpDate(text);
}

std::string_view ToString(DayOfWeek day) {
    static constexpr std::string_view kNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
    // Indexes without a check, so `day` must be one of the seven days, with Sunday as 0. The view
    // points to static text and stays valid.
    return kNames[static_cast<int>(day)];
}

}  // namespace platform
