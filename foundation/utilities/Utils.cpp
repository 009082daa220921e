/*
 * Offers independent helpers that turn byte counts into readable sizes, clean up id strings, make
 * labels from field names and create single-colour textures. The id and label helpers work on
 * UTF-16 units and return narrow strings. The only shared data are the constant suffix table and a
 * pattern built on first use.
 */
#include "foundation/utilities/Utils.h"

#include <vector>

#include "platform/text/NumberText.h"
#include "platform/text/TextUnits.h"

const std::array<std::string, 5> Utils::_fileSizeSuffixes = {"B", "KB", "MB", "GB", "TB"};

const std::regex& Utils::MakeSafeIDStrVars::_invalidCharRegex() {
    // A local static is compiled once, at the first call, and its initialisation is thread-safe.
    static const std::regex regex("[^a-zA-Z0-9_]", std::regex::ECMAScript | std::regex::optimize);
    return regex;
}

std::string Utils::MemSizeToString(std::int64_t bytes, std::string_view numberFormat, int minSuffixLength) {
    // The magnitude as unsigned, so that the smallest value does not overflow on negation.
    const std::uint64_t magnitude =
        bytes < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(bytes) : static_cast<std::uint64_t>(bytes);
    // Passing through float keeps about seven significant digits: 16777217 bytes become 16777216.
    double m = static_cast<double>(static_cast<float>(magnitude));
    std::size_t i = 0;
    // The index counts the divisions by 1024, so 1536 becomes 1.5 with "KB". The bound stops at
    // the last suffix, so larger sizes stay in TB with a number of 1024 or more.
    while (m >= 1024.0 && i < _fileSizeSuffixes.size() - 1) {
        ++i;
        m *= 0.0009765625;
    }
    if (bytes < 0)
        m = -m;
    std::string suffix = _fileSizeSuffixes[i];
    // The test also keeps a negative length from turning into a huge unsigned one.
    if (minSuffixLength >= 1)
        suffix = platform::PadRight(suffix, static_cast<std::size_t>(minSuffixLength));
    return platform::FormatNumber(m, numberFormat) + " " + suffix;
}

std::string Utils::MakeSafeIDStr(std::string_view unsafeIDStr) {
    if (unsafeIDStr.empty())
        return std::string(unsafeIDStr);
    // One byte per UTF-16 unit: ASCII stays itself, anything else becomes a byte the pattern
    // rejects, so each unit turns into exactly one "_".
    std::string units;
    for (char16_t unit : platform::ToUtf16(unsafeIDStr))
        units += unit < 0x80 ? static_cast<char>(unit) : '\x01';
    // Different inputs can give the same id: "a-b" and "a b" both become "a_b".
    return std::regex_replace(units, MakeSafeIDStrVars::_invalidCharRegex(), "_");
}

namespace {
bool IsUpper(char16_t c) {
    // Only ASCII letters have a case here, so an accented letter neither starts a word nor gets
    // capitalised.
    return c >= u'A' && c <= u'Z';
}
bool IsLower(char16_t c) {
    return c >= u'a' && c <= u'z';
}
char16_t ToUpper(char16_t c) {
    return IsLower(c) ? static_cast<char16_t>(c - u'a' + u'A') : c;
}
}  // namespace

std::string Utils::FormatLikeInspectorVariable(std::string_view fieldName) {
    std::u16string name = platform::ToUtf16(fieldName);
    std::size_t first = 0;
    while (first < name.size() && name[first] == u'_')
        ++first;
    name.erase(0, first);
    if (name.empty())
        return {};

    std::vector<std::u16string> words{std::u16string(1, name[0])};
    for (std::size_t i = 1; i < name.size(); ++i) {
        const char16_t a = name[i - 1];
        const char16_t b = name[i];
        const bool hasNext = i + 1 < name.size();
        const char16_t c = hasNext ? name[i + 1] : u' ';
        // A capital starts a word after a lowercase letter or before one, which keeps acronyms
        // whole: "_maxHPValue" gives "Max HP Value". Next to an underscore nothing splits, so
        // "foo_Bar" gives "Foo_Bar".
        const bool starts =
            a != u'_' && b != u'_' && c != u'_' && IsUpper(b) && ((hasNext && IsLower(c)) || IsLower(a));
        if (starts) {
            words.emplace_back(1, b);
        } else {
            words.back() += b;
        }
    }
    std::u16string label;
    for (std::u16string& word : words) {
        // Words are created with one character, so index 0 exists.
        word[0] = ToUpper(word[0]);
        if (!label.empty())
            label += u' ';
        label += word;
    }
    return platform::ToUtf8(label);
}

platform::Ref<platform::Texture> Utils::GetSolidTexture(platform::Color colour, int width, int height) {
    // Nothing is cached here; each call asks for another texture.
    platform::Ref<platform::Texture> texture = platform::Texture::Create(width, height);
    texture->Fill(colour);
    texture->Apply();
    return texture;
}
