#pragma once
// Culture-invariant text of DateTime values.
//
// Standard formats (one letter): "d" MM/dd/yyyy, "D" dddd, dd MMMM yyyy, "f" D + " HH:mm",
// "F" D + " HH:mm:ss", "g" d + " HH:mm", "G" MM/dd/yyyy HH:mm:ss (the default), "m"/"M"
// MMMM dd, "o"/"O" yyyy-MM-ddTHH:mm:ss.fffffffK, "r"/"R" ddd, dd MMM yyyy HH:mm:ss 'GMT'
// (the value as it is, not converted), "s" yyyy-MM-ddTHH:mm:ss, "t" HH:mm, "T" HH:mm:ss,
// "u" yyyy-MM-dd HH:mm:ssZ, "U" F of the value converted to UTC, "y"/"Y" yyyy MMMM.
//
// Custom formats: d dd (day), ddd dddd (day name), M MM (month), MMM MMMM (month name),
// y yy yyy yyyy yyyyy (year; "y" and "yy" modulo 100), h hh (12-hour), H HH, m mm, s ss,
// f…fffffff (fraction digits), F…FFFFFFF (the same without trailing zeros; nothing, and no
// "." before it, when zero), t tt ("A"/"P", "AM"/"PM"), K ("Z", "+hh:mm" or nothing by kind),
// z zz zzz (offset from UTC: "+0" … "+00:00"; zero for UTC), g gg ("A.D."), ":" and "/",
// '…' and "…" literals, "\c" escapes, "%c" for a lone one-letter specifier; anything else is
// copied. FormatError for an unterminated quote, more than seven fraction letters, a
// trailing "%" or "\", or an unknown one-letter format.
//
// Exact parsing reads the same custom specifiers: "d", "M", "H", "h", "m", "s" and "y" take
// one or two digits, their doubled forms exactly two, "yyyy" four; "yy" maps 00..29 to
// 2000..2029 and 30..99 to 1930..1999; names match in any letter case; a day name must agree
// with the date; a zone (z, K) converts the result to local time. Every other character must
// match as it stands. A date that does not exist fails.

#include <optional>
#include <string>
#include <string_view>

#include "platform/text/DateTime.h"

namespace platform {

class DateTimeFormat {
public:
    static std::string Format(const DateTime& value, std::string_view format);
    /// Tries, after trimming white space: M/d/yyyy with an optional time of day (H:m, H:m:s,
    /// H:m:s.fffffff, optionally with AM/PM), ISO 8601 (yyyy-M-d, optionally "T" or " " and a
    /// time, then an optional "Z" or offset), and HTTP dates (with or without the day name)
    /// ending in "GMT". A zone converts the result to local time.
    static std::optional<DateTime> TryParse(std::string_view text);
    static std::optional<DateTime> TryParseExact(std::string_view text, std::string_view format);
    /// "ddd, dd MMM yyyy HH:mm:ss GMT", as UTC.
    static std::optional<DateTime> TryParseHttpDate(std::string_view text);
};

}  // namespace platform
