#include "platform/net/HttpRequest.h"

#include "platform/text/TextCase.h"

namespace platform {

namespace {
// application/x-www-form-urlencoded: letters, digits and "*-._" stay, a blank becomes "+",
// every other byte "%XX".
void AppendFormEncoded(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '*' || c == '-' || c == '.' || c == '_';
        if (plain) {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
}
}  // namespace

HttpRequest HttpRequest::PostForm(std::string url, std::vector<HttpFormField> fields) {
    HttpRequest request("POST", std::move(url));
    request.form_ = std::move(fields);
    request.SetRequestHeader("Content-Type", "application/x-www-form-urlencoded");
    return request;
}

void HttpRequest::SetRequestHeader(std::string name, std::string value) {
    for (auto& [existing, existingValue] : headers_) {
        if (EqualsOrdinalIgnoreCase(existing, name)) {
            existingValue = std::move(value);
            return;
        }
    }
    headers_.emplace_back(std::move(name), std::move(value));
}

std::string HttpRequest::GetRequestHeader(std::string_view name) const {
    for (const auto& [existing, value] : headers_) {
        if (EqualsOrdinalIgnoreCase(existing, name))
            return value;
    }
    return {};
}

std::string HttpRequest::body() const {
    std::string out;
    for (const HttpFormField& field : form_) {
        if (!out.empty())
            out += '&';
        AppendFormEncoded(out, field.name);
        out += '=';
        AppendFormEncoded(out, field.value);
    }
    return out;
}

}  // namespace platform
