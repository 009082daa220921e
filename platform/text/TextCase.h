#pragma once
// Culture-invariant letter case: simple one-to-one case mapping of the Latin (ASCII, Latin-1,
// Latin Extended-A), Greek, Cyrillic and fullwidth Latin letters; every other character is its
// own upper and lower case.

#include <string>
#include <string_view>

namespace platform {

char32_t ToUpperInvariant(char32_t c);
char32_t ToLowerInvariant(char32_t c);
std::string ToUpperInvariant(std::string_view utf8);
std::string ToLowerInvariant(std::string_view utf8);

/// Ordinal comparison after mapping both texts to upper case, ordered by UTF-16 code units
/// (the "current culture's order" of names in this engine). Negative, zero or positive.
int CompareOrdinalIgnoreCase(std::string_view a, std::string_view b);
bool EqualsOrdinalIgnoreCase(std::string_view a, std::string_view b);

}  // namespace platform
