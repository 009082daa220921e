/*
 * Checks date values against the calendar, their arithmetic, their text forms and the reading of
 * text back into dates. Tests that depend on the current time or a zone offset use a fixture with
 * a settable device clock, from which local time is derived. Patterns serve both ToString and
 * exact parsing. The kind of a parsed value tells how its zone was treated: local after the
 * general parser converted one, UTC for HTTP dates, unspecified for text read as it stands.
 * Constructors, arithmetic and Parse report failure by throwing, the Try functions by an empty
 * result.
 */
#include <gtest/gtest.h>

#include "platform/core/DeviceClock.h"
#include "platform/core/Errors.h"
#include "platform/text/DateTime.h"
#include "platform/text/DateTimeFormat.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::DayOfWeek;
using platform::TimeSpan;

constexpr std::int64_t kHour = TimeSpan::kTicksPerHour;

// Installs a settable device clock for the life of a test.
class DateTimeOnDeviceClock : public ::testing::Test {
protected:
    void SetUp() override { platform::Clock::Install(&clock_); }
    // Takes the pointer back before clock_ is destroyed with the fixture, so that later tests do
    // not reach a dead clock.
    void TearDown() override { platform::Clock::Install(nullptr); }
    // The offset is added to UTC to reach local time, so zones west of UTC take negative hours.
    void SetLocalOffsetHours(int hours) { clock_.SetTimeZoneOffsetTicks(hours * kHour); }
    platform::SettableDeviceClock clock_;
};

TEST(DateTime, ComponentsAndCalendar) {
    const DateTime t(2024, 2, 29, 13, 45, 30, 250);
    EXPECT_EQ(t.year(), 2024);
    EXPECT_EQ(t.month(), 2);
    EXPECT_EQ(t.day(), 29);
    EXPECT_EQ(t.hour(), 13);
    EXPECT_EQ(t.minute(), 45);
    EXPECT_EQ(t.second(), 30);
    EXPECT_EQ(t.millisecond(), 250);
    // Days count from 1: 31 in January plus 29 in February.
    EXPECT_EQ(t.dayOfYear(), 60);
    EXPECT_EQ(t.dayOfWeek(), DayOfWeek::Thursday);
    EXPECT_EQ(DateTime(1994, 11, 6).dayOfWeek(), DayOfWeek::Sunday);
    EXPECT_EQ(DateTime(1, 1, 1).dayOfWeek(), DayOfWeek::Monday);
    EXPECT_EQ(DateTime(1970, 1, 1).ticks(), platform::DeviceClock::kUnixEpochTicks);
    EXPECT_EQ(DateTime::MinValue.ticks(), 0);
    EXPECT_EQ(DateTime::MaxValue.year(), 9999);
    EXPECT_EQ(DateTime::MaxValue.month(), 12);
    EXPECT_EQ(DateTime::MaxValue.day(), 31);
    EXPECT_EQ(DateTime::MaxValue.millisecond(), 999);
    // 2000 is divisible by 400 and so a leap year. 2100, like 1900 below, is divisible by 100 but
    // not by 400 and has no 29 February.
    EXPECT_EQ(DateTime(2000, 12, 31).dayOfYear(), 366);
    EXPECT_EQ(DateTime(2100, 12, 31).dayOfYear(), 365);
    EXPECT_EQ(DateTime::DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2000, 2), 29);
    EXPECT_EQ(t.date(), DateTime(2024, 2, 29));
    EXPECT_EQ(t.timeOfDay(), TimeSpan(0, 13, 45, 30, 250));
}

TEST(DateTime, InvalidComponentsThrow) {
    EXPECT_THROW(DateTime(2023, 2, 29), platform::ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime(0, 1, 1), platform::ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime(10000, 1, 1), platform::ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime(2024, 13, 1), platform::ArgumentOutOfRangeError);
    // Hours end at 23; 24 is not taken as midnight of the next day.
    EXPECT_THROW(DateTime(2024, 1, 1, 24), platform::ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime(2024, 1, 1, 0, 0, 0, 1000), platform::ArgumentOutOfRangeError);
    // A single number is a tick count, valid from 0 to kMaxTicks inclusive. These two are the
    // nearest values outside.
    EXPECT_THROW(DateTime(-1), platform::ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime(DateTime::kMaxTicks + 1), platform::ArgumentOutOfRangeError);
}

TEST(DateTime, ArithmeticAndComparison) {
    const DateTime t(2024, 1, 31, 23, 0, 0);
    EXPECT_EQ(t.AddHours(2), DateTime(2024, 2, 1, 1, 0, 0));
    // The day is kept if the target month has it and otherwise falls to that month's last day: 31
    // January becomes 29 February 2024, 30 November going back, and 28 February in 2025.
    EXPECT_EQ(t.AddMonths(1), DateTime(2024, 2, 29, 23, 0, 0));
    EXPECT_EQ(t.AddMonths(-2), DateTime(2023, 11, 30, 23, 0, 0));
    EXPECT_EQ(t.AddYears(1).AddMonths(1), DateTime(2025, 2, 28, 23, 0, 0));
    // Seconds are rounded to whole milliseconds: 0.4 ms vanishes, while 0.5 ms counts as 1.
    EXPECT_EQ(t.AddSeconds(0.0004), t);
    EXPECT_EQ(t.AddSeconds(0.0005), t.AddMilliseconds(1));
    EXPECT_EQ(t.AddDays(-0.5), DateTime(2024, 1, 31, 11, 0, 0));
    EXPECT_EQ((DateTime(2024, 1, 2) - DateTime(2024, 1, 1)).totalHours(), 24.0);
    EXPECT_EQ(t - TimeSpan::FromHours(23), DateTime(2024, 1, 31));
    EXPECT_LT(DateTime(2024, 1, 1), DateTime(2024, 1, 2));
    // Equality ignores the kind.
    EXPECT_EQ(DateTime(5, DateTimeKind::Utc), DateTime(5, DateTimeKind::Local));
    EXPECT_EQ(t.AddDays(1).kind(), DateTimeKind::Unspecified);
    EXPECT_THROW(DateTime::MaxValue.AddTicks(1), platform::ArgumentOutOfRangeError);
    EXPECT_THROW(DateTime::MinValue.AddSeconds(-1), platform::ArgumentOutOfRangeError);
    // Subtracting the most negative span moves far forwards, so this leaves the range at its upper
    // end although it starts from MinValue.
    EXPECT_THROW(DateTime::MinValue - TimeSpan::MinValue, platform::ArgumentOutOfRangeError);
    EXPECT_THROW(t.AddYears(8000), platform::ArgumentOutOfRangeError);
    // Far beyond a 64-bit tick count. The range has to be checked before the conversion to an
    // integer, which is undefined in C++ for a double that does not fit.
    EXPECT_THROW(t.AddDays(1e300), platform::ArgumentOutOfRangeError);
}

TEST_F(DateTimeOnDeviceClock, NowAndConversionsFollowTheDeviceClock) {
    clock_.SetUtcNowTicks(DateTime(2026, 1, 1, 12, 0, 0).ticks());
    SetLocalOffsetHours(2);
    EXPECT_EQ(DateTime::UtcNow(), DateTime(2026, 1, 1, 12, 0, 0));
    EXPECT_EQ(DateTime::UtcNow().kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::Now(), DateTime(2026, 1, 1, 14, 0, 0));
    EXPECT_EQ(DateTime::Now().kind(), DateTimeKind::Local);
    EXPECT_EQ(DateTime::Today(), DateTime(2026, 1, 1));
    EXPECT_EQ(DateTime::Now().ToUniversalTime(), DateTime::UtcNow());
    EXPECT_EQ(DateTime::UtcNow().ToLocalTime(), DateTime::Now());
    const DateTime unspecified(2026, 1, 1, 12, 0, 0);
    // An unspecified date counts as UTC when converted to local time and as local when converted
    // to UTC. At +2 hours, 12:00 thus becomes 14:00 one way and 10:00 the other.
    EXPECT_EQ(unspecified.ToLocalTime(), DateTime(2026, 1, 1, 14, 0, 0));
    EXPECT_EQ(unspecified.ToUniversalTime(), DateTime(2026, 1, 1, 10, 0, 0));
    EXPECT_EQ(DateTime::Now().ToLocalTime(), DateTime::Now());
    // Two hours before MinValue there is no date. Conversion stops at the limit where arithmetic
    // would throw.
    EXPECT_EQ(DateTime::MinValue.ToUniversalTime(), DateTime::MinValue);  // clamped
}

TEST(DateTime, DefaultAndStandardText) {
    const DateTime t(2024, 3, 9, 14, 5, 7, 89);
    EXPECT_EQ(t.ToString(), "03/09/2024 14:05:07");
    EXPECT_EQ(t.ToString("d"), "03/09/2024");
    EXPECT_EQ(t.ToString("D"), "Saturday, 09 March 2024");
    EXPECT_EQ(t.ToString("g"), "03/09/2024 14:05");
    EXPECT_EQ(t.ToString("t"), "14:05");
    EXPECT_EQ(t.ToString("T"), "14:05:07");
    EXPECT_EQ(t.ToString("s"), "2024-03-09T14:05:07");
    // The Z here belongs to the pattern and does not mean the time was converted: t has no kind
    // and is written as it stands. The same holds for GMT in "R", whereas "o" adds its Z only for
    // a UTC value.
    EXPECT_EQ(t.ToString("u"), "2024-03-09 14:05:07Z");
    EXPECT_EQ(t.ToString("o"), "2024-03-09T14:05:07.0890000");
    EXPECT_EQ(DateTime::SpecifyKind(t, DateTimeKind::Utc).ToString("o"), "2024-03-09T14:05:07.0890000Z");
    EXPECT_EQ(t.ToString("R"), "Sat, 09 Mar 2024 14:05:07 GMT");
    EXPECT_EQ(t.ToString("M"), "March 09");
    EXPECT_EQ(t.ToString("y"), "2024 March");
    EXPECT_EQ(DateTime::MinValue.ToString(), "01/01/0001 00:00:00");
    // A lone letter is looked up as a standard format only, so an unknown one throws instead of
    // being copied out as text.
    EXPECT_THROW((void)t.ToString("Q"), platform::FormatError);
}

TEST(DateTime, CustomPatterns) {
    const DateTime t(2024, 3, 9, 14, 5, 7, 89);
    // The length of a run sets the width. Fractions are cut, not rounded: 89 ms is .089, so "ff"
    // gives 08. "y" takes the last two digits of the year, while "yyy" is a minimum width and
    // leaves 2024 whole. Quotes and backslashes copy letters that would otherwise be specifiers.
    const std::pair<const char*, const char*> cases[] = {
        {"ddd, dd MMM yyyy HH:mm:ss 'GMT'", "Sat, 09 Mar 2024 14:05:07 GMT"},
        {"dd-MM-yy_HH.mm.ss", "09-03-24_14.05.07"},
        {"d/M/y", "9/3/24"},
        {"dddd MMMM", "Saturday March"},
        {"h:mm tt", "2:05 PM"},
        {"hh t", "02 P"},
        {"%H", "14"},  // a lone letter is a standard format; "%" makes it the custom specifier
        {"fff", "089"},
        {"ff", "08"},
        {"fffffff", "0890000"},
        {"ss.FFF", "07.089"},
        {"yyyyy", "02024"},
        {"yyy", "2024"},
        {"\\d\\a\\y d", "day 9"},
        {"\"at\" HH", "at 14"},
        {"HH:mm gg", "14:05 A.D."},
    };
    for (const auto& [format, text] : cases) {
        EXPECT_EQ(t.ToString(format), text) << format;
    }
    // With no milliseconds FFF writes nothing, and the dot before it goes too.
    EXPECT_EQ(DateTime(2024, 1, 1, 0, 0, 7).ToString("ss.FFF"), "07");
    // Hour 0 is written as 12 on the 12-hour clock.
    EXPECT_EQ(DateTime(2024, 1, 1, 0, 30, 0).ToString("h tt"), "12 AM");
    EXPECT_EQ(DateTime(5, 1, 1).ToString("yy yyyy"), "05 0005");
    // A year padded wider than any number is written in full, however long the run.
    EXPECT_EQ(t.ToString(std::string(40, 'y')), std::string(36, '0') + "2024");
    // Refused are an unclosed quote, an eighth fraction digit, since one tick is the seventh, and
    // a backslash with nothing after it.
    EXPECT_THROW((void)t.ToString("'open"), platform::FormatError);
    EXPECT_THROW((void)t.ToString("ffffffff"), platform::FormatError);
    EXPECT_THROW((void)t.ToString("HH\\"), platform::FormatError);
}

TEST_F(DateTimeOnDeviceClock, ZoneSpecifiersUseTheDeviceOffset) {
    SetLocalOffsetHours(-5);
    const DateTime local(2024, 3, 9, 14, 5, 7, 0, DateTimeKind::Local);
    EXPECT_EQ(local.ToString("zzz"), "-05:00");
    EXPECT_EQ(local.ToString("zz"), "-05");
    EXPECT_EQ(local.ToString("%z"), "-5");
    EXPECT_EQ(local.ToString("%K"), "-05:00");
    // The offset goes by the kind of the value: UTC gives +00:00 whatever the device says, and an
    // unspecified date leaves K empty.
    EXPECT_EQ(DateTime::SpecifyKind(local, DateTimeKind::Utc).ToString("zzz"), "+00:00");
    EXPECT_EQ(DateTime::SpecifyKind(local, DateTimeKind::Unspecified).ToString("%K"), "");
}

TEST(DateTime, GeneralTextReadsBackToWholeSeconds) {
    const DateTime written(2025, 12, 31, 23, 59, 58, 765, DateTimeKind::Local);
    // The default text carries neither fraction nor kind, so 765 ms and Local are lost on the way.
    const auto back = DateTime::TryParse(written.ToString());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, DateTime(2025, 12, 31, 23, 59, 58));
    EXPECT_EQ(back->kind(), DateTimeKind::Unspecified);
    const auto dateOnly = DateTime::TryParse(written.ToString("d"));
    ASSERT_TRUE(dateOnly.has_value());
    EXPECT_EQ(*dateOnly, DateTime(2025, 12, 31));
}

TEST(DateTime, GeneralParseForms) {
    // Slashed dates put the month first, dashed ones the year. A missing time means midnight,
    // outer blanks are ignored, and 12 am is hour 0. Seven fraction digits are whole ticks, so
    // .1234567 adds 1234567 of them.
    const std::pair<const char*, DateTime> cases[] = {
        {"03/09/2024 14:05:07", DateTime(2024, 3, 9, 14, 5, 7)},
        {" 3/9/2024 ", DateTime(2024, 3, 9)},
        {"3/9/2024 2:05 PM", DateTime(2024, 3, 9, 14, 5, 0)},
        {"3/9/2024 12:00:01 am", DateTime(2024, 3, 9, 0, 0, 1)},
        {"03/09/2024 14:05", DateTime(2024, 3, 9, 14, 5, 0)},
        {"03/09/2024 14:05:07.5", DateTime(2024, 3, 9, 14, 5, 7, 500)},
        {"2024-03-09", DateTime(2024, 3, 9)},
        {"2024-03-09T14:05:07", DateTime(2024, 3, 9, 14, 5, 7)},
        {"2024-03-09T14:05:07.1234567", DateTime(2024, 3, 9, 14, 5, 7).AddTicks(1234567)},
    };
    for (const auto& [text, value] : cases) {
        const auto parsed = DateTime::TryParse(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(*parsed, value) << text;
        EXPECT_EQ(parsed->kind(), DateTimeKind::Unspecified) << text;
    }
}

TEST_F(DateTimeOnDeviceClock, GeneralParseConvertsZonesToLocalTime) {
    SetLocalOffsetHours(3);
    // The result is the written time minus its own offset plus the device's 3 hours:
    // 08:49:37+01:00 is 07:49:37 UTC and 10:49:37 local, and 08:49:37-02:30 is 11:19:37 UTC and
    // 14:19:37 local.
    const std::pair<const char*, DateTime> cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", DateTime(1994, 11, 6, 11, 49, 37)},
        {"6 Nov 1994 08:49:37 GMT", DateTime(1994, 11, 6, 11, 49, 37)},
        {"1994-11-06T08:49:37Z", DateTime(1994, 11, 6, 11, 49, 37)},
        {"1994-11-06 08:49:37Z", DateTime(1994, 11, 6, 11, 49, 37)},
        {"1994-11-06T08:49:37+01:00", DateTime(1994, 11, 6, 10, 49, 37)},
        {"1994-11-06T08:49:37.250-02:30", DateTime(1994, 11, 6, 14, 19, 37, 250)},
    };
    for (const auto& [text, value] : cases) {
        const auto parsed = DateTime::TryParse(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(*parsed, value) << text;
        EXPECT_EQ(parsed->kind(), DateTimeKind::Local) << text;
    }
}

TEST(DateTime, ParseRejectsMalformedAndNonexistentDates) {
    // The right shape is not enough. The date has to exist, hour 24 and second 60 are out of
    // range, hour 13 does not go with PM, and text left over after a complete date fails the whole
    // parse.
    const char* cases[] = {"",
                           "garbage",
                           "02/30/2024",
                           "13/01/2024",
                           "00/10/2024",
                           "01/01/0000",
                           "01/01/10000",
                           "01/01/2024 24:00:00",
                           "01/01/2024 23:60:00",
                           "01/01/2024 23:59:60",
                           "01/01/2024 13:00 PM",
                           "2024-02-30",
                           "Mon, 06 Nov 1994 08:49:37 GMT",  // the 6th was a Sunday
                           "01/01/2024 10:00:00 extra",
                           "12/31/9999 23:59:59 GMT extra",
                           "-1/01/2024"};
    for (const char* text : cases) {
        EXPECT_FALSE(DateTime::TryParse(text).has_value()) << text;
    }
    EXPECT_THROW(DateTime::Parse("x"), platform::FormatError);
}

TEST_F(DateTimeOnDeviceClock, ZoneAtTheEdgesOfTheRangeFailsCleanly) {
    // With a zero offset local time equals UTC, so only the zone in the text moves the value.
    SetLocalOffsetHours(0);
    // Midnight at +01:00 is 23:00 UTC on the day before year 1, and the next case ends just past
    // year 9999. Parsing fails here, where ToUniversalTime would clamp.
    EXPECT_FALSE(DateTime::TryParse("0001-01-01T00:00:00+01:00").has_value());
    EXPECT_FALSE(DateTime::TryParse("9999-12-31T23:59:59-01:00").has_value());
}

TEST(DateTime, ExactParse) {
    // GMT is quoted in the pattern, so it is text to match and not a zone: the time is not shifted
    // and the kind stays unspecified.
    const auto http =
        DateTime::TryParseExact("Sun, 06 Nov 1994 08:49:37 GMT", "ddd, dd MMM yyyy HH:mm:ss 'GMT'");
    ASSERT_TRUE(http.has_value());
    EXPECT_EQ(*http, DateTime(1994, 11, 6, 8, 49, 37));
    EXPECT_EQ(http->kind(), DateTimeKind::Unspecified);
    // Two-digit years fall between 1930 and 2029: 94 is 1994, 29 is 2029 and 30 is 1930.
    EXPECT_EQ(DateTime::TryParseExact("06-11-94_08.49.37", "dd-MM-yy_HH.mm.ss"),
              DateTime(1994, 11, 6, 8, 49, 37));
    EXPECT_EQ(DateTime::TryParseExact("06-11-29_08.49.37", "dd-MM-yy_HH.mm.ss"),
              DateTime(2029, 11, 6, 8, 49, 37));
    EXPECT_EQ(DateTime::TryParseExact("06-11-30_08.49.37", "dd-MM-yy_HH.mm.ss"),
              DateTime(1930, 11, 6, 8, 49, 37));
    // Day and month names match in any letter case.
    EXPECT_EQ(DateTime::TryParseExact("sunday, 6 NOVEMBER 1994", "dddd, d MMMM yyyy"), DateTime(1994, 11, 6));
    EXPECT_EQ(DateTime::TryParseExact("03/09/2024", "d"), DateTime(2024, 3, 9));
    EXPECT_FALSE(DateTime::TryParseExact("6 Nov 1994", "dd MMM yyyy").has_value());  // "dd" needs two digits
    // A trailing blank fails here, although the general parser skips it.
    EXPECT_FALSE(DateTime::TryParseExact("06 Nov 1994 ", "dd MMM yyyy").has_value());
    EXPECT_FALSE(DateTime::TryParseExact("06 Nox 1994", "dd MMM yyyy").has_value());
    EXPECT_FALSE(DateTime::TryParseExact("31 Apr 1994", "dd MMM yyyy").has_value());
    // A field may appear twice as long as both readings agree.
    EXPECT_TRUE(DateTime::TryParseExact("06 06 1994", "dd dd yyyy").has_value());
    EXPECT_FALSE(DateTime::TryParseExact("06 07 1994", "dd dd yyyy").has_value());  // two different days
    EXPECT_THROW(DateTime::ParseExact("x", "yyyy"), platform::FormatError);
}

TEST(DateTime, HttpDatesAreUtc) {
    const auto value = DateTime::TryParseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, DateTime(1994, 11, 6, 8, 49, 37));
    EXPECT_EQ(value->kind(), DateTimeKind::Utc);
    // Refused are the two older HTTP date forms, a missing GMT, a wrong weekday, a day November
    // lacks and a trailing carriage return. A caller has to strip the line ending first.
    const char* bad[] = {"Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994",
                         "Sun, 06 Nov 1994 08:49:37",      "Mon, 06 Nov 1994 08:49:37 GMT",
                         "Sun, 31 Nov 1994 08:49:37 GMT",  "Sun, 06 Nov 1994 08:49:37 GMT\r"};
    for (const char* text : bad) {
        EXPECT_FALSE(DateTime::TryParseHttpDate(text).has_value()) << text;
    }
}

}  // namespace
