#pragma once
// Fixed-point text of a float for the math types' ToString: `decimals` digits after a "."
// (the culture is invariant), ties rounded away from zero on the float's exact value,
// non-finite values as "NaN", "Infinity" and "-Infinity", negative values (-0 included)
// keeping their sign.

#include <initializer_list>
#include <string>

namespace platform::detail {

/// `decimals` is 0..5.
std::string FixedText(float value, int decimals);

/// The values' `FixedText` joined by ", ".
std::string FixedList(std::initializer_list<float> values, int decimals);

}  // namespace platform::detail
