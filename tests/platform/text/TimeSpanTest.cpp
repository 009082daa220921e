/*
 * A TimeSpan is a signed count of ticks, 10,000 to the millisecond, and these tests cover building
 * it, splitting it into components, totals, arithmetic and text. Factories taking doubles round to
 * whole milliseconds, while the constructor with one argument takes raw ticks. Results outside the
 * range throw instead of wrapping.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Errors.h"
#include "platform/text/TimeSpan.h"

namespace {

using platform::TimeSpan;

TEST(TimeSpan, ComponentsTruncateTowardZeroAndKeepTheSign) {
    const TimeSpan span(1, 2, 3, 4, 5);
    EXPECT_EQ(span.days(), 1);
    EXPECT_EQ(span.hours(), 2);
    EXPECT_EQ(span.minutes(), 3);
    EXPECT_EQ(span.seconds(), 4);
    EXPECT_EQ(span.milliseconds(), 5);
    const TimeSpan minus90 = TimeSpan::FromSeconds(-90);
    EXPECT_EQ(minus90.minutes(), -1);
    // The sign is carried by each component: -90 seconds is -1 minute and -30 seconds, not -2
    // minutes and +30.
    EXPECT_EQ(minus90.seconds(), -30);
    EXPECT_EQ(minus90.Duration().minutes(), 1);
    EXPECT_EQ(TimeSpan::FromSeconds(-0.9).seconds(), 0);
    EXPECT_EQ(TimeSpan(49, 0, 0).days(), 2);
    // The three-argument form takes hours first, and 49 hours carry over into two days and one
    // hour.
    EXPECT_EQ(TimeSpan(49, 0, 0).hours(), 1);
}

TEST(TimeSpan, TotalsAreDoubles) {
    const TimeSpan span = TimeSpan::FromMinutes(90);
    EXPECT_DOUBLE_EQ(span.totalHours(), 1.5);
    EXPECT_DOUBLE_EQ(span.totalMinutes(), 90.0);
    EXPECT_DOUBLE_EQ(span.totalSeconds(), 5400.0);
    EXPECT_DOUBLE_EQ(span.totalMilliseconds(), 5'400'000.0);
    EXPECT_DOUBLE_EQ(span.totalDays(), 0.0625);
    EXPECT_DOUBLE_EQ(TimeSpan(1).totalMilliseconds(), 0.0001);
}

TEST(TimeSpan, FromDoublesRoundsToTheNearestMillisecond) {
    // Halves round away from zero: 1.0005 s is 1000.5 ms and gives 1001, its negative gives -1001,
    // and 2.5 ms gives 3.
    const std::pair<TimeSpan, std::int64_t> cases[] = {
        {TimeSpan::FromSeconds(1.0004), 1000},    {TimeSpan::FromSeconds(1.0005), 1001},
        {TimeSpan::FromSeconds(-1.0005), -1001},  {TimeSpan::FromMilliseconds(0.4), 0},
        {TimeSpan::FromMilliseconds(2.5), 3},     {TimeSpan::FromMinutes(1.5), 90'000},
        {TimeSpan::FromHours(0.001), 3600},       {TimeSpan::FromDays(1), 86'400'000},
        {TimeSpan::FromSeconds(12.3456f), 12346},
    };
    for (const auto& [span, ms] : cases) {
        // Comparing ticks instead of milliseconds also reveals a leftover fraction of a
        // millisecond.
        EXPECT_EQ(span.ticks(), ms * TimeSpan::kTicksPerMillisecond) << ms;
    }
    // NaN is a bad argument, whereas infinity is reported as overflow like a finite value that is
    // too large.
    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), platform::ArgumentError);
    EXPECT_THROW(TimeSpan::FromDays(1e20), platform::OverflowError);
    EXPECT_THROW(TimeSpan::FromSeconds(INFINITY), platform::OverflowError);
}

TEST(TimeSpan, ArithmeticOverflowThrows) {
    EXPECT_EQ(TimeSpan::FromSeconds(1) + TimeSpan::FromSeconds(2), TimeSpan::FromSeconds(3));
    EXPECT_EQ(-TimeSpan::FromSeconds(1), TimeSpan::FromSeconds(-1));
    EXPECT_LT(TimeSpan::FromSeconds(-1), TimeSpan::Zero);
    EXPECT_THROW(TimeSpan::MaxValue + TimeSpan(1), platform::OverflowError);
    EXPECT_THROW(TimeSpan::MinValue - TimeSpan(1), platform::OverflowError);
    // The lowest value lies one tick further from zero than the highest, so neither its magnitude
    // nor its negation can be represented.
    EXPECT_THROW(TimeSpan::MinValue.Duration(), platform::OverflowError);
    EXPECT_THROW(-TimeSpan::MinValue, platform::OverflowError);
    // Components beyond the range raise a different error from overflowing arithmetic.
    EXPECT_THROW(TimeSpan(2'000'000'000, 0, 0, 0), platform::ArgumentOutOfRangeError);
}

TEST(TimeSpan, Text) {
    EXPECT_EQ(TimeSpan::Zero.ToString(), "00:00:00");
    // The day part and the seven-digit fraction appear when they are not zero; 4 seconds and 5 ms
    // therefore end in "04.0050000".
    EXPECT_EQ(TimeSpan(1, 2, 3, 4, 5).ToString(), "1.02:03:04.0050000");
    EXPECT_EQ(TimeSpan::FromSeconds(-90).ToString(), "-00:01:30");
    // Printing must cope with the one value that cannot be negated.
    EXPECT_EQ(TimeSpan::MinValue.ToString(), "-10675199.02:48:05.4775808");
    EXPECT_EQ(TimeSpan::MaxValue.ToString(), "10675199.02:48:05.4775807");
}

}  // namespace
