/*
 * Derives file names from URLs, converts response headers to and from text, and reads a lifetime
 * out of a cache header. The functions keep no state and touch no files; DownloadHeaderMap carries
 * the headers between caller, writer and reader. Reading takes two calls in order: StripHeaderInfo
 * removes the layout, then ReadHeaderInfoTokens collects the quoted strings.
 */
#include "content/DownloadCacheFiles.h"

#include <array>

#include "platform/crypto/Digest.h"
#include "platform/text/NumberParse.h"
#include "platform/text/TextCase.h"

namespace {

constexpr std::array<std::string_view, 6> kUrlPartsToReplace = {"://", ".", "/", "?", "&", "="};
constexpr std::string_view kUrlReplacement = "_";
constexpr std::size_t kHashDigits = 16;

// The longest prefix of at most `limit` bytes that does not split a UTF-8 sequence.
std::string_view Utf8Prefix(std::string_view text, std::size_t limit) {
    if (text.size() <= limit)
        return text;
    std::size_t end = limit;
    // text[end] is the first byte left out. If it continues a character, the cut falls inside that
    // character and moves back to its start: "aé" (three bytes) cut at 2 gives "a".
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

void AppendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        // Must match the backslash handling in ReadHeaderInfoTokens; a"b is written as a\"b.
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
}

}  // namespace

bool DownloadHeaderMap::Add(std::string key, std::string value) {
    // Case counts here, so "ETag" and "etag" are two entries.
    if (Contains(key))
        return false;
    entries_.emplace_back(std::move(key), std::move(value));
    return true;
}

const std::string* DownloadHeaderMap::Find(std::string_view key) const {
    for (const Entry& entry : entries_) {
        if (entry.first == key)
            return &entry.second;
    }
    return nullptr;
}

void DownloadCacheFiles::ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // Steps over the inserted text, so replacing "a" by "aa" ends. An empty `from` would match
        // at every position and the loop would not.
        at += to.size();
    }
}

std::string DownloadCacheFiles::GenerateFileNameFromURL(std::string_view url) {
    std::string name(url);
    for (std::string_view part : kUrlPartsToReplace)
        ReplaceAll(name, part, kUrlReplacement);
    return name;
}

std::string DownloadCacheFiles::GenerateCacheFileNameFromURL(std::string_view url) {
    const std::string plain = GenerateFileNameFromURL(url);
    const std::size_t room = MAX_CACHE_FILE_NAME_BYTES - kUrlReplacement.size() - kHashDigits;
    std::string name(Utf8Prefix(plain, room));
    name += kUrlReplacement;
    // The digest covers the URL itself, not the plain name: "a.b" and "a/b" both become "a_b" and
    // differ only in these digits. Changing the cut or the digits makes copies already stored
    // unfindable.
    name += platform::Digest::Sha256Hex(url).substr(0, kHashDigits);
    return name;
}

std::string DownloadCacheFiles::MakeHeaderInfoFilePath(std::string_view downloadPath) {
    const std::size_t dot = downloadPath.rfind('.');
    const std::size_t slash = downloadPath.rfind('/');
    // Only a dot in the last path part counts: "/d/a.png" gives "/d/a_headerInfo.txt", while
    // "/d.x/a" keeps its full path.
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash))
        downloadPath = downloadPath.substr(0, dot);
    std::string path(downloadPath);
    path += HEADER_INFO_SUFFIX;
    return path;
}

std::string DownloadCacheFiles::WriteHeaderInfo(const DownloadHeaderMap& headers) {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : headers.entries()) {
        // A cookie is a credential: it never reaches the disk.
        if (platform::EqualsOrdinalIgnoreCase(key, "Set-Cookie"))
            continue;
        if (!first)
            out += ',';
        // Cleared only once a header is really written, so a skipped first header leaves no stray
        // comma.
        first = false;
        out += "\r\n\t\"";
        AppendEscaped(out, key);
        out += "\":\"";
        AppendEscaped(out, value);
        out += '"';
    }
    out += "\r\n}";
    return out;
}

std::string DownloadCacheFiles::StripHeaderInfo(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Only the pair is dropped; a lone CR or LF stays in the text.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        if (c == '\t' || c == '{' || c == '}')
            continue;
        out += c;
    }
    return out;
}

void DownloadCacheFiles::ReadHeaderInfoTokens(std::string_view stripped, DownloadHeaderMap& headers) {
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < stripped.size()) {
        // Everything between quoted tokens is skipped, so colons and commas are not checked; only
        // the order of tokens tells keys from values.
        if (stripped[i] != '"') {
            ++i;
            continue;
        }
        std::string token;
        bool closed = false;
        for (++i; i < stripped.size(); ++i) {
            const char c = stripped[i];
            // Tested before the closing quote, or an escaped quote would end the token early. A
            // backslash at the very end is kept as an ordinary character.
            if (c == '\\' && i + 1 < stripped.size()) {
                token += stripped[++i];
            } else if (c == '"') {
                closed = true;
                ++i;
                break;
            } else {
                token += c;
            }
        }
        // Tokens completed earlier are still used.
        if (!closed)
            break;
        tokens.push_back(std::move(token));
    }
    for (std::size_t t = 0; t + 1 < tokens.size(); t += 2)
        headers.Add(std::move(tokens[t]), std::move(tokens[t + 1]));
}

std::int64_t DownloadCacheFiles::ParseCacheControlSeconds(std::string_view value) {
    std::int64_t seconds = -1;
    std::size_t start = 0;
    // `<=` lets a trailing comma yield one last empty directive, which matches nothing; the final
    // step moves `start` past the end and stops the loop.
    while (start <= value.size()) {
        std::size_t end = value.find(',', start);
        if (end == std::string_view::npos)
            end = value.size();
        const std::string_view directive = value.substr(start, end - start);
        // Each matching directive overwrites the result: "no-cache, max-age=60" gives 60, and the
        // reverse order gives -1. The match is case sensitive, and a max-age without exactly one
        // "=" leaves the earlier result.
        if (directive.find("max-age") != std::string_view::npos) {
            const std::size_t equals = directive.find('=');
            // Exactly two parts: one "=".
            if (equals != std::string_view::npos &&
                directive.find('=', equals + 1) == std::string_view::npos) {
                const std::int32_t parsed = platform::TryParseInt32(directive.substr(equals + 1)).value_or(0);
                seconds = parsed == 0 ? -1 : parsed;
            }
        } else if (directive.find("no-cache") != std::string_view::npos ||
                   directive.find("no-store") != std::string_view::npos) {
            seconds = -1;
        }
        start = end + 1;
    }
    return seconds;
}
