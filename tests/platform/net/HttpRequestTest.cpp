#include <gtest/gtest.h>

#include "platform/net/HttpRequest.h"

using platform::HttpFormField;
using platform::HttpRequest;

TEST(HttpRequest, FormPostKeepsFieldOrderAndEncodesTheBody) {
    HttpRequest request = HttpRequest::PostForm(
        "https://example.org/submit", {{"name", "Ann Lee"}, {"q", "a&b=c"}, {"x", "caf\xC3\xA9~*"}});
    EXPECT_EQ(request.method(), "POST");
    EXPECT_EQ(request.url(), "https://example.org/submit");
    EXPECT_EQ(request.form(),
              (std::vector<HttpFormField>{{"name", "Ann Lee"}, {"q", "a&b=c"}, {"x", "caf\xC3\xA9~*"}}));
    EXPECT_EQ(request.body(), "name=Ann+Lee&q=a%26b%3Dc&x=caf%C3%A9%7E*");
    EXPECT_EQ(request.GetRequestHeader("content-type"), "application/x-www-form-urlencoded");
}

TEST(HttpRequest, HeadersReplaceByCaseInsensitiveName) {
    HttpRequest request("GET", "https://example.org/");
    EXPECT_EQ(request.body(), "");
    request.SetRequestHeader("Accept", "text/plain");
    request.SetRequestHeader("ACCEPT", "text/html");
    ASSERT_EQ(request.headers().size(), 1u);
    EXPECT_EQ(request.headers()[0].first, "Accept");
    EXPECT_EQ(request.GetRequestHeader("accept"), "text/html");
    EXPECT_EQ(request.GetRequestHeader("Missing"), "");
}
