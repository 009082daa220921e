/*
 * Measures, cuts, pads and converts UTF-8 text by UTF-16 code units, decoding one code point at a
 * time. The padding functions take their width from Utf16Length, and ToUtf16 collects what
 * ForEachUtf16Unit emits.
 */
#include "platform/text/TextUnits.h"

#include "platform/text/Utf8.h"

namespace platform {

std::size_t Utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        units += detail::DecodeUtf8(utf8, pos) >= 0x10000 ? 2 : 1;
    }
    return units;
}

std::size_t Utf16PrefixBytes(std::string_view utf8, std::size_t maxUnits) {
    std::size_t units = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        std::size_t next = pos;
        units += detail::DecodeUtf8(utf8, next) >= 0x10000 ? 2 : 1;
        // The character that crosses the limit is left out whole: with maxUnits 2, the letter a
        // followed by U+1F600 counts 1 and then 3, so the result is 1 byte.
        if (units > maxUnits)
            return pos;
        pos = next;
    }
    return utf8.size();
}

std::string PadLeft(std::string_view utf8, std::size_t totalWidth, char padding) {
    const std::size_t length = Utf16Length(utf8);
    std::string out;
    // The test also keeps the unsigned subtraction from wrapping.
    if (length < totalWidth) {
        out.assign(totalWidth - length, padding);
    }
    out += utf8;
    return out;
}

std::string PadRight(std::string_view utf8, std::size_t totalWidth, char padding) {
    const std::size_t length = Utf16Length(utf8);
    std::string out(utf8);
    if (length < totalWidth) {
        out.append(totalWidth - length, padding);
    }
    return out;
}

std::u16string ToUtf16(std::string_view utf8) {
    std::u16string out;
    // No UTF-8 sequence yields more units than it has bytes, so this reservation is enough.
    out.reserve(utf8.size());
    ForEachUtf16Unit(utf8, [&out](char16_t unit) { out += unit; });
    return out;
}

std::string ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            // 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // A surrogate without its partner has no UTF-8 form.
            c = 0xFFFD;
        }
        detail::AppendUtf8(out, c);
    }
    return out;
}

}  // namespace platform
