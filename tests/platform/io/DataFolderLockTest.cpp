/*
 * Checks that one claim on a data folder excludes a second, and that a claim ends with the lock
 * object's scope although its file stays on disk. Claims go through a helper that turns a refusal
 * into its message. The case that needs an unwritable folder runs that helper in a child process.
 */
#include "platform/io/DataFolderLock.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace {

using platform::DataFolderLock;
using platform::DataFolderLockError;

// Gives the refusal's message, or nullopt if the claim succeeded. The lock is local, so a
// successful claim is released before the caller sees the result.
std::optional<std::string> ClaimError(const std::string& folder) {
    try {
        DataFolderLock lock(folder);
        return std::nullopt;
    } catch (const DataFolderLockError& e) {
        return std::string(e.what());
    }
}

TEST(DataFolderLock, OneClaimAtATimeAndFreeAgainOnceReleased) {
    kelmo::test::TempFolder folder;
    {
        DataFolderLock first(folder.path());
        const auto error = ClaimError(folder.path());  // a second claim, even from this process
        ASSERT_TRUE(error);
        EXPECT_NE(error->find("\"" + folder.path() + "\""), std::string::npos) << *error;
        EXPECT_NE(error->find("in use by another run"), std::string::npos) << *error;
    }
    EXPECT_FALSE(ClaimError(folder.path()));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder.path()) / DataFolderLock::kFileName));
    EXPECT_FALSE(ClaimError(folder.path()));  // the lock file left behind claims nothing
}

// Returns 0 only when the claim was refused with the expected message, and 1 when it succeeded or
// was refused with another.
int ClaimReadOnlyFolder(void* folder) {
    const auto error = ClaimError(*static_cast<std::string*>(folder));
    return error && error->find("cannot be opened") != std::string::npos ? 0 : 1;
}

TEST(DataFolderLock, AFolderWhereNoLockFileCanBeMadeIsRefused) {
    kelmo::test::TempFolder temp;
    std::string folder = temp.path();
    chmod(folder.c_str(), 0555);
    const int code = kelmo::test::RunInChild(&ClaimReadOnlyFolder, &folder, true);
    // Write permission comes back before the skip below can return from the test.
    chmod(folder.c_str(), 0755);
    if (code == kelmo::test::ChildProcess::kCannotDropPrivileges)
        GTEST_SKIP() << "root's privileges cannot be dropped here, and root writes any folder";
    EXPECT_EQ(code, 0);
}

}  // namespace
