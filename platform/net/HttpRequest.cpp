/*
 * Builds GET and POST requests as plain values and converts text between its raw, percent-encoded
 * and header-line forms. The form POST encodes its fields and then goes through the raw-bytes
 * POST, so both set method, body and content type in one place. Escaping and form encoding share
 * one byte encoder, which keeps their output identical. Header names and values are checked when
 * set, while URLs are stored unchecked.
 */
#include "platform/net/HttpRequest.h"

#include <algorithm>

#include "platform/core/Errors.h"
#include "platform/text/TextCase.h"

namespace platform {

namespace {

bool IsTokenChar(unsigned char c) {
    if (c >= '0' && c <= '9')
        return true;
    // Setting bit 0x20 folds upper-case ASCII letters onto lower case: 'A' (0x41) becomes 0x61.
    // Bytes from 0x80 up stay outside the range, so non-ASCII names are rejected.
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')
        return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool IsUnreserved(unsigned char c) {
    return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

void AppendPercentEncoded(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (char ch : text) {
        // Without the unsigned cast, a byte above 0x7F could be negative where char is signed and
        // index before kHex. Multi-byte UTF-8 is encoded byte by byte: C3 A9 gives "%C3%A9".
        auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
}

}  // namespace

HttpRequest HttpRequest::Get(std::string url) {
    HttpRequest request;
    request.url_ = std::move(url);
    return request;
}

HttpRequest HttpRequest::PostForm(std::string url, const std::vector<HttpFormField>& fields) {
    return PostBytes(std::move(url), EncodeForm(fields), std::string(kFormContentType));
}

HttpRequest HttpRequest::PostBytes(std::string url, std::string body, std::string contentType) {
    HttpRequest request;
    request.method_ = HttpMethod::Post;
    request.url_ = std::move(url);
    request.body_ = std::move(body);
    request.contentType_ = contentType.empty() ? std::string(kFormContentType) : std::move(contentType);
    return request;
}

namespace {

std::string_view TrimHeadText(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() &&
           (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

HttpHeadLine ReadHttpHeadLine(std::string_view text) {
    HttpHeadLine read;
    const std::string_view line = TrimHeadText(text);
    if (line.substr(0, 5) == "HTTP/") {
        read.kind = HttpHeadLine::Kind::Status;
        read.status = std::string(line);
    } else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
        const std::string_view name = TrimHeadText(line.substr(0, colon));
        if (!name.empty()) {
            read.kind = HttpHeadLine::Kind::Header;
            read.header = {std::string(name), std::string(TrimHeadText(line.substr(colon + 1)))};
        }
    }
    return read;
}

void HttpRequest::SetRequestHeader(std::string_view name, std::string_view value) {
    if (name.empty() || !std::all_of(name.begin(), name.end(),
                                     [](char c) { return IsTokenChar(static_cast<unsigned char>(c)); })) {
        throw ArgumentError("Header name is not a valid HTTP token");
    }
    // The explicit length 3 keeps the NUL in the searched set; a view built from the bare literal
    // would end before it. Both checks precede any change, so a throw leaves the headers as they
    // were.
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
        throw ArgumentError("Header value must not contain line breaks or NUL characters");
    }
    for (HttpHeader& header : headers_) {
        if (EqualsOrdinalIgnoreCase(header.name, name)) {
            // Only the value is replaced: the header keeps its position and the spelling of its
            // first name.
            header.value = std::string(value);
            return;
        }
    }
    headers_.push_back({std::string(name), std::string(value)});
}

std::optional<std::string> HttpRequest::GetRequestHeader(std::string_view name) const {
    for (const HttpHeader& header : headers_) {
        if (EqualsOrdinalIgnoreCase(header.name, name))
            return header.value;
    }
    return std::nullopt;
}

std::string HttpRequest::EscapeUrl(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendPercentEncoded(out, text);
    return out;
}

std::string HttpRequest::UnescapeUrl(std::string_view text) {
    auto hexValue = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text, so a trailing "%4" is copied literally.
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            // Skipping the digits makes this a single pass: "%2541" becomes "%41", not "A".
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string HttpRequest::EncodeForm(const std::vector<HttpFormField>& fields) {
    std::string out;
    for (const HttpFormField& field : fields) {
        // Even an empty field writes "=", so a non-empty output means that a field came before.
        if (!out.empty())
            out += '&';
        AppendPercentEncoded(out, field.key);
        out += '=';
        AppendPercentEncoded(out, field.value);
    }
    return out;
}

}  // namespace platform
