/*
 * Checks how requests are built and how header lines of a response are read, without an engine or
 * a network. The factory functions set the method, body and content type, and SetRequestHeader
 * then adds to the request or replaces what it holds. The escaping functions are tested directly
 * and through the form encoding built on them. The cases concentrate on input that is easy to get
 * wrong: empty names, zero bytes, non-ASCII text and broken escapes.
 */
#include "platform/net/HttpRequest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Errors.h"

using platform::HttpFormField;
using platform::HttpMethod;
using platform::HttpRequest;

TEST(HttpRequest, FormPostEncodesFieldsInOrder) {
    HttpRequest request = HttpRequest::PostForm(
        "http://example.test/score", {{"name", "Kai Lund"}, {"sym", "a&b=c+d/é"}, {"", ""}, {"n", "1"}});
    EXPECT_EQ(request.method(), HttpMethod::Post);
    // "é" is escaped byte by byte from its UTF-8 form, giving "%C3%A9", and a field with an empty
    // name and value still leaves its "=".
    EXPECT_EQ(request.body(), "name=Kai%20Lund&sym=a%26b%3Dc%2Bd%2F%C3%A9&=&n=1");
    EXPECT_EQ(request.contentType(), "application/x-www-form-urlencoded");
    EXPECT_EQ(HttpRequest::EncodeForm({}), "");
    // Letters, digits and "-._~" pass through unescaped.
    EXPECT_EQ(HttpRequest::EncodeForm({{"a-b.c_d~", "-._~09AZaz"}}), "a-b.c_d~=-._~09AZaz");
}

TEST(HttpRequest, RawPostKeepsBytesAndDefaultsToTheFormContentType) {
    // 7 characters of JSON, a zero byte and 0xFF make 9; without the length the text would end at
    // the zero byte.
    const std::string bytes("{\"a\":1}\0\xFF", 9);
    HttpRequest typed = HttpRequest::PostBytes("http://example.test/", bytes, "application/json");
    EXPECT_EQ(typed.body(), bytes);
    EXPECT_EQ(typed.contentType(), "application/json");
    EXPECT_EQ(HttpRequest::PostBytes("http://example.test/", "x", "").contentType(),
              "application/x-www-form-urlencoded");

    HttpRequest get = HttpRequest::Get("http://example.test/");
    EXPECT_EQ(get.method(), HttpMethod::Get);
    EXPECT_TRUE(get.body().empty());
    EXPECT_TRUE(get.contentType().empty());
}

TEST(HttpRequest, HeadersReplaceByCaseInsensitiveName) {
    HttpRequest request = HttpRequest::Get("http://example.test/");
    request.SetRequestHeader("X-Token", "one");
    request.SetRequestHeader("Accept", "*/*");
    request.SetRequestHeader("x-token", "two");
    ASSERT_EQ(request.headers().size(), 2u);
    EXPECT_EQ(request.headers()[0].name, "X-Token");
    // A replacement keeps the position and the spelling of the first call and changes just the
    // value.
    EXPECT_EQ(request.headers()[0].value, "two");
    EXPECT_EQ(request.GetRequestHeader("X-TOKEN"), "two");
    EXPECT_FALSE(request.GetRequestHeader("Cookie"));
    request.SetRequestHeader("Empty", "");
    // An empty value is stored as such, unlike the missing Cookie, which gives no value.
    EXPECT_EQ(request.GetRequestHeader("empty"), "");
}

TEST(HttpRequest, HeadersThatCouldInjectLinesAreRefused) {
    // Line breaks and zero bytes in a value are refused, as are a space, a colon, a line break or
    // nothing at all in a name.
    const struct {
        std::string name;
        std::string value;
    } cases[] = {
        {"X-A", "v\r\nX-Injected: 1"},
        {"X-A", "v\nX-Injected: 1"},
        {"X-A", std::string("v\0w", 3)},
        {"X A", "v"},
        {"X-A:", "v"},
        {"", "v"},
        {"X-A\r\n", "v"},
    };
    for (const auto& c : cases) {
        HttpRequest request = HttpRequest::Get("http://example.test/");
        EXPECT_THROW(request.SetRequestHeader(c.name, c.value), platform::ArgumentError) << c.name;
        // The check comes before the change, so a refused header leaves the request as it was.
        EXPECT_TRUE(request.headers().empty());
    }
}

TEST(HttpRequest, ResponseHeadLinesReadAsStatusHeaderOrNothing) {
    using Kind = platform::HttpHeadLine::Kind;
    struct Case {
        const char* line;
        Kind kind;
        const char* first;   // the status line or the header name
        const char* second;  // the header value
    };
    // A header is split at its first colon and trimmed on both sides, so "  Spaced \t:  a: b "
    // gives "Spaced" and "a: b". Without a colon, or with a blank name, the line counts as Other.
    const Case cases[] = {
        {"HTTP/1.1 200 OK\r\n", Kind::Status, "HTTP/1.1 200 OK", ""},
        {"Content-Type: text/plain\r\n", Kind::Header, "Content-Type", "text/plain"},
        {"X-Empty:\r\n", Kind::Header, "X-Empty", ""},
        {"  Spaced \t:  a: b \r\n", Kind::Header, "Spaced", "a: b"},
        {"\r\n", Kind::Other, "", ""},
        {"no colon here", Kind::Other, "", ""},
        {": value without a name", Kind::Other, "", ""},
        {" \t : blank name", Kind::Other, "", ""},
        {"", Kind::Other, "", ""},
    };
    for (const Case& c : cases) {
        const platform::HttpHeadLine read = platform::ReadHttpHeadLine(c.line);
        EXPECT_EQ(read.kind, c.kind) << c.line;
        // The fields are compared just for the kind they belong to.
        if (c.kind == Kind::Status) {
            EXPECT_EQ(read.status, c.first);
        }
        if (c.kind == Kind::Header) {
            EXPECT_EQ(read.header.name, c.first);
            EXPECT_EQ(read.header.value, c.second);
        }
    }
}

namespace {

TEST(HttpRequest, UrlEscapeAndUnescapeAreInverses) {
    // "%41" is the telling case: its percent sign must itself be escaped, to "%2541", or
    // unescaping would return "A".
    const std::vector<std::string> texts = {
        "", "plain-._~", "a b&c=d", "100%", "%41", "caf\xC3\xA9", std::string("\0\xFF", 2)};
    for (const std::string& text : texts) {
        const std::string escaped = platform::HttpRequest::EscapeUrl(text);
        EXPECT_EQ(
            escaped.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~%"),
            std::string::npos)
            << escaped;
        EXPECT_EQ(platform::HttpRequest::UnescapeUrl(escaped), text);
    }
    EXPECT_EQ(platform::HttpRequest::EscapeUrl("a b"), "a%20b");
    EXPECT_EQ(platform::HttpRequest::EncodeForm({{"a b", "c"}}),
              platform::HttpRequest::EscapeUrl("a b") + "=c");
    struct Case {
        const char* text;
        const char* unescaped;
    };
    // Hex digits may be in either case, incomplete or invalid escapes stay as they are, and "+" is
    // not turned into a space.
    for (const Case& c : {Case{"%41%62", "Ab"}, Case{"%4a", "J"}, Case{"100%", "100%"}, Case{"%2", "%2"},
                          Case{"%zz%", "%zz%"}, Case{"a+b", "a+b"}}) {
        EXPECT_EQ(platform::HttpRequest::UnescapeUrl(c.text), c.unescaped) << c.text;
    }
}

}  // namespace
