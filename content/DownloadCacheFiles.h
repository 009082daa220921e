#pragma once
// DownloadCacheFiles: the names and formats of a download request's stored copies.
//
// - A URL's file name replaces "://", ".", "/", "?", "&" and "=" (in that order) by "_". Copies
//   shipped in the app package are made outside the program under exactly that plain name.
// - Copies the program writes (the persistent data folder) take the plain name cut to at most
//   183 bytes (at a UTF-8 character boundary), then "_" and the first 16 hexadecimal digits of
//   the URL's SHA-256: two URLs that replace to the same plain name never share a file, and a
//   name never exceeds 200 bytes however long the URL.
// - The header-info file of a copy: the copy's path, cut before a "." that follows its last
//   "/", with "_headerInfo.txt" appended.
// - Header-info text: "{", then per header CR LF TAB "key":"value" separated by ",", then
//   CR LF "}". A double quote or backslash inside a key or value is written with a backslash
//   before it, and the reader honours that; the reader drops every CR LF pair, TAB, "{" and "}"
//   (values included) before it walks the quoted tokens, which alternate key and value. A
//   "Set-Cookie" header is never written.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// Response headers in the order received; a key (compared exactly) is kept once, first value.
class DownloadHeaderMap {
public:
    using Entry = std::pair<std::string, std::string>;

    /// False (and nothing changes) when the key is already there.
    bool Add(std::string key, std::string value);
    /// The value of `key`, or null.
    const std::string* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    const std::vector<Entry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
};

class DownloadCacheFiles {
public:
    static constexpr std::size_t MAX_CACHE_FILE_NAME_BYTES = 200;
    static constexpr std::string_view HEADER_INFO_SUFFIX = "_headerInfo.txt";

    /// Replaces every occurrence of `from` (not empty) in `text` by `to`, left to right.
    static void ReplaceAll(std::string& text, std::string_view from, std::string_view to);

    /// The plain name of the URL (the package copies' name).
    static std::string GenerateFileNameFromURL(std::string_view url);
    /// The name of the copy the program writes for `url`.
    static std::string GenerateCacheFileNameFromURL(std::string_view url);
    /// The header-info file of the copy at `downloadPath`.
    static std::string MakeHeaderInfoFilePath(std::string_view downloadPath);

    /// The header-info text of `headers`.
    static std::string WriteHeaderInfo(const DownloadHeaderMap& headers);
    /// The text with every CR LF pair, TAB, "{" and "}" removed.
    static std::string StripHeaderInfo(std::string_view text);
    /// Adds the key-value pairs of stripped header-info text to `headers` (keys already there
    /// are kept; a last key without a value, or an unterminated token, is dropped).
    static void ReadHeaderInfoTokens(std::string_view stripped, DownloadHeaderMap& headers);

    /// The lifetime a CACHE-CONTROL value gives, in seconds: the last "max-age=N" or
    /// "no-cache"/"no-store" directive decides; a max-age of 0 or of text that is no integer,
    /// a "no-…" directive, or no matching directive at all give -1.
    static std::int64_t ParseCacheControlSeconds(std::string_view value);
};
