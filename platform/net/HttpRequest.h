#pragma once
// HttpRequest: an HTTP request as a value, built now and sent later by the HTTP client: the
// method, the URL, an optional form body (fields in order) and the request headers.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct HttpFormField {
    std::string name;
    std::string value;
    friend bool operator==(const HttpFormField&, const HttpFormField&) = default;
};

class HttpRequest {
public:
    HttpRequest() = default;
    HttpRequest(std::string method, std::string url) : method_(std::move(method)), url_(std::move(url)) {}

    /// A POST of `url` whose body is a form with these fields, in order; the request carries
    /// the header Content-Type: application/x-www-form-urlencoded.
    static HttpRequest PostForm(std::string url, std::vector<HttpFormField> fields);

    const std::string& method() const { return method_; }
    const std::string& url() const { return url_; }
    const std::vector<HttpFormField>& form() const { return form_; }
    const std::vector<std::pair<std::string, std::string>>& headers() const { return headers_; }

    /// Sets a header, replacing one of the same name (names compare case-insensitively).
    void SetRequestHeader(std::string name, std::string value);
    /// The header's value, or empty when it is not set.
    std::string GetRequestHeader(std::string_view name) const;

    /// The body as sent: the form fields URL-encoded ("a=1&b=x+y%26z"); empty without a form.
    std::string body() const;

private:
    std::string method_ = "GET";
    std::string url_;
    std::vector<HttpFormField> form_;
    std::vector<std::pair<std::string, std::string>> headers_;
};

}  // namespace platform
