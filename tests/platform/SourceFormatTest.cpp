// The tree stays formatted: clang-format (the project's .clang-format) would change no source
// file. `make format` formats the tree.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/EngineHarness.h"

namespace {

namespace fs = std::filesystem;

// Within single quotes the shell takes everything literally except the quote itself. Each one is
// therefore written as a closing quote, an escaped quote and an opening quote: it's becomes
// 'it'\''s'.
std::string ShellQuote(const std::string& s) {
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs `command`, returning what it printed (standard output and error) and its exit status.
std::pair<std::string, int> RunCommand(const std::string& command) {
    std::string output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return {"could not run: " + command, -1};
    std::array<char, 4096> buffer{};
    // A line longer than the buffer arrives in several pieces, which are simply joined again.
    while (std::fgets(buffer.data(), buffer.size(), pipe))
        output += buffer.data();
    // pclose gives a wait status, not the plain exit code, so callers should only compare it with
    // 0.
    return {output, pclose(pipe)};
}

}  // namespace

TEST(SourceFormat, ClangFormatChangesNothing) {
    const fs::path root = kelmo::test::EngineHarness::SourcePath("");
    std::vector<std::string> files;
    for (const char* folder : {"platform", "foundation", "runtime", "ui", "content", "diagnostics", "game",
                               "app", "tests", "bench", "fuzz"}) {
        // Iterating over a folder that does not exist would throw.
        if (!fs::exists(root / folder))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const auto ext = entry.path().extension();
            if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp"))
                files.push_back(entry.path().string());
        }
    }
    // Without this check an empty file list would skip the loop below and pass.
    ASSERT_GT(files.size(), 100u) << "the source tree was not found at " << root;
    const auto [version, versionStatus] = RunCommand("clang-format --version");
    ASSERT_EQ(versionStatus, 0) << "clang-format is not installed (scripts/install-deps installs it): "
                                << version;

    std::string report;
    constexpr std::size_t kBatch = 64;  // keeps each command line short
    // With 150 files the batches cover 0 to 63, 64 to 127 and 128 to 149; std::min ends the last
    // one at the list's end.
    for (std::size_t i = 0; i < files.size(); i += kBatch) {
        // A dry run writes no file, and -Werror turns each needed change into a failing status,
        // which is what the check below reads.
        std::string command = "cd " + ShellQuote(root.string()) + " && clang-format --dry-run -Werror";
        for (std::size_t j = i; j < std::min(files.size(), i + kBatch); ++j)
            command += " " + ShellQuote(files[j]);
        const auto [output, status] = RunCommand(command);
        if (status != 0)
            report += output;
    }
    EXPECT_TRUE(report.empty()) << "run `make format`:\n" << report.substr(0, 4000);
}
