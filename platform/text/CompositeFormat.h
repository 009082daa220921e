#pragma once
// Composite formatting: "{index[,alignment][:format]}" items filled from the arguments, with
// "{{" and "}}" for literal braces. Numbers go through FormatNumber, date-times through
// DateTime::ToString, time spans and strings as they are (a format on a string is ignored),
// booleans as "True"/"False", nullptr as the empty text. A positive alignment pads on the left,
// a negative one on the right, counting UTF-16 code units. Throws FormatError for a malformed
// composite text or an index without an argument.
//
//     Format("{0:0}d ", 3)            -> "3d "
//     Format("{0} [{1}]", 7, "Quit")  -> "7 [Quit]"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "platform/text/DateTime.h"
#include "platform/text/NumberText.h"
#include "platform/text/TimeSpan.h"

namespace platform {

/// One argument of a composite format; it views strings, so it must not outlive them.
class FormatArg {
public:
    FormatArg(std::nullptr_t) {}
    FormatArg(bool value) : value_(value) {}
    FormatArg(double value) : value_(value) {}
    FormatArg(float value) : value_(value) {}
    template <detail::PlainInteger T>
    FormatArg(T value) : value_(detail::ToIntegerValue(value)) {}
    FormatArg(const char* value) : value_(std::string_view(value ? value : "")) {}
    FormatArg(std::string_view value) : value_(value) {}
    FormatArg(const std::string& value) : value_(std::string_view(value)) {}
    FormatArg(const DateTime& value) : value_(value) {}
    FormatArg(TimeSpan value) : value_(value) {}

    /// The argument's text under `format` (empty for the default text).
    std::string ToText(std::string_view format) const;

private:
    std::variant<std::monostate, bool, double, float, detail::IntegerValue, std::string_view, DateTime,
                 TimeSpan>
        value_;
};

std::string FormatComposite(std::string_view composite, std::initializer_list<FormatArg> args);

template <typename... Args>
std::string Format(std::string_view composite, const Args&... args) {
    return FormatComposite(composite, {FormatArg(args)...});
}

}  // namespace platform
