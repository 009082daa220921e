/*
 * Checks that boot parameters are absent here and how a URL text is completed.
 */
#include <gtest/gtest.h>

#include "platform/io/Paths.h"
#include "runtime/startup/BootParams.h"
#include "tests/support/EngineHarness.h"

namespace {

TEST(BootParams, NoBootParametersExistOnThisPlatform) {
    EXPECT_FALSE(BootParams::GetBootParam("level").has_value());
    EXPECT_FALSE(BootParams::GetBootParam("level", false).has_value());
}

// The text is unescaped before the scheme is looked for, so "http%3A%2F%2F" counts as a web
// address. Malformed escapes such as "%zz" stay as they are. The data path begins with a slash of
// its own, hence four slashes after "file:".
TEST(BootParams, ValidateUrlKeepsWebAddressesAndPlacesFileNamesBelowTheDataPath) {
    kelmo::test::EngineHarness h;
    platform::Paths::SetAppPackagePath("/opt/my%20app/assets");
    EXPECT_EQ(BootParams::FULL_DATA_PATH(), "file:////opt/my%20app/assets");
    struct Case {
        const char* url;
        const char* expected;
    };
    const Case cases[] = {
        {"https://example.org/a%20b?x=1", "https://example.org/a b?x=1"},
        {"http%3A%2F%2Fexample.org%2Fp", "http://example.org/p"},
        {"my%20level.bundle", "file:////opt/my app/assets/my level.bundle"},
        {"100%", "file:////opt/my app/assets/100%"},
        {"bad%zzescape", "file:////opt/my app/assets/bad%zzescape"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(BootParams::ValidateURL(c.url), c.expected);
    }
}

}  // namespace
