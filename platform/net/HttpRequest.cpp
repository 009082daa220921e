#include "platform/net/HttpRequest.h"

#include <algorithm>

#include "platform/core/Errors.h"
#include "platform/text/TextCase.h"

namespace platform {

namespace {

bool IsTokenChar(unsigned char c) {
    if (c >= '0' && c <= '9')
        return true;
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

void HttpRequest::SetRequestHeader(std::string_view name, std::string_view value) {
    if (name.empty() || !std::all_of(name.begin(), name.end(),
                                     [](char c) { return IsTokenChar(static_cast<unsigned char>(c)); })) {
        throw ArgumentError("Header name is not a valid HTTP token");
    }
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
        throw ArgumentError("Header value must not contain line breaks or NUL characters");
    }
    for (HttpHeader& header : headers_) {
        if (EqualsOrdinalIgnoreCase(header.name, name)) {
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

std::string HttpRequest::EncodeForm(const std::vector<HttpFormField>& fields) {
    std::string out;
    for (const HttpFormField& field : fields) {
        if (!out.empty())
            out += '&';
        AppendPercentEncoded(out, field.key);
        out += '=';
        AppendPercentEncoded(out, field.value);
    }
    return out;
}

}  // namespace platform
