/*
 * Writes, overwrites and provokes failures against real files in a temporary folder, then reads
 * back the contents and counts the folder's entries. The entry count shows that no temporary file
 * remains, whether the write succeeded or threw.
 */
#include "platform/io/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Errors.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::size_t EntryCount(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(AtomicFile, WritesAndReplacesTheWholeFile) {
    kelmo::test::TempFolder folder;
    const fs::path file = fs::path(folder.path()) / "copy.bin";
    // The explicit length 10 (5 + 1 + 4) carries the text past its zero byte; built from the
    // literal alone, the string would stop at "first".
    platform::WriteFileAtomically(file.string(), std::string("first\0text", 10));
    EXPECT_EQ(ReadAll(file), std::string("first\0text", 10));
    platform::WriteFileAtomically(file.string(), "");
    EXPECT_EQ(ReadAll(file), "");
    EXPECT_EQ(EntryCount(folder.path()), 1u);  // no temporary file stays
}

TEST(AtomicFile, FailureLeavesTheTargetAndNoTemporaryFile) {
    kelmo::test::TempFolder folder;
    const fs::path occupied = fs::path(folder.path()) / "occupied";
    // A folder with something in it stands at the target path, so a file cannot take its place and
    // the write has to throw.
    fs::create_directories(occupied / "inside");
    EXPECT_THROW(platform::WriteFileAtomically(occupied.string(), "x"), platform::IOError);
    EXPECT_TRUE(fs::is_directory(occupied / "inside"));
    EXPECT_EQ(EntryCount(folder.path()), 1u);

    const fs::path missingFolder = fs::path(folder.path()) / "missing" / "file";
    EXPECT_THROW(platform::WriteFileAtomically(missingFolder.string(), "x"), platform::IOError);
    EXPECT_THROW(platform::WriteFileAtomically("", "x"), platform::IOError);
}

}  // namespace
