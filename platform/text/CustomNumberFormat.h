#pragma once
// Internal to the text module: custom numeric formats ("0.##", "#,##0", "#000", "0.0E+00",
// sections separated by ";"). See NumberText.h for the rules.

#include <string>
#include <string_view>

#include "platform/text/DecimalDigits.h"

namespace platform::detail {

/// Formats `value` (the number's default decimal form) with the custom format `format`.
std::string FormatCustom(DecimalDigits value, std::string_view format);

}  // namespace platform::detail
