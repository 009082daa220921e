/*
 * Checks which addresses may be opened and what is recorded or logged for each. An accepted
 * address is added to the opened list and logged; a refused one leaves the list alone and logs one
 * error. The headless harness supplies the log that both tests read.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/device/UrlOpener.h"
#include "tests/support/EngineHarness.h"

using namespace platform;

namespace {

TEST(UrlOpener, OpensOnlyHttpAndHttpsAddressesWithAHost) {
    kelmo::test::EngineHarness h;
    struct Case {
        std::string url;
        bool opens;
    };
    // The scheme matches in either case, and a user or port does not stand in for a host. The row
    // with a zero byte gives its length, 22, because a plain literal would end at that byte.
    const Case cases[] = {
        {"http://example.com", true},
        {"https://example.com/terms?lang=en#top", true},
        {"HTTPS://Example.com", true},
        {"https://user@example.com:8443/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:crew@example.com", false},
        {"example.com", false},
        {"//example.com", false},
        {"", false},
        {"http://", false},
        {"https:///path", false},
        {"http://:80/", false},
        {"https://user@/", false},
        {"https://example.com/a b", false},
        {"https://exa\tmple.com", false},
        {"https://example.com/\r\nSet-Cookie:x", false},
        {std::string("https://example.com/\0x", 22), false},
        {"https://example.com/\x7F", false},
    };
    std::size_t openedCount = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(UrlOpener::IsOpenable(c.url), c.opens) << c.url;
        EXPECT_EQ(UrlOpener::Open(c.url), c.opens) << c.url;
        if (c.opens) {
            ++openedCount;
            // Asserted, not just expected, because back() needs a list that is not empty.
            ASSERT_EQ(UrlOpener::opened().size(), openedCount);
            EXPECT_EQ(UrlOpener::opened().back(), c.url);
        }
    }
    EXPECT_EQ(UrlOpener::opened().size(), openedCount);
    // With 19 rows and 4 opened this is 15 errors, so IsOpenable adds none of its own.
    EXPECT_EQ(h.log().Count(LogType::Error), std::size(cases) - openedCount);
    EXPECT_TRUE(h.log().Contains(LogType::Log, "Opening http://example.com"));
}

TEST(UrlOpener, ARefusedAddressCannotForgeLogLines) {
    kelmo::test::EngineHarness h;
    EXPECT_FALSE(UrlOpener::Open("https://example.com/\r\nOpening https://evil.example"));
    ASSERT_EQ(h.log().entries().size(), 1u);
    const std::string& message = h.log().entries()[0].message;
    EXPECT_EQ(message.find('\n'), std::string::npos);
    // The line break stays visible as escaped text, which keeps the whole message on one line.
    EXPECT_NE(message.find("\\x0D\\x0AOpening"), std::string::npos) << message;
    EXPECT_TRUE(UrlOpener::opened().empty());
}

}  // namespace
