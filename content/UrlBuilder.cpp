/*
 * Builds a URL in one growing string, with _lastPart as a small state machine that decides which
 * part may follow. The append calls check the state through Require before touching the string,
 * add their own separators and then record the new state. SetUrl enters the machine midway by
 * deriving the state from existing text, so building can continue from a given URL.
 */
#include "content/UrlBuilder.h"

#include "platform/core/Errors.h"
#include "platform/net/HttpRequest.h"

namespace VeskaEngine {

std::string_view UrlBuilder::PartName(EPart part) {
    switch (part) {
        case EPart::NULL_:
            return "NULL";
        case EPart::SCHEME:
            return "SCHEME";
        case EPart::AUTH:
            return "AUTH";
        case EPart::PATH:
            return "PATH";
        case EPart::QUERY:
            return "QUERY";
    }
    return "";
}

UrlBuilder::EPart UrlBuilder::GetLastPart(std::string_view url) {
    if (url.find('?') != std::string_view::npos)
        return EPart::QUERY;
    const std::size_t slash = url.rfind('/');
    if (slash == std::string_view::npos)
        return url.find(':') != std::string_view::npos ? EPart::SCHEME : EPart::NULL_;
    // Also keeps the index slash - 1 below within the text.
    if (slash < 2)
        throw platform::ArgumentError("Invalid slash placement: " + std::to_string(slash));
    return url[slash - 1] == '/' ? EPart::AUTH : EPart::PATH;
}

std::string UrlBuilder::UrlEncode(std::string_view str) {
    return platform::HttpRequest::EscapeUrl(str);
}

void UrlBuilder::Require(bool allowed) const {
    if (!allowed)
        throw platform::InvalidOperationError("Invalid call. _lastPart = " +
                                              std::string(PartName(_lastPart)));
}

void UrlBuilder::Reset() {
    _sb.clear();
    _lastPart = EPart::NULL_;
}

UrlBuilder& UrlBuilder::SetUrl(std::string_view url) {
    const EPart last = GetLastPart(url);  // may throw: the buffer is changed only after it
    _sb.assign(url);
    _lastPart = last;
    return *this;
}

UrlBuilder& UrlBuilder::AppendScheme(std::string_view scheme) {
    Require(_lastPart == EPart::NULL_);
    _sb.append(scheme).append(":");
    _lastPart = EPart::SCHEME;
    return *this;
}

UrlBuilder& UrlBuilder::AppendAuthority(std::string_view host, const std::optional<std::string>& user,
                                        int port) {
    Require(_lastPart == EPart::SCHEME);
    _sb += "//";
    // A null and an empty user both leave out the "@". Port 0 is written, a negative one is not:
    // user "u", host "h", port 80 give "//u@h:80".
    if (user && !user->empty())
        _sb.append(*user).append("@");
    _sb.append(host);
    if (port >= 0)
        _sb.append(":").append(std::to_string(port));
    _lastPart = EPart::AUTH;
    return *this;
}

UrlBuilder& UrlBuilder::AppendPath(std::string_view path) {
    Require(_lastPart == EPart::SCHEME || _lastPart == EPart::AUTH || _lastPart == EPart::PATH);
    if (path.empty())
        throw platform::IndexOutOfRangeError("The path is empty");
    // "a" and "/a" both add "/a".
    if (path.front() != '/')
        _sb += '/';
    _sb.append(path);
    _lastPart = EPart::PATH;
    return *this;
}

UrlBuilder& UrlBuilder::AppendQuery(std::string_view key, std::string_view value, bool doUrlEncode) {
    Require(_lastPart == EPart::PATH || _lastPart == EPart::QUERY);
    // The first pair after a path opens the query, later ones extend it: "/a" becomes "/a?k=1",
    // then "/a?k=1&m=2".
    _sb += _lastPart == EPart::PATH ? '?' : '&';
    _sb.append(doUrlEncode ? UrlEncode(key) : std::string(key));
    _sb += '=';
    _sb.append(doUrlEncode ? UrlEncode(value) : std::string(value));
    _lastPart = EPart::QUERY;
    return *this;
}

}  // namespace VeskaEngine
