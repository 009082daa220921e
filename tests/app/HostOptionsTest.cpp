/*
 * Checks how command-line arguments become host options and how the content folder is then chosen.
 * Parsing yields either options or an empty result with a message in the caller's error string.
 * Folder lookup first builds an ordered candidate list, then resolves it, with a folder given in
 * the options taking precedence.
 */
#include <gtest/gtest.h>

#include "app/HostOptions.h"

using kelmo::app::ParseHostOptions;

namespace {

TEST(HostOptions, ParsesFramesDataDirAssetsAndSeed) {
    std::string error;
    // The seed is 2^32 - 1, the largest 32-bit unsigned value; the refused cases below hold the
    // next number up.
    auto options = ParseHostOptions(
        {"--frames", "42", "--data-dir", "/tmp/x", "--assets", "/opt/content", "--seed", "4294967295"},
        error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->frames, 42);
    EXPECT_EQ(options->dataDir, "/tmp/x");
    EXPECT_EQ(options->assetsDir, "/opt/content");
    EXPECT_EQ(options->seed, 4294967295u);
    auto defaults = ParseHostOptions({}, error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->frames, 600);
    EXPECT_FALSE(defaults->dataDir);
    EXPECT_FALSE(defaults->assetsDir);
    EXPECT_FALSE(defaults->seed);
    // A seed of 0 counts as given, unlike the unset seed of the defaults, so test for presence and
    // not for a nonzero value.
    EXPECT_EQ(ParseHostOptions({"--seed", "0"}, error)->seed, 0u);
    EXPECT_FALSE(defaults->inputScript);
    EXPECT_EQ(ParseHostOptions({"--input", "a.txt"}, error)->inputScript, "a.txt");
    // A repeated option is accepted and the last value wins.
    EXPECT_EQ(ParseHostOptions({"--input", "a.txt", "--input", "b.txt"}, error)->inputScript, "b.txt");
    EXPECT_FALSE(defaults->autoplay);
}

TEST(HostOptions, AutoplayRunsToItsFrameCapUnlessFramesSaysOtherwise) {
    std::string error;
    const auto autoplay = ParseHostOptions({"--autoplay", "--seed", "1"}, error);
    ASSERT_TRUE(autoplay) << error;
    EXPECT_TRUE(autoplay->autoplay);
    EXPECT_EQ(autoplay->frames, kelmo::app::HostOptions::kAutoplayFrameCap);
    EXPECT_FALSE(autoplay->dataDir) << "the host makes a fresh one";
    // Both orders are tried because the autoplay cap must replace only the default count, never an
    // explicit one, whichever argument is read first.
    for (const auto& args : std::vector<std::vector<std::string>>{{"--frames", "50", "--autoplay"},
                                                                  {"--autoplay", "--frames", "50"}})
        EXPECT_EQ(ParseHostOptions(args, error)->frames, 50);
}

TEST(HostOptions, ContentIsLookedForInTheInstalledLayoutThenTheDevelopmentFolder) {
    // The installed folder is derived from the executable's path: /usr/local/bin/kelmo loses
    // bin/kelmo and gains share/kelmo/assets. It precedes the development folder.
    EXPECT_EQ(kelmo::app::ContentFolderCandidates("/usr/local/bin/kelmo", "/src/assets"),
              (std::vector<std::string>{"/usr/local/share/kelmo/assets", "/src/assets"}));
    // Empty paths add no candidates.
    EXPECT_EQ(kelmo::app::ContentFolderCandidates("", ""), std::vector<std::string>{});

    std::string error;
    kelmo::app::HostOptions options;
    EXPECT_FALSE(kelmo::app::ResolveContentFolder(options, {"/nonexistent/a", "/nonexistent/b"}, error));
    // The message quotes each folder tried, in search order.
    EXPECT_NE(error.find("\"/nonexistent/a\" \"/nonexistent/b\""), std::string::npos) << error;
    // A missing candidate is skipped and the next one used.
    EXPECT_EQ(kelmo::app::ResolveContentFolder(options, {"/nonexistent/a", KELMO_SOURCE_ASSETS}, error),
              KELMO_SOURCE_ASSETS);
    options.assetsDir = "/nonexistent/given";  // a folder named on the command line is never passed over
    EXPECT_FALSE(kelmo::app::ResolveContentFolder(options, {KELMO_SOURCE_ASSETS}, error));
    EXPECT_NE(error.find("holds no content"), std::string::npos) << error;
}

TEST(HostOptions, RefusesMalformedArguments) {
    // Covers missing and empty values, an unknown option, numbers with trailing text, and numbers
    // out of range: frames must be at least 1, and a seed must fit 32 unsigned bits.
    const std::vector<std::vector<std::string>> cases = {
        {"--frames"},
        {"--frames", "0"},
        {"--frames", "-3"},
        {"--frames", "12x"},
        {"--frames", "99999999999"},
        {"--data-dir"},
        {"--data-dir", ""},
        {"--unknown"},
        {"--assets"},
        {"--assets", ""},
        {"--seed"},
        {"--seed", "-1"},
        {"--seed", "4294967296"},
        {"--seed", "12x"},
        {"--seed", ""},
        {"--input"},
        {"--input", ""},
    };
    for (const auto& args : cases) {
        // Fresh for each case, so a message left by an earlier refusal cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(ParseHostOptions(args, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
