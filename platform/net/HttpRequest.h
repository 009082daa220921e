#pragma once
// HttpRequest: an HTTP request that has not been sent yet, as a plain value: method, URL,
// request headers, body with its content type, how the response body is received, and a
// time-out. `HttpClient::Send` turns it into a running `HttpOperation`.
//
// URLs: "http://" and "https://" go over the network (https always verifies the server);
// "file://PATH" reads the device file at the absolute PATH; "jar:file://PACKAGE!/assets/ENTRY"
// reads ENTRY inside the app package (see FileUrl.h). Any other scheme fails when sent.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class HttpMethod { Get, Post };

/// What the client does with the response body. Every receiver keeps the raw bytes.
enum class HttpReceiver {
    RawBytes,
    /// Decodes a PNG or JPEG texture once the response is complete (`HttpOperation::texture()`).
    Texture,
    /// Opens a bundle from the bytes once the response is complete (`HttpOperation::bundle()`).
    Bundle,
};

struct HttpHeader {
    std::string name;
    std::string value;
};

/// One line of a response head as the transfer hands it over, line end included or not.
struct HttpHeadLine {
    enum class Kind {
        /// "HTTP/..." (a new response begins: a redirect's or an interim one's headers end).
        Status,
        /// "Name: value", the name and value trimmed of blanks, the name never empty.
        Header,
        /// Anything else, such as the blank line that ends the head.
        Other,
    };
    Kind kind = Kind::Other;
    /// The trimmed status line, for `Status`.
    std::string status;
    /// The header, for `Header`.
    HttpHeader header;
};

/// Reads one line of a response head.
HttpHeadLine ReadHttpHeadLine(std::string_view line);

struct HttpFormField {
    std::string key;
    std::string value;
};

/// Content type of a form POST.
inline constexpr std::string_view kFormContentType = "application/x-www-form-urlencoded";

class HttpRequest {
public:
    /// A GET of `url`.
    static HttpRequest Get(std::string url);
    /// A POST of the fields, in order, percent-encoded as "key=value" joined by "&", with the
    /// form content type.
    static HttpRequest PostForm(std::string url, const std::vector<HttpFormField>& fields);
    /// A POST whose body is `body` exactly. An empty `contentType` sends the form content type.
    static HttpRequest PostBytes(std::string url, std::string body, std::string contentType);

    /// Sets a request header, replacing one of the same name (names compare case-insensitively).
    /// Throws ArgumentError when the name is not an HTTP token or the value holds a line break
    /// or a NUL character (either would let the value add headers of its own).
    void SetRequestHeader(std::string_view name, std::string_view value);
    /// The value of the request header `name` (case-insensitive), or nothing.
    std::optional<std::string> GetRequestHeader(std::string_view name) const;

    void SetReceiver(HttpReceiver receiver) { receiver_ = receiver; }
    /// Seconds from Send until the request is ended with the error "Request timed out"; zero or
    /// less (the default): no time-out.
    void SetTimeout(double seconds) { timeoutSeconds_ = seconds; }

    HttpMethod method() const { return method_; }
    const std::string& url() const { return url_; }
    const std::vector<HttpHeader>& headers() const { return headers_; }
    /// The POST body (empty for a GET).
    const std::string& body() const { return body_; }
    /// The POST body's content type (empty for a GET).
    const std::string& contentType() const { return contentType_; }
    HttpReceiver receiver() const { return receiver_; }
    double timeoutSeconds() const { return timeoutSeconds_; }

    /// "key=value&..." with keys and values percent-encoded (letters, digits and "-._~" kept;
    /// a blank becomes "%20").
    static std::string EncodeForm(const std::vector<HttpFormField>& fields);
    /// `text` percent-encoded as a form key or value is (letters, digits and "-._~" kept, every
    /// other byte as "%XX" in upper-case hex).
    static std::string EscapeUrl(std::string_view text);
    /// The inverse of `EscapeUrl`: each "%XX" (hex digits of either case) becomes its byte; a
    /// "%" not followed by two hex digits stays as it is, and "+" is kept.
    static std::string UnescapeUrl(std::string_view text);

private:
    HttpMethod method_ = HttpMethod::Get;
    std::string url_;
    std::vector<HttpHeader> headers_;
    std::string body_;
    std::string contentType_;
    HttpReceiver receiver_ = HttpReceiver::RawBytes;
    double timeoutSeconds_ = 0;
};

}  // namespace platform
