/*
 * Turns KEY=VALUE text into two parallel lists and answers lookups by a linear search through
 * them. Lookups go through GetVar, which loads the record on first use; the typed accessors then
 * split, parse or lower-case the text it returns. `keys` doubles as the initialised flag, so a
 * record made from an empty text still counts as loaded. Width and height sit in caches of their
 * own, which a new record does not reset.
 */
#include "diagnostics/device/TolvakBuildInfo.h"

#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/device/Screen.h"
#include "platform/text/NumberParse.h"
#include "platform/text/NumberText.h"

// values[i] belongs to keys[i], so the two lists must grow together, one entry each per line.
std::optional<std::vector<std::string>> TolvakBuildInfo::keys;
std::vector<std::string> TolvakBuildInfo::values;
std::optional<std::string> TolvakBuildInfo::data;
std::int32_t TolvakBuildInfo::_width = -1;
std::int32_t TolvakBuildInfo::_height = -1;

namespace {
// Gives at least one piece, which lets Initialize read pieces[0] unchecked: "" gives one empty
// piece, "a||b" gives "a", "" and "b".
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string AsciiLower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}
}  // namespace

void TolvakBuildInfo::Initialize(const std::string& text) {
    keys.emplace();
    values.clear();
    data = text;
    // Lines end at CR LF or at a lone LF; a CR elsewhere stays in its line.
    std::size_t start = 0;
    for (;;) {
        const std::size_t lf = text.find('\n', start);
        std::string_view line =
            std::string_view(text).substr(start, lf == std::string::npos ? std::string::npos : lf - start);
        if (lf != std::string::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::vector<std::string> pieces = Split(line, '=');
        keys->push_back(pieces[0]);
        values.push_back(pieces.size() > 1 ? pieces[1] : std::string());
        if (lf == std::string::npos)
            break;
        start = lf + 1;
    }
}

void TolvakBuildInfo::Initialize() {
    // The first call settles the record: if nothing could be loaded, the empty record stays until
    // Initialize(text) replaces it.
    if (keys)
        return;
    platform::Ref<platform::TextResource> asset;
    if (platform::Engine::TryCurrent())
        asset = platform::Resources::Load<platform::TextResource>("BuildInfo");
    Initialize(asset ? asset->text() : std::string());
}

std::string TolvakBuildInfo::GetVar(std::string_view key, const std::string& defaultValue) {
    Initialize();
    for (std::size_t i = 0; i < keys->size(); ++i) {
        // The search stops at the first match even when its value is empty: "A=" followed by "A=5"
        // gives the default, not "5".
        if ((*keys)[i] == key)
            return values[i].empty() ? defaultValue : values[i];
    }
    return defaultValue;
}

std::string TolvakBuildInfo::GetDefine(std::string_view partialKey, const std::string& defaultValue) {
    Initialize();
    for (const std::string& piece : Split(GetVar("DEFINES", ""), ' ')) {
        if (piece.find(partialKey) != std::string::npos)
            return piece.substr(partialKey.size());
    }
    return defaultValue;
}

std::optional<std::string> TolvakBuildInfo::GetData() {
    return data;
}

std::vector<std::string> TolvakBuildInfo::GetLanguages(const std::string& defaultLang) {
    std::vector<std::string> languages = _pLanguages();
    // Only a missing or empty LANGS gets here; "|" already counts as two (empty) languages.
    if (languages.empty())
        return {defaultLang};
    return languages;
}

bool TolvakBuildInfo::_pSplitApk() {
    return platform::TryParseBool(GetVar("SPLIT_APK", "false")).value_or(false);
}
bool TolvakBuildInfo::_pWantAab() {
    return AsciiLower(_pExportFormat()) == "aab";
}
bool TolvakBuildInfo::_pWantBitcode() {
    return AsciiLower(_pExportFormat()) == "bitcode";
}

std::vector<std::string> TolvakBuildInfo::_pLanguages() {
    const std::string langs = GetVar("LANGS", "");
    if (langs.empty())
        return {};
    return Split(langs, '|');
}

std::int32_t TolvakBuildInfo::_pWidth() {
    return ReadDimension(_width, "WIDTH", platform::Screen::width());
}
std::int32_t TolvakBuildInfo::_pHeight() {
    return ReadDimension(_height, "HEIGHT", platform::Screen::height());
}

// -1 marks a cache not yet filled. The screen size is passed to GetVar as text, so a missing key
// parses back to that size, while a value that is no integer, such as "wide", takes it through the
// fallback below.
std::int32_t TolvakBuildInfo::ReadDimension(std::int32_t& cache, std::string_view key, int screenSize) {
    if (cache != -1)
        return cache;
    const std::optional<std::int32_t> parsed =
        platform::TryParseInt32(GetVar(key, platform::ToText(screenSize)));
    cache = parsed ? *parsed : screenSize;
    return cache;
}
