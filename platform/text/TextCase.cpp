/*
 * Maps letters between cases by table lookup, without locale data, and compares texts by the
 * result. The single-character functions answer ASCII first, then search the paired ranges, the
 * offset ranges and the one-off pairs; the first match wins, and a character found nowhere comes
 * back unchanged. The string overloads decode a code point, map it and encode it again. The
 * comparison maps to upper case only, so letters that share an upper case are equal in it.
 */
#include "platform/text/TextCase.h"

#include "platform/text/Utf8.h"

namespace platform {

namespace {

// Ranges where upper and lower case alternate: even code points upper, odd lower (or the
// reverse when `oddUpper`).
struct PairedRange {
    char32_t first;
    char32_t last;
    bool oddUpper;
};

// Each range starts on an upper-case letter and ends on a lower-case one, so no pair is cut in
// two. U+0130, U+0131 and U+0178 lie in the gaps because their partners are not their neighbours.
constexpr PairedRange kPairedRanges[] = {
    {0x0100, 0x012F, false}, {0x0132, 0x0137, false}, {0x0139, 0x0148, true},
    {0x014A, 0x0177, false}, {0x0179, 0x017E, true},  {0x0460, 0x0481, false},
    {0x048A, 0x04BF, false}, {0x04C1, 0x04CE, true},  {0x04D0, 0x052F, false},
};

// Ranges whose lower-case letters lie at a fixed distance above the upper-case ones.
struct OffsetRange {
    char32_t upperFirst;
    char32_t upperLast;
    char32_t offset;
};

// Adding the offset to both bounds gives the lower-case range: 0x0391 to 0x03A1 plus 32 is 0x03B1
// to 0x03C1. U+00D7 and U+03A2 are left out so that U+00F7 and U+03C2 are not taken for their
// lower case.
constexpr OffsetRange kOffsetRanges[] = {
    {U'A', U'Z', 32},     {0x00C0, 0x00D6, 32}, {0x00D8, 0x00DE, 32}, {0x0391, 0x03A1, 32},
    {0x03A3, 0x03AB, 32}, {0x0388, 0x038A, 37}, {0x038E, 0x038F, 63}, {0x0410, 0x042F, 32},
    {0x0400, 0x040F, 80}, {0xFF21, 0xFF3A, 32},
};

struct SinglePair {
    char32_t upper;
    char32_t lower;
};

// One-off pairs; the lower-case forms with an upper case of another letter come last and map
// one way only.
constexpr SinglePair kSinglePairs[] = {
    {0x0178, 0x00FF}, {0x0386, 0x03AC}, {0x038C, 0x03CC}, {0x04C0, 0x04CF}, {0x0130, U'i'},
};
// Read only by ToUpperInvariant: U+017F becomes S, but S becomes s.
constexpr SinglePair kUpperOnly[] = {
    {U'I', 0x0131},
    {U'S', 0x017F},
    {0x039C, 0x00B5},
    {0x03A3, 0x03C2},
};

}  // namespace

char32_t ToUpperInvariant(char32_t c) {
    if (c < 0x80) {
        return c >= U'a' && c <= U'z' ? c - 32 : c;
    }
    for (const auto& r : kPairedRanges) {
        if (c >= r.first && c <= r.last) {
            // With oddUpper false, U+0101 is odd and so lower, giving U+0100; with it true, U+013A
            // is even and so lower, giving U+0139.
            const bool isLower = ((c & 1) != 0) != r.oddUpper;
            return isLower ? c - 1 : c;
        }
    }
    for (const auto& r : kOffsetRanges) {
        if (c >= r.upperFirst + r.offset && c <= r.upperLast + r.offset) {
            return c - r.offset;
        }
    }
    for (const auto& p : kSinglePairs) {
        if (c == p.lower && p.lower >= 0x80) {
            return p.upper;
        }
    }
    for (const auto& p : kUpperOnly) {
        if (c == p.lower) {
            return p.upper;
        }
    }
    return c;
}

char32_t ToLowerInvariant(char32_t c) {
    if (c < 0x80) {
        return c >= U'A' && c <= U'Z' ? c + 32 : c;
    }
    for (const auto& r : kPairedRanges) {
        if (c >= r.first && c <= r.last) {
            const bool isUpper = ((c & 1) != 0) == r.oddUpper;
            return isUpper && c + 1 <= r.last ? c + 1 : c;
        }
    }
    for (const auto& r : kOffsetRanges) {
        if (c >= r.upperFirst && c <= r.upperLast) {
            return c + r.offset;
        }
    }
    for (const auto& p : kSinglePairs) {
        if (c == p.upper) {
            return p.lower;
        }
    }
    return c;
}

std::string ToUpperInvariant(std::string_view utf8) {
    std::string out;
    // Only a first estimate, as the byte length can change: U+017F takes two bytes and its upper
    // case S takes one, while a malformed byte grows to the three bytes of U+FFFD.
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        detail::AppendUtf8(out, ToUpperInvariant(detail::DecodeUtf8(utf8, pos)));
    }
    return out;
}

std::string ToLowerInvariant(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        detail::AppendUtf8(out, ToLowerInvariant(detail::DecodeUtf8(utf8, pos)));
    }
    return out;
}

int CompareOrdinalIgnoreCase(std::string_view a, std::string_view b) {
    // Compare as UTF-16 code units: a character beyond U+FFFF sorts by its high surrogate.
    const auto key = [](char32_t c) -> char32_t {
        c = ToUpperInvariant(c);
        // U+1F600 gets the key 0xD83D and so sorts before U+FF21, although its code point is
        // larger.
        return c >= 0x10000 ? 0xD800 + ((c - 0x10000) >> 10) : c;
    };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t ca = detail::DecodeUtf8(a, i);
        const char32_t cb = detail::DecodeUtf8(b, j);
        const char32_t ka = key(ca);
        const char32_t kb = key(cb);
        if (ka != kb) {
            return ka < kb ? -1 : 1;
        }
        // Equal keys here mean only an equal high surrogate, so the low ten bits decide. The
        // unmapped characters will do because no case table reaches past U+FFFF.
        if (ca != cb && ca >= 0x10000 && cb >= 0x10000) {
            const char32_t la = (ca - 0x10000) & 0x3FF;
            const char32_t lb = (cb - 0x10000) & 0x3FF;
            if (la != lb) {
                return la < lb ? -1 : 1;
            }
        }
    }
    if (i < a.size()) {
        return 1;
    }
    return j < b.size() ? -1 : 0;
}

bool EqualsOrdinalIgnoreCase(std::string_view a, std::string_view b) {
    return CompareOrdinalIgnoreCase(a, b) == 0;
}

}  // namespace platform
