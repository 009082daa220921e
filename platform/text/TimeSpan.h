#pragma once
// A signed time interval in 100-nanosecond ticks.

#include <compare>
#include <cstdint>
#include <string>

namespace platform {

class TimeSpan {
public:
    static constexpr std::int64_t kTicksPerMillisecond = 10'000;
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;

    static const TimeSpan Zero;
    static const TimeSpan MinValue;
    static const TimeSpan MaxValue;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    /// Throws ArgumentOutOfRangeError when the total does not fit.
    TimeSpan(int hours, int minutes, int seconds);
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    /// From a number of units, rounded half away from zero to a whole millisecond. Throws
    /// ArgumentError for NaN and OverflowError when the result does not fit.
    static TimeSpan FromDays(double days);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double milliseconds);
    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }

    constexpr std::int64_t ticks() const { return ticks_; }
    /// Components, each truncated toward zero and carrying the span's sign.
    constexpr int days() const { return static_cast<int>(ticks_ / kTicksPerDay); }
    constexpr int hours() const { return static_cast<int>((ticks_ / kTicksPerHour) % 24); }
    constexpr int minutes() const { return static_cast<int>((ticks_ / kTicksPerMinute) % 60); }
    constexpr int seconds() const { return static_cast<int>((ticks_ / kTicksPerSecond) % 60); }
    constexpr int milliseconds() const { return static_cast<int>((ticks_ / kTicksPerMillisecond) % 1000); }

    double totalDays() const { return static_cast<double>(ticks_) / kTicksPerDay; }
    double totalHours() const { return static_cast<double>(ticks_) / kTicksPerHour; }
    double totalMinutes() const { return static_cast<double>(ticks_) / kTicksPerMinute; }
    double totalSeconds() const { return static_cast<double>(ticks_) / kTicksPerSecond; }
    double totalMilliseconds() const { return static_cast<double>(ticks_) / kTicksPerMillisecond; }

    /// The absolute value; throws OverflowError for MinValue.
    TimeSpan Duration() const;
    /// Throws OverflowError for MinValue.
    TimeSpan Negate() const;

    /// Sums and differences throw OverflowError when they leave the range.
    TimeSpan operator+(TimeSpan other) const;
    TimeSpan operator-(TimeSpan other) const;
    TimeSpan operator-() const { return Negate(); }
    TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }

    constexpr auto operator<=>(const TimeSpan&) const = default;

    /// "[-][d.]hh:mm:ss[.fffffff]".
    std::string ToString() const;

private:
    std::int64_t ticks_ = 0;
};

inline constexpr TimeSpan TimeSpan::Zero{0};
inline constexpr TimeSpan TimeSpan::MinValue{INT64_MIN};
inline constexpr TimeSpan TimeSpan::MaxValue{INT64_MAX};

}  // namespace platform
