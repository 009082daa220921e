/*
 * Turns a DateTime into text and back by walking a pattern of specifier letters and literal text.
 * Formatting expands a one-letter standard format to a custom pattern, then appends each piece to
 * the output; parsing walks the same pattern language with a Cursor over the text, collects what
 * it reads in Fields, and only afterwards has Build check the values together and assemble the
 * date. General parsing tries a table of patterns in order and takes the first that both matches
 * and builds. A bad pattern makes formatting throw FormatError, while the parsing functions report
 * it as an empty optional.
 */
#include "platform/text/DateTimeFormat.h"

#include <array>
#include <cstdio>

#include "platform/core/DeviceClock.h"
#include "platform/core/Errors.h"
#include "platform/text/NumberParse.h"
#include "platform/text/detail/PatternPiece.h"

namespace platform {

namespace {

using detail::PatternPiece;
using detail::ReadPatternPiece;

// Indexed by DayOfWeek, so Sunday must stay first. The parser relies on the same order: the index
// of the matched name is compared with the date's day of week in Build.
constexpr std::array<std::string_view, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 7> kDayAbbreviations = {"Sun", "Mon", "Tue", "Wed",
                                                               "Thu", "Fri", "Sat"};
// Index 0 is January while month numbers start at 1, so formatting subtracts one from the month
// and parsing adds one to the matched index.
constexpr std::array<std::string_view, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                          "May",       "June",     "July",     "August",
                                                          "September", "October",  "November", "December"};
constexpr std::array<std::string_view, 12> kMonthAbbreviations = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

[[noreturn]] void ThrowFormat(const char* message = "The text does not have the expected form.") {
    throw FormatError(message);
}

// The custom pattern of a standard one-letter format; empty for an unknown letter.
std::string_view StandardPattern(char c) {
    // "U" shares the pattern of "F"; its conversion to UTC happens in Format, before the pattern
    // is applied. "GMT" is quoted because its M would otherwise be read as a month specifier. The
    // quoted "GMT" and "Z" are plain text and do not shift the time.
    switch (c) {
        case 'd':
            return "MM/dd/yyyy";
        case 'D':
            return "dddd, dd MMMM yyyy";
        case 'f':
            return "dddd, dd MMMM yyyy HH:mm";
        case 'F':
        case 'U':
            return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'g':
            return "MM/dd/yyyy HH:mm";
        case 'G':
            return "MM/dd/yyyy HH:mm:ss";
        case 'm':
        case 'M':
            return "MMMM dd";
        case 'o':
        case 'O':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
        case 'r':
        case 'R':
            return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
        case 's':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 't':
            return "HH:mm";
        case 'T':
            return "HH:mm:ss";
        case 'u':
            return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'y':
        case 'Y':
            return "yyyy MMMM";
        default:
            return {};
    }
}

// Formatting needs a failure for an unknown letter, so the empty pattern becomes a FormatError
// here. TryParseExact calls StandardPattern directly and returns an empty optional instead.
std::string_view ExpandStandard(char c) {
    const auto pattern = StandardPattern(c);
    if (pattern.empty()) {
        ThrowFormat();
    }
    return pattern;
}

// Letters that act as specifiers, for formatting and parsing alike; other plain characters stand
// for themselves. A letter added here needs a case in both switches: without one, FormatCustom
// writes nothing for it and ParseInto rejects the text.
bool IsRepeatable(char c) {
    switch (c) {
        case 'd':
        case 'f':
        case 'F':
        case 'g':
        case 'h':
        case 'H':
        case 'K':
        case 'm':
        case 'M':
        case 's':
        case 't':
        case 'y':
        case 'z':
            return true;
        default:
            return false;
    }
}

// Counts the equal characters starting at i, which must be inside s because s[i] is read. For
// "dd/MM" at 0 the result is 2.
std::size_t RunLength(std::string_view s, std::size_t i) {
    std::size_t n = 1;
    while (i + n < s.size() && s[i + n] == s[i]) {
        ++n;
    }
    return n;
}

// The width comes from the format (a run of "y" of any length), so it is not bounded.
void AppendNumber(std::string& out, long long value, int minDigits) {
    const std::string digits = std::to_string(value);
    // Pads but never shortens: 5 with two digits gives "05", while 2024 with three digits stays
    // "2024".
    if (static_cast<std::size_t>(minDigits) > digits.size()) {
        out.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
    }
    out += digits;
}

// The sign is written from the ticks before the magnitude is split, so an offset of minus 30
// minutes still shows its sign as "-00:30". Without minutes the remainder is dropped: 5 h 30 min
// gives "+05" with two letters and "+5" with one.
void AppendOffset(std::string& out, std::int64_t offsetTicks, std::size_t letters, bool withMinutes) {
    out += offsetTicks < 0 ? '-' : '+';
    const std::int64_t magnitude = offsetTicks < 0 ? -offsetTicks : offsetTicks;
    AppendNumber(out, magnitude / TimeSpan::kTicksPerHour, letters >= 2 ? 2 : 1);
    if (withMinutes) {
        out += ':';
        AppendNumber(out, (magnitude / TimeSpan::kTicksPerMinute) % 60, 2);
    }
}

std::string FormatCustom(const DateTime& value, std::string_view format) {
    const int year = value.year();
    const int month = value.month();
    const int day = value.day();
    const int hour = value.hour();
    // Ticks within the current second, 0 to 9,999,999, which is exactly seven decimal digits;
    // hence the limit of seven on "f" and "F".
    const std::int64_t fraction = value.ticks() % TimeSpan::kTicksPerSecond;
    std::string out;
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        if (const PatternPiece piece = ReadPatternPiece(format, i); piece.kind != PatternPiece::Kind::Plain) {
            if (!piece.complete) {
                if (piece.kind == PatternPiece::Kind::Quoted)
                    ThrowFormat("A quoted part of the pattern has no closing quote.");
                ThrowFormat();
            }
            // The literal text is copied without being interpreted, so letters inside quotes are
            // not specifiers. The index advances by the piece's length in the pattern, not by the
            // length of the literal.
            out.append(piece.literal);
            i += piece.length;
            continue;
        }
        if (c == '%') {
            if (i + 1 >= format.size()) {
                ThrowFormat();
            }
            // "%d" is the lone specifier "d", not the standard format "d".
            out += FormatCustom(value, format.substr(i + 1, 1));
            // Skips the percent sign together with the one character already formatted by the
            // nested call.
            i += 2;
            continue;
        }
        if (!IsRepeatable(c)) {
            out += c;
            ++i;
            continue;
        }
        // The whole run of one letter is a single specifier whose length selects the form, so
        // "MMMM" is one month name and not two numbers.
        const std::size_t n = RunLength(format, i);
        i += n;
        const int width = static_cast<int>(n);
        switch (c) {
            case 'd':
                if (n <= 2) {
                    AppendNumber(out, day, width);
                } else {
                    out +=
                        (n == 3 ? kDayAbbreviations : kDayNames)[static_cast<std::size_t>(value.dayOfWeek())];
                }
                break;
            case 'M':
                if (n <= 2) {
                    AppendNumber(out, month, width);
                } else {
                    out += (n == 3 ? kMonthAbbreviations : kMonthNames)[static_cast<std::size_t>(month - 1)];
                }
                break;
            case 'y':
                // One or two letters show the year within its century: 2005 gives "5" for "y" and
                // "05" for "yy". Longer runs show the full year padded to the run's length.
                AppendNumber(out, n <= 2 ? year % 100 : year, width);
                break;
            case 'h':
                // On the 12-hour clock both midnight and noon are 12: hour 0 gives 12, 12 gives 12
                // and 13 gives 1.
                AppendNumber(out, hour % 12 == 0 ? 12 : hour % 12, n >= 2 ? 2 : 1);
                break;
            case 'H':
                AppendNumber(out, hour, n >= 2 ? 2 : 1);
                break;
            case 'm':
                AppendNumber(out, value.minute(), n >= 2 ? 2 : 1);
                break;
            case 's':
                AppendNumber(out, value.second(), n >= 2 ? 2 : 1);
                break;
            case 'f':
            case 'F': {
                if (n > 7) {
                    ThrowFormat();
                }
                std::int64_t digits = fraction;
                // Drops the digits beyond the requested precision, truncating rather than
                // rounding, so the time shown never moves ahead into the next second. With
                // 1,234,567 ticks and "fff", four divisions leave 123.
                for (std::size_t k = n; k < 7; ++k) {
                    digits /= 10;
                }
                std::string text;
                // Leading zeros carry value in a fraction: 500,000 ticks with "fff" leaves 50,
                // which must be written as "050".
                AppendNumber(text, digits, width);
                if (c == 'F') {
                    while (!text.empty() && text.back() == '0') {
                        text.pop_back();
                    }
                    // When "F" has no digits left, a decimal point just before it goes too, so
                    // "ss.FFF" at exactly 5 seconds gives "05" and not "05.".
                    if (text.empty() && !out.empty() && out.back() == '.') {
                        out.pop_back();
                    }
                }
                out += text;
                break;
            }
            case 't':
                out += n == 1 ? std::string_view(hour < 12 ? "A" : "P")
                              : std::string_view(hour < 12 ? "AM" : "PM");
                break;
            case 'g':
                out += "A.D.";
                break;
            case 'K':
                // An unspecified kind writes nothing, so the text makes no claim about a zone and
                // "K" reads it back as unspecified.
                if (value.kind() == DateTimeKind::Utc) {
                    out += 'Z';
                } else if (value.kind() == DateTimeKind::Local) {
                    AppendOffset(out, Clock::TimeZoneOffsetTicks(), 2, true);
                }
                break;
            case 'z':
                // Unlike "K", this specifier has to write an offset for every kind, so an
                // unspecified value is shown with the device's offset.
                AppendOffset(out, value.kind() == DateTimeKind::Utc ? 0 : Clock::TimeZoneOffsetTicks(), n,
                             n >= 3);
                break;
            default:
                break;
        }
    }
    return out;
}

// ---- Parsing ----

struct Fields {
    // An empty slot means the text did not supply that field, which Build must tell apart from a
    // supplied zero when it picks defaults. dayOfWeek counts from Sunday as 0, whereas month is
    // stored from 1.
    std::optional<int> year, month, day, hour, minute, second, dayOfWeek;
    std::int64_t fractionTicks = 0;
    std::optional<bool> pm;
    std::optional<std::int64_t> offsetTicks;
};

// A field may occur more than once in a pattern if its values agree. With "MM MMM", "03 Mar" is
// accepted and "03 Apr" fails.
bool Set(std::optional<int>& slot, int value) {
    if (slot && *slot != value) {
        return false;
    }
    slot = value;
    return true;
}

// Folds ASCII letters only, independent of the locale; other characters are compared as they are.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// A forward-only reader over the text being parsed. It views the caller's characters without
// owning them, so they must outlive it. A failed match, digit read or name lookup leaves the
// position unchanged, and pos_ must never pass the end because Name subtracts it from the size.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}
    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    // Has no bounds check; callers first Peek at a specific character, which cannot match the '\0'
    // returned at the end.
    void Skip() { ++pos_; }

    bool MatchChar(char c) {
        if (!AtEnd() && Lower(text_[pos_]) == Lower(c)) {
            ++pos_;
            return true;
        }
        return false;
    }

    // Takes as many digits as it can up to maxCount and never gives any back. "yyyyMMdd" therefore
    // splits "20240315" correctly by its fixed widths, while "Md" reads "111" as month 11, day 1.
    std::optional<int> Digits(std::size_t minCount, std::size_t maxCount) {
        std::size_t n = 0;
        int value = 0;
        while (n < maxCount && pos_ + n < text_.size() && text_[pos_ + n] >= '0' && text_[pos_ + n] <= '9') {
            value = value * 10 + (text_[pos_ + n] - '0');
            ++n;
        }
        if (n < minCount) {
            return std::nullopt;
        }
        pos_ += n;
        return value;
    }

    // The index of the longest name that the text continues with, ignoring letter case.
    template <std::size_t N>
    std::optional<int> Name(const std::array<std::string_view, N>& names) {
        std::optional<int> best;
        std::size_t bestLength = 0;
        for (std::size_t k = 0; k < N; ++k) {
            const auto name = names[k];
            if (name.size() <= bestLength || text_.size() - pos_ < name.size()) {
                continue;
            }
            bool same = true;
            for (std::size_t j = 0; j < name.size() && same; ++j) {
                same = Lower(text_[pos_ + j]) == Lower(name[j]);
            }
            if (same) {
                best = static_cast<int>(k);
                bestLength = name.size();
            }
        }
        pos_ += bestLength;
        return best;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

bool ParseOffset(Cursor& in, std::size_t letters, Fields& f) {
    const char sign = in.Peek();
    if (sign != '+' && sign != '-') {
        return false;
    }
    in.Skip();
    auto hours = in.Digits(letters >= 2 ? 2 : 1, 2);
    // Bounds the hours alone; with minutes up to 59, the largest offset accepted is 14:59 in
    // either direction.
    if (!hours || *hours > 14) {
        return false;
    }
    int minutes = 0;
    if (letters >= 3) {
        if (!in.MatchChar(':')) {
            return false;
        }
        auto m = in.Digits(2, 2);
        if (!m || *m > 59) {
            return false;
        }
        minutes = *m;
    }
    const std::int64_t offset = *hours * TimeSpan::kTicksPerHour + minutes * TimeSpan::kTicksPerMinute;
    // The sign applies to hours and minutes together, so "-05:30" is minus 330 minutes.
    f.offsetTicks = sign == '-' ? -offset : offset;
    return true;
}

// Matches text against pattern in one pass without backtracking. It checks shape only: month 13 or
// hour 25 gets through here and is turned down in Build. On failure f may be partly filled, so the
// caller must discard it.
bool ParseInto(std::string_view text, std::string_view format, Fields& f) {
    Cursor in(text);
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        if (const PatternPiece piece = ReadPatternPiece(format, i); piece.kind != PatternPiece::Kind::Plain) {
            if (!piece.complete) {
                return false;
            }
            for (const char k : piece.literal) {
                if (!in.MatchChar(k)) {
                    return false;
                }
            }
            i += piece.length;
            continue;
        }
        // Nothing in the text corresponds to the percent sign; its use is to keep a one-letter
        // custom pattern from being taken as a standard format.
        if (c == '%') {
            ++i;
            continue;
        }
        if (!IsRepeatable(c)) {
            if (!in.MatchChar(c)) {
                return false;
            }
            ++i;
            continue;
        }
        const std::size_t n = RunLength(format, i);
        i += n;
        std::optional<int> v;
        switch (c) {
            case 'd':
                if (n <= 2) {
                    // One letter accepts one or two digits, two letters demand exactly two: "d"
                    // reads "6" and "06", "dd" only "06".
                    if (!(v = in.Digits(n, 2)) || !Set(f.day, *v)) {
                        return false;
                    }
                } else if (!(v = n == 3 ? in.Name(kDayAbbreviations) : in.Name(kDayNames)) ||
                           !Set(f.dayOfWeek, *v)) {
                    return false;
                }
                break;
            case 'M':
                if (n <= 2) {
                    v = in.Digits(n, 2);
                } else if ((v = n == 3 ? in.Name(kMonthAbbreviations) : in.Name(kMonthNames))) {
                    ++*v;
                }
                if (!v || !Set(f.month, *v)) {
                    return false;
                }
                break;
            case 'y':
                // Two-digit years pivot at 30: 29 becomes 2029 and 30 becomes 1930. A run of three
                // letters takes three or four digits, and longer runs take exactly as many digits
                // as letters.
                if (n <= 2) {
                    v = in.Digits(n, 2);
                    if (v) {
                        *v += *v < 30 ? 2000 : 1900;
                    }
                } else {
                    v = in.Digits(n == 3 ? 3 : n, n == 3 ? 4 : n);
                }
                if (!v || !Set(f.year, *v)) {
                    return false;
                }
                break;
            case 'h':
            // Both clocks fill the same slot. The 12-hour reading is settled in Build, since the
            // AM/PM mark may come after the hour.
            case 'H':
                if (!(v = in.Digits(n >= 2 ? 2 : 1, 2)) || !Set(f.hour, *v)) {
                    return false;
                }
                break;
            case 'm':
                if (!(v = in.Digits(n >= 2 ? 2 : 1, 2)) || !Set(f.minute, *v)) {
                    return false;
                }
                break;
            case 's':
                if (!(v = in.Digits(n >= 2 ? 2 : 1, 2)) || !Set(f.second, *v)) {
                    return false;
                }
                break;
            case 'f':
            case 'F': {
                if (n > 7) {
                    return false;
                }
                std::int64_t digits = 0;
                std::size_t count = 0;
                while (count < n && in.Peek() >= '0' && in.Peek() <= '9') {
                    digits = digits * 10 + (in.Peek() - '0');
                    in.Skip();
                    ++count;
                }
                // "f" demands every digit, while "F" accepts fewer, even none.
                if (c == 'f' && count < n) {
                    return false;
                }
                // Scales what was read up to ticks: "25" after the decimal point is multiplied by
                // ten five times, giving 2,500,000 ticks, a quarter of a second.
                for (std::size_t k = count; k < 7; ++k) {
                    digits *= 10;
                }
                f.fractionTicks = digits;
                break;
            }
            case 't': {
                bool pm = false;
                if (in.MatchChar('A')) {
                    pm = false;
                } else if (in.MatchChar('P')) {
                    pm = true;
                } else {
                    return false;
                }
                if (n >= 2 && !in.MatchChar('M')) {
                    return false;
                }
                f.pm = pm;
                break;
            }
            case 'g':
                for (char k : std::string_view("A.D.")) {
                    if (!in.MatchChar(k)) {
                        return false;
                    }
                }
                break;
            case 'K':
                // The designator is optional. If the text has none, offsetTicks stays empty and
                // the result is not converted; "Z" sets it to zero, which does trigger conversion.
                if (in.MatchChar('Z')) {
                    f.offsetTicks = 0;
                } else if ((in.Peek() == '+' || in.Peek() == '-') && !ParseOffset(in, 3, f)) {
                    return false;
                }
                break;
            case 'z':
                if (!ParseOffset(in, n, f)) {
                    return false;
                }
                break;
            default:
                return false;
        }
    }
    // Leftover text is a failure. This is what lets TryParse tell its forms apart: "1/2/2024 3:04"
    // is not accepted by the date-only form and goes on to the one with hours and minutes.
    return in.AtEnd();
}

std::optional<DateTime> Build(const Fields& f, bool assumeUtc) {
    int year = 0;
    int month = 1;
    int day = 1;
    // With no date part at all, a time alone means today. Once some part is given, a missing year
    // is the current one and a missing month or day is 1, so "yyyy MMMM" yields the first of the
    // month.
    if (!f.year && !f.month && !f.day) {
        const DateTime today = DateTime::Today();
        year = today.year();
        month = today.month();
        day = today.day();
    } else {
        year = f.year ? *f.year : DateTime::Today().year();
        month = f.month.value_or(1);
        day = f.day.value_or(1);
    }
    int hour = f.hour.value_or(0);
    if (f.pm) {
        if (hour > 12) {
            return std::nullopt;
        }
        // The modulo maps 12 to 0 first, so 12 AM becomes 0, 12 PM becomes 12 and 3 PM becomes 15.
        // Hours above 12 contradict an AM/PM mark and were rejected above.
        hour = hour % 12 + (*f.pm ? 12 : 0);
    }
    // These checks keep bad input from reaching calls that throw. Year and month must be tested
    // before DaysInMonth, which throws outside its ranges, and the short-circuiting "||"
    // guarantees that order.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DateTime::DaysInMonth(year, month) || hour > 23 || f.minute.value_or(0) > 59 ||
        f.second.value_or(0) > 59) {
        return std::nullopt;
    }
    const DateTime date(year, month, day, hour, f.minute.value_or(0), f.second.value_or(0));
    // A weekday in the text is a cross-check, not a source: 6 November 1994 was a Sunday, so "Mon"
    // with that date is rejected.
    if (f.dayOfWeek && *f.dayOfWeek != static_cast<int>(date.dayOfWeek())) {
        return std::nullopt;
    }
    // The fraction is below one second, so the sum cannot pass kMaxTicks even at 9999-12-31
    // 23:59:59.
    std::int64_t ticks = date.ticks() + f.fractionTicks;
    if (f.offsetTicks || assumeUtc) {
        // The text shows the time at its own offset, so subtracting gives UTC: 10:00 at +05:30 is
        // 04:30. Near the ends of the calendar this can leave the range, which is tested before
        // the DateTime constructor could throw.
        ticks -= f.offsetTicks.value_or(0);
        if (ticks < 0 || ticks > DateTime::kMaxTicks) {
            return std::nullopt;
        }
        return DateTime(ticks, DateTimeKind::Utc).ToLocalTime();
    }
    return DateTime(ticks, DateTimeKind::Unspecified);
}

std::optional<DateTime> ParseWith(std::string_view text, std::string_view format, bool assumeUtc) {
    Fields fields;
    if (!ParseInto(text, format, fields)) {
        return std::nullopt;
    }
    return Build(fields, assumeUtc);
}

// A pattern for the general parse. utc marks those whose quoted "GMT" fixes the zone; as a literal
// it sets no offset, so Build has to be told.
struct GeneralForm {
    std::string_view format;
    bool utc;
};

// Tried from top to bottom. Slash dates are month first, so "3/4/2024" is March 4. A pattern with
// a decimal point needs the point in the text, hence the separate entries with and without a
// fraction. Single letters accept padded and unpadded numbers alike.
constexpr GeneralForm kGeneralForms[] = {
    {"M/d/yyyy H:m:s", false},
    {"M/d/yyyy", false},
    {"M/d/yyyy H:m", false},
    {"M/d/yyyy H:m:s.FFFFFFF", false},
    {"M/d/yyyy h:m:s tt", false},
    {"M/d/yyyy h:m tt", false},
    {"yyyy-M-d", false},
    {"yyyy-M-d'T'H:mK", false},
    {"yyyy-M-d'T'H:m:sK", false},
    {"yyyy-M-d'T'H:m:s.FFFFFFFK", false},
    {"yyyy-M-d H:m:sK", false},
    {"yyyy-M-d H:m:s.FFFFFFFK", false},
    {"ddd, d MMM yyyy H:m:s 'GMT'", true},
    {"d MMM yyyy H:m:s 'GMT'", true},
    {"ddd, d MMM yyyy H:m:s", false},
};

}  // namespace

std::string DateTimeFormat::Format(const DateTime& value, std::string_view format) {
    if (format.empty()) {
        format = "G";
    }
    if (format.size() == 1) {
        // Only "U" changes the instant's representation before formatting; every other letter
        // shows the components as stored.
        const DateTime shown = format[0] == 'U' ? value.ToUniversalTime() : value;
        return FormatCustom(shown, ExpandStandard(format[0]));
    }
    return FormatCustom(value, format);
}

std::optional<DateTime> DateTimeFormat::TryParse(std::string_view text) {
    text = TrimParseWhiteSpace(text);
    for (const auto& form : kGeneralForms) {
        // A form whose shape fits but whose values do not build a date is passed over like any
        // other mismatch, and the next one is tried.
        if (auto value = ParseWith(text, form.format, form.utc)) {
            return value;
        }
    }
    return std::nullopt;
}

std::optional<DateTime> DateTimeFormat::TryParseExact(std::string_view text, std::string_view format) {
    if (format.size() == 1) {
        // An unknown letter yields an empty pattern, which the check below turns into a failed
        // parse, just like an empty format. The text is not trimmed here, unlike in TryParse.
        format = StandardPattern(format[0]);
    }
    return format.empty() ? std::nullopt : ParseWith(text, format, false);
}

std::optional<DateTime> DateTimeFormat::TryParseHttpDate(std::string_view text) {
    // Passing false keeps the clock time exactly as written. With true, Build would convert it to
    // local time; here the ticks are already UTC and just need the kind set.
    auto value = ParseWith(text, "ddd, dd MMM yyyy HH:mm:ss 'GMT'", false);
    if (!value) {
        return std::nullopt;
    }
    return DateTime::SpecifyKind(*value, DateTimeKind::Utc);
}

}  // namespace platform
