#pragma once
// VeskaEngine::UrlBuilder: assembles a URL part by part (scheme, authority, path, query) and
// refuses parts given out of order. Every appending call returns the builder for chaining; a
// refused call throws and leaves the buffer as it was:
// - a part not allowed after the last one: InvalidOperationError "Invalid call. _lastPart = NAME";
// - a URL whose last "/" stands at index 0 or 1 (`SetUrl`, `GetLastPart`): ArgumentError
//   "Invalid slash placement: INDEX";
// - an empty path: IndexOutOfRangeError.
// Keys and values of queries are URL-escaped by default with the HTTP client's escaping.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace VeskaEngine {

class UrlBuilder {
public:
    enum class EPart : std::int32_t { NULL_ = 0, SCHEME = 1, AUTH = 2, PATH = 3, QUERY = 4 };

    static constexpr std::string_view LOG_TAG = "[UrlBuilder] ";

    UrlBuilder() = default;
    explicit UrlBuilder(std::string_view url) { SetUrl(url); }

    UrlBuilder& SetUrl(std::string_view url);
    void Reset();
    UrlBuilder& AppendScheme(std::string_view scheme);
    UrlBuilder& AppendAuthority(std::string_view host, const std::optional<std::string>& user = std::nullopt,
                                int port = -1);
    UrlBuilder& AppendPath(std::string_view path);
    UrlBuilder& AppendQuery(std::string_view key, std::string_view value, bool doUrlEncode = true);
    std::string ToString() const { return _sb; }
    EPart _pLastPart() const { return _lastPart; }

    static EPart GetLastPart(std::string_view url);
    static std::string UrlEncode(std::string_view str);
    /// "NULL", "SCHEME", "AUTH", "PATH", "QUERY".
    static std::string_view PartName(EPart part);

private:
    void Require(bool allowed) const;

    std::string _sb;
    EPart _lastPart = EPart::NULL_;
};

}  // namespace VeskaEngine
