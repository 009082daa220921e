/*
 * Checks how the data folder is chosen from the command line, the environment and the home folder,
 * and that the chosen folder is created. The fixture gives each case a fresh root folder and a
 * known environment, with only HOME set; a case then adds or removes variables to move the choice
 * from one source to the next.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Errors.h"
#include "platform/io/Paths.h"

namespace {

namespace fs = std::filesystem;

// Each case runs in its own process, so changing the environment here leaks nowhere.
class Paths : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kelmo-paths-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer it is given, so it needs the string's own
        // writable characters and not c_str().
        root_ = mkdtemp(pattern.data());
        // Values inherited from the shell would win over HOME and change the results, so both are
        // cleared before each case.
        unsetenv("KELMO_DATA_DIR");
        unsetenv("XDG_DATA_HOME");
        setenv("HOME", (root_ / "home").c_str(), 1);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    fs::path root_;
};

TEST_F(Paths, SettableFolders) {
    // The path is empty until it is set, which holds here only because no earlier case has set it
    // in this process.
    EXPECT_EQ(platform::Paths::persistentDataPath(), "");
    platform::Paths::SetPersistentDataPath("/data/kelmo");
    platform::Paths::SetAppPackagePath("/opt/kelmo/assets");
    EXPECT_EQ(platform::Paths::persistentDataPath(), "/data/kelmo");
    EXPECT_EQ(platform::Paths::appPackagePath(), "/opt/kelmo/assets");
}

TEST_F(Paths, CommandLineComesFirstThenEnvironmentThenXdgThenHome) {
    setenv("KELMO_DATA_DIR", (root_ / "env").c_str(), 1);
    setenv("XDG_DATA_HOME", (root_ / "xdg").c_str(), 1);
    EXPECT_EQ(platform::Paths::ResolveDataDir((root_ / "cli").string()), (root_ / "cli").string());
    EXPECT_EQ(platform::Paths::ResolveDataDir(std::nullopt), (root_ / "env").string());
    unsetenv("KELMO_DATA_DIR");
    EXPECT_EQ(platform::Paths::ResolveDataDir(std::nullopt), (root_ / "xdg" / "kelmo").string());
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(platform::Paths::ResolveDataDir(std::nullopt),
              (root_ / "home" / ".local" / "share" / "kelmo").string());
    // Resolving a folder also creates it, missing parents included: home/.local/share/kelmo starts
    // without even its home folder.
    for (const char* made : {"cli", "env", "xdg/kelmo", "home/.local/share/kelmo"}) {
        EXPECT_TRUE(fs::is_directory(root_ / made)) << made;
    }
}

TEST_F(Paths, EmptyOrRelativeVariablesAreIgnored) {
    // Both variables are set but unusable, one empty and one relative, so the choice falls through
    // to HOME.
    setenv("KELMO_DATA_DIR", "", 1);
    setenv("XDG_DATA_HOME", "relative/dir", 1);
    EXPECT_EQ(platform::Paths::ResolveDataDir(std::nullopt),
              (root_ / "home" / ".local" / "share" / "kelmo").string());
}

TEST_F(Paths, RelativeCommandLineFolderIsMadeAbsolute) {
    const fs::path previous = fs::current_path();
    // The relative argument is resolved against the current folder, so that is moved to the root
    // for one call and put back before the checks. The result has its dot segments removed:
    // ./saves/../saves2 becomes saves2 under the root.
    fs::current_path(root_);
    const std::string dir = platform::Paths::ResolveDataDir(std::string("./saves/../saves2"));
    fs::current_path(previous);
    EXPECT_EQ(dir, (root_ / "saves2").string());
    EXPECT_TRUE(fs::is_directory(root_ / "saves2"));
}

TEST_F(Paths, FailuresAreReported) {
    // An empty folder from the command line is an error, unlike an empty variable, which is passed
    // over.
    EXPECT_THROW(platform::Paths::ResolveDataDir(std::string()), platform::ArgumentError);
    std::ofstream(root_ / "file") << "x";
    // A regular file blocks the path, first as the folder itself and then as its parent.
    EXPECT_THROW(platform::Paths::ResolveDataDir((root_ / "file").string()), platform::IOError);
    EXPECT_THROW(platform::Paths::ResolveDataDir((root_ / "file" / "sub").string()), platform::IOError);
    // With HOME gone as well, no source is left to choose from.
    unsetenv("HOME");
    EXPECT_THROW(platform::Paths::ResolveDataDir(std::nullopt), platform::IOError);
}

}  // namespace
