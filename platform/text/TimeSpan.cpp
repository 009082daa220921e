/*
 * Builds, combines and prints time spans held as one signed 64-bit tick count. The From functions
 * for fractional units go through Interval, which works in milliseconds, while the component
 * constructors sum integers. Arithmetic throws where the tick count would leave its range, so a
 * result never wraps around.
 */
#include "platform/text/TimeSpan.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Errors.h"

namespace platform {

namespace {

// The integer division drops the remainder, giving 922337203685477. That is below 2^53, so the
// double holds it exactly, and multiplying it back into ticks still fits 64 bits.
constexpr double kMaxMilliseconds = static_cast<double>(INT64_MAX / TimeSpan::kTicksPerMillisecond);

TimeSpan Interval(double value, double millisecondsPerUnit) {
    if (std::isnan(value)) {
        throw ArgumentError("A time span cannot be made from NaN.");
    }
    // Adding half a unit away from zero and then cutting the fraction does the rounding: 2.5
    // becomes 3.0 and gives 3, -2.5 becomes -3.0 and gives -3.
    const double milliseconds = std::trunc(value * millisecondsPerUnit + (value >= 0 ? 0.5 : -0.5));
    // Must come before the cast, since converting a double outside the 64-bit range to an integer
    // is undefined. Infinities fail this test too.
    if (!(milliseconds <= kMaxMilliseconds && milliseconds >= -kMaxMilliseconds)) {
        throw OverflowError("The time span is too long to represent.");
    }
    return TimeSpan(static_cast<std::int64_t>(milliseconds) * TimeSpan::kTicksPerMillisecond);
}

}  // namespace

TimeSpan::TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds, 0) {}

// Components need not lie in their usual ranges or share a sign; they are simply summed. 90
// minutes give 1 hour 30 minutes, and 1 hour with -30 minutes gives 30 minutes.
TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
    // int arguments keep the millisecond total far inside 64 bits; only the ticks can overflow.
    const std::int64_t totalMilliseconds =
        ((static_cast<std::int64_t>(days) * 86'400 + static_cast<std::int64_t>(hours) * 3'600 +
          static_cast<std::int64_t>(minutes) * 60 + seconds) *
         1000) +
        milliseconds;
    if (__builtin_mul_overflow(totalMilliseconds, kTicksPerMillisecond, &ticks_)) {
        throw ArgumentOutOfRangeError("", "The time span is too long to represent.");
    }
}

TimeSpan TimeSpan::FromDays(double days) {
    return Interval(days, 86'400'000.0);
}
TimeSpan TimeSpan::FromHours(double hours) {
    return Interval(hours, 3'600'000.0);
}
TimeSpan TimeSpan::FromMinutes(double minutes) {
    return Interval(minutes, 60'000.0);
}
TimeSpan TimeSpan::FromSeconds(double seconds) {
    return Interval(seconds, 1'000.0);
}
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    return Interval(milliseconds, 1.0);
}

TimeSpan TimeSpan::Duration() const {
    // Two's complement reaches one tick further below zero than above it, so negating INT64_MIN
    // would overflow.
    if (ticks_ == INT64_MIN) {
        throw OverflowError("The shortest time span has no positive counterpart.");
    }
    return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
}

TimeSpan TimeSpan::Negate() const {
    if (ticks_ == INT64_MIN) {
        throw OverflowError("The smallest value has no negative counterpart.");
    }
    return TimeSpan(-ticks_);
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
    std::int64_t result = 0;
    if (__builtin_add_overflow(ticks_, other.ticks_, &result)) {
        throw OverflowError("The time span is too long to represent.");
    }
    return TimeSpan(result);
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
    std::int64_t result = 0;
    // Subtracts directly instead of adding the negated operand, because Negate refuses MinValue
    // even where the difference fits: -1 tick minus MinValue is exactly MaxValue.
    if (__builtin_sub_overflow(ticks_, other.ticks_, &result)) {
        throw OverflowError("The time span is too long to represent.");
    }
    return TimeSpan(result);
}

// Splits the magnitude from days down to ticks, each step dividing what the one before left over.
// MinValue, for example, prints as -10675199.02:48:05.4775808.
std::string TimeSpan::ToString() const {
    const bool negative = ticks_ < 0;
    // Work on the unsigned magnitude so MinValue does not overflow.
    const std::uint64_t magnitude =
        negative ? std::uint64_t{0} - static_cast<std::uint64_t>(ticks_) : static_cast<std::uint64_t>(ticks_);
    const auto day = static_cast<std::uint64_t>(kTicksPerDay);
    const std::uint64_t days = magnitude / day;
    std::uint64_t rest = magnitude % day;
    const auto hours = rest / kTicksPerHour;
    rest %= kTicksPerHour;
    const auto minutes = rest / kTicksPerMinute;
    rest %= kTicksPerMinute;
    const auto seconds = rest / kTicksPerSecond;
    const auto fraction = rest % kTicksPerSecond;

    char buffer[64];
    int n = 0;
    if (days > 0) {
        n = std::snprintf(buffer, sizeof buffer, "%s%llu.%02llu:%02llu:%02llu", negative ? "-" : "",
                          static_cast<unsigned long long>(days), static_cast<unsigned long long>(hours),
                          static_cast<unsigned long long>(minutes), static_cast<unsigned long long>(seconds));
    } else {
        n = std::snprintf(buffer, sizeof buffer, "%s%02llu:%02llu:%02llu", negative ? "-" : "",
                          static_cast<unsigned long long>(hours), static_cast<unsigned long long>(minutes),
                          static_cast<unsigned long long>(seconds));
    }
    // The longest text is far shorter than the buffer, so n is the number of characters really
    // written.
    std::string text(buffer, static_cast<std::size_t>(n));
    if (fraction != 0) {
        // The zeros in front carry the place value: 50 milliseconds are 500000 ticks and print as
        // .0500000.
        std::snprintf(buffer, sizeof buffer, ".%07llu", static_cast<unsigned long long>(fraction));
        text += buffer;
    }
    return text;
}

}  // namespace platform
