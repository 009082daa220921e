#include <gtest/gtest.h>

#include "app/HostOptions.h"

using kelmo::app::ParseHostOptions;

namespace {

TEST(HostOptions, ParsesFramesAndDataDir) {
    std::string error;
    auto options = ParseHostOptions({"--frames", "42", "--data-dir", "/tmp/x"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->frames, 42);
    EXPECT_EQ(options->dataDir, "/tmp/x");
    auto defaults = ParseHostOptions({}, error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->frames, 600);
    EXPECT_FALSE(defaults->dataDir);
}

TEST(HostOptions, RefusesMalformedArguments) {
    const std::vector<std::vector<std::string>> cases = {
        {"--frames"}, {"--frames", "0"}, {"--frames", "-3"}, {"--frames", "12x"}, {"--frames", "99999999999"},
        {"--data-dir"}, {"--data-dir", ""}, {"--unknown"},
    };
    for (const auto& args : cases) {
        std::string error;
        EXPECT_FALSE(ParseHostOptions(args, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
