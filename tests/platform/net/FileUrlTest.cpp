#include "platform/net/FileUrl.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "tests/support/TempFolder.h"

using platform::IsFileUrl;
using platform::ResolveFileUrl;

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A device folder with a file, a folder and a pipe; a package beside it with a file, a nested
// file and links pointing in and out.
class FileUrl : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(device() / "save.bin", "save");
        fs::create_directories(device() / "folder");
        ASSERT_EQ(mkfifo((device() / "pipe").c_str(), 0600), 0);
        WriteFile(package() / "config.txt", "config");
        WriteFile(package() / "sub" / "deep.txt", "deep");
        fs::create_symlink(device() / "save.bin", package() / "outside.txt");
        fs::create_symlink(package() / "sub" / "deep.txt", package() / "inside.txt");
    }
    fs::path device() const { return fs::path(root_.path()) / "device"; }
    fs::path package() const { return fs::path(root_.path()) / "package"; }
    std::string PackageUrl(const std::string& entry) const {
        return "jar:file://" + package().string() + "!/" + entry;
    }

    kelmo::test::TempFolder root_;
};

TEST_F(FileUrl, DeviceAndPackageUrlsNameRegularFiles) {
    EXPECT_EQ(ResolveFileUrl("file://" + (device() / "save.bin").string(), package().string()).path,
              (device() / "save.bin").string());
    EXPECT_EQ(ResolveFileUrl(PackageUrl("assets/config.txt"), package().string()).path,
              (package() / "config.txt").string());
    EXPECT_EQ(ResolveFileUrl(PackageUrl("assets/sub/deep.txt"), package().string() + "/").path,
              (package() / "sub" / "deep.txt").string());
    EXPECT_EQ(ResolveFileUrl(PackageUrl("assets/inside.txt"), package().string()).path,
              (package() / "inside.txt").string());

    EXPECT_TRUE(IsFileUrl("file:///x"));
    EXPECT_TRUE(IsFileUrl("jar:file:///x!/assets/y"));
    EXPECT_FALSE(IsFileUrl("http://x/"));
    EXPECT_FALSE(IsFileUrl("jar:http://x/"));
    EXPECT_FALSE(IsFileUrl("FILE:///x"));  // not ours: the network side refuses the scheme
}

TEST_F(FileUrl, UnsafeOrUnreadableTargetsAreRefused) {
    const std::string dev = device().string();
    const std::string pkg = package().string();
    const std::string cases[] = {
        "file://",                                          // no path
        "file://relative.txt",                              // a host or a relative path
        "file://host" + dev + "/save.bin",                  // a host part
        "file://" + dev + "/missing.bin",                   // nothing there
        "file://" + dev + "/folder",                        // a folder
        "file://" + dev + "/pipe",                          // a pipe would block the frame
        "file:///dev/null",                                 // a device
        "file://" + dev + std::string("/save.bin\0x", 11),  // a NUL ends the path early elsewhere
        PackageUrl("assets/../../device/save.bin"),         // leaves the package
        PackageUrl("assets/sub/../../package/config.txt"),
        PackageUrl("assets/outside.txt"),  // a link leading out
        PackageUrl("assets/sub"),          // a folder
        PackageUrl("assets/"),             // no entry
        PackageUrl("assets//etc/passwd"),  // an absolute entry
        PackageUrl("config.txt"),          // not below assets/
        PackageUrl("assets/missing.txt"),
        "jar:file://" + pkg + "/assets/config.txt",  // no "!/"
        "jar:file://" + dev + "!/assets/save.bin",   // another archive than the package
        "jar:file:///!/assets/etc/passwd",
    };
    for (const std::string& url : cases) {
        platform::FileUrlTarget target = ResolveFileUrl(url, pkg);
        EXPECT_TRUE(target.path.empty()) << url;
        EXPECT_FALSE(target.error.empty()) << url;
    }
    platform::FileUrlTarget noPackage = ResolveFileUrl(PackageUrl("assets/config.txt"), "");
    EXPECT_TRUE(noPackage.path.empty());
    EXPECT_EQ(noPackage.error, "There is no app package");
}

}  // namespace
