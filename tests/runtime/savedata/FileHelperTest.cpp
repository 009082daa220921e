/*
 * Runs the static FileHelper functions against real files and checks what is on disk afterwards. A
 * test that touches the disk makes a Fixture, which supplies a temporary folder as the root of its
 * paths and a log capture; Write lays out the starting files, and Read and Tree look at the result
 * without using the code under test. The checks also fix how each function reports trouble: some
 * return false, some log as well, and some throw platform::IOError or ArgumentError. Code that
 * calls these functions has to handle each one in its own way.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "runtime/savedata/FileHelper.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

namespace {

// Reads in binary so that line ends are compared byte for byte. A file that cannot be opened gives
// an empty string, the same as an empty file, so use fs::exists or Tree where the difference
// matters.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // The temporary stream is closed at the end of this statement, so the content is in the file
    // before the next call looks at it.
    std::ofstream(path, std::ios::binary) << text;
}

// Every file under `root` as "relative/path=content", folders as "relative/path/".
std::set<std::string> Tree(const fs::path& root) {
    // A set, because the order in which a folder is walked is not specified.
    std::set<std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string relative = fs::relative(entry.path(), root).string();
        // Folders get their own entry, so an empty folder left behind or created by a copy is seen
        // too.
        tree.insert(entry.is_directory() ? relative + "/" : relative + "=" + Read(entry.path()));
    }
    return tree;
}

// Gives a test its own folder and log. Pass relative paths to At and S: joining an absolute path
// would replace the temporary root and reach outside it.
struct Fixture {
    kelmo::test::TempFolder temp{"filehelper-"};
    kelmo::test::LogCapture log;
    fs::path At(const std::string& relative) const { return fs::path(temp.path()) / relative; }
    std::string S(const std::string& relative) const { return At(relative).string(); }
};

TEST(FileHelper, LocalFileUrlScheme) {
    struct Case {
        std::string path, url;
    };
    // A leading slash is not doubled and a missing one is added, so each result has exactly three
    // slashes after "file:", even for an empty path.
    for (const Case& c : {Case{"/sdcard/a.txt", "file:///sdcard/a.txt"}, Case{"a.txt", "file:///a.txt"},
                          Case{"", "file:///"}, Case{"C:/x", "file:///C:/x"}}) {
        EXPECT_EQ(FileHelper::AddLocalFileUrlScheme(c.path), c.url) << c.path;
    }
}

TEST(FileHelper, CombinePathsFollowsThePlatformRule) {
    EXPECT_EQ(FileHelper::CombinePaths({"a", "b", "c.txt"}), "a/b/c.txt");
    EXPECT_EQ(FileHelper::CombinePaths({"a/", "b"}), "a/b");
    // Empty parts are skipped and leave no double separator.
    EXPECT_EQ(FileHelper::CombinePaths({"", "a", "", "b"}), "a/b");
    // An absolute part discards everything before it, so "/data" and "x" do not appear in the
    // result.
    EXPECT_EQ(FileHelper::CombinePaths({"/data", "x", "/abs", "y"}), "/abs/y");
    EXPECT_EQ(FileHelper::CombinePaths({}), "");
    const std::vector<std::string> parts{"/root", "", "f"};
    EXPECT_EQ(FileHelper::CombinePaths(parts), "/root/f");
}

TEST(FileHelper, WriteTextFileCreatesMissingFoldersAndReplacesTheFile) {
    Fixture f;
    EXPECT_TRUE(FileHelper::WriteTextFile(f.S("x/y/z.txt"), "first"));
    // The second write must replace "first" completely. The non-ASCII letter checks that the text
    // is stored as the same bytes, with no byte order mark in front.
    EXPECT_TRUE(FileHelper::WriteTextFile(f.S("x/y/z.txt"), "héllo"));
    EXPECT_EQ(Read(f.At("x/y/z.txt")), "héllo");
    const std::vector<std::string> lines{"a", "", "b"};
    EXPECT_TRUE(FileHelper::WriteTextFile(f.S("lines.txt"), lines));
    // Each line is ended, the last one included, and the empty line in the middle is kept.
    EXPECT_EQ(Read(f.At("lines.txt")), "a\n\nb\n");
    EXPECT_EQ(f.log.Count(platform::LogType::Warning), 0u);
}

TEST(FileHelper, WriteTextFileWithBareNameWritesInTheWorkingFolder) {
    Fixture f;
    // The working folder belongs to the whole process, so it is put back before the check to keep
    // other tests unaffected.
    const fs::path previous = fs::current_path();
    fs::current_path(f.temp.path());
    FileHelper::WriteTextFile("bare.txt", "text");
    fs::current_path(previous);
    EXPECT_EQ(Read(f.At("bare.txt")), "text");
    EXPECT_EQ(f.log.Count(platform::LogType::Warning), 0u);
}

TEST(FileHelper, WriteTextFileFailureIsLoggedNotThrown) {
    Fixture f;
    // A plain file in the place of a folder makes the creation fail whatever permissions the tests
    // run with.
    Write(f.At("blocker"), "a file where a folder should be");
    // Starts as true so that the later check for false proves that the call returned and did not
    // merely leave the variable alone.
    bool written = true;
    EXPECT_NO_THROW(written = FileHelper::WriteTextFile(f.S("blocker/inner/out.txt"), "lost"));
    EXPECT_FALSE(written) << "the caller learns of the failure";
    const std::vector<std::string> lines{"lost"};
    EXPECT_FALSE(FileHelper::WriteTextFile(f.S("blocker/inner/lines.txt"), lines));
    // Two warnings are expected from one failure: first the folder that could not be created, then
    // the file that could not be written.
    EXPECT_TRUE(f.log.Contains(
        platform::LogType::Warning,
        "[FileHelper] EnsureDirectoryExists: Failed to create directory: " + f.S("blocker/inner")));
    EXPECT_TRUE(
        f.log.Contains(platform::LogType::Warning,
                       "[FileHelper] WriteTextFile: Failed to write file:" + f.S("blocker/inner/out.txt")));
}

TEST(FileHelper, SafeCopyFileNeverOverwrites) {
    Fixture f;
    Write(f.At("a.txt"), "A");
    Write(f.At("b.txt"), "B");
    // A destination that exists is refused, and both files keep their content.
    EXPECT_FALSE(FileHelper::SafeCopyFile(f.S("a.txt"), f.S("b.txt")));
    EXPECT_EQ(Read(f.At("a.txt")), "A");
    EXPECT_EQ(Read(f.At("b.txt")), "B");
    EXPECT_TRUE(FileHelper::SafeCopyFile(f.S("a.txt"), f.S("new/deep/a.txt")));
    EXPECT_EQ(Read(f.At("new/deep/a.txt")), "A");
    EXPECT_FALSE(FileHelper::SafeCopyFile(f.S("missing.txt"), f.S("c.txt")));
    // A destination without a folder part is refused here, although WriteTextFile accepts a bare
    // name. The check after it looks in the working folder, where such a copy would land.
    EXPECT_FALSE(FileHelper::SafeCopyFile(f.S("a.txt"), "no-folder-part.txt"));
    EXPECT_FALSE(fs::exists("no-folder-part.txt"));
    // These refusals are reported by the return value alone; nothing is logged.
    EXPECT_EQ(f.log.entries().size(), 0u);
}

TEST(FileHelper, SafeMoveFileMovesOnlyOntoAFreeName) {
    Fixture f;
    Write(f.At("a.txt"), "A");
    Write(f.At("b.txt"), "B");
    // A refused move must leave the source where it was, not only spare the destination.
    EXPECT_FALSE(FileHelper::SafeMoveFile(f.S("a.txt"), f.S("b.txt")));
    EXPECT_EQ(Read(f.At("a.txt")), "A");
    EXPECT_EQ(Read(f.At("b.txt")), "B");
    EXPECT_TRUE(FileHelper::SafeMoveFile(f.S("a.txt"), f.S("sub/a.txt")));
    EXPECT_FALSE(fs::exists(f.At("a.txt")));
    EXPECT_EQ(Read(f.At("sub/a.txt")), "A");
    // The file has already moved away, so there is no source left and the result is false.
    EXPECT_FALSE(FileHelper::SafeMoveFile(f.S("a.txt"), f.S("c.txt")));
}

TEST(FileHelper, SafeDeletesReportFailureAsFalse) {
    Fixture f;
    Write(f.At("a.txt"), "A");
    Write(f.At("full/x.txt"), "X");
    fs::create_directories(f.At("empty"));
    EXPECT_TRUE(FileHelper::SafeDeleteFile(f.S("a.txt")));
    EXPECT_FALSE(fs::exists(f.At("a.txt")));
    EXPECT_TRUE(FileHelper::SafeDeleteFile(f.S("a.txt")));  // nothing there: no failure
    // An empty folder is the telling case: the standard remove function would delete it, but the
    // file version must refuse folders.
    EXPECT_FALSE(FileHelper::SafeDeleteFile(f.S("empty")));
    EXPECT_TRUE(fs::exists(f.At("empty")));

    // Without the recursive flag a folder that has content is refused and left whole.
    EXPECT_FALSE(FileHelper::SafeDeleteDirectory(f.S("full"), false));
    EXPECT_TRUE(fs::exists(f.At("full/x.txt")));
    EXPECT_TRUE(FileHelper::SafeDeleteDirectory(f.S("empty"), false));
    EXPECT_TRUE(FileHelper::SafeDeleteDirectory(f.S("full"), true));
    EXPECT_FALSE(fs::exists(f.At("full")));
    // Deleting a folder that is already gone counts as a failure, whereas SafeDeleteFile above
    // reports true for a file that is gone.
    EXPECT_FALSE(FileHelper::SafeDeleteDirectory(f.S("full"), true));
    EXPECT_EQ(f.log.entries().size(), 0u);
}

TEST(FileHelper, SafeMoveDirectoryReplacesTheDestinationAsAWhole) {
    Fixture f;
    Write(f.At("src/new.txt"), "N");
    Write(f.At("src/sub/s.txt"), "S");
    Write(f.At("dst/old.txt"), "O");
    // The destination is replaced and not merged: old.txt must be absent from the listing below.
    EXPECT_TRUE(FileHelper::SafeMoveDirectory(f.S("src"), f.S("dst")));
    EXPECT_FALSE(fs::exists(f.At("src")));
    EXPECT_THAT(Tree(f.At("dst")), UnorderedElementsAre("new.txt=N", "sub/", "sub/s.txt=S"));
    // The parents a and a/b do not exist yet and are created on the way.
    EXPECT_TRUE(FileHelper::SafeMoveDirectory(f.S("dst"), f.S("a/b/c")));
    EXPECT_THAT(Tree(f.At("a/b/c")), UnorderedElementsAre("new.txt=N", "sub/", "sub/s.txt=S"));
}

// The destination is emptied before the move: never when that would lose the source or leave nothing.
TEST(FileHelper, SafeMoveDirectoryRefusesMovesThatWouldDeleteTheSource) {
    Fixture f;
    Write(f.At("dir/keep.txt"), "K");
    Write(f.At("dir/inner/i.txt"), "I");
    Write(f.At("other/o.txt"), "O");
    EXPECT_FALSE(FileHelper::SafeMoveDirectory(f.S("dir"), f.S("dir")));
    // The same folder spelled differently. Comparing the raw strings would miss it, and emptying
    // the destination would then delete the source.
    EXPECT_FALSE(FileHelper::SafeMoveDirectory(f.S("dir"), f.S("dir/../dir/")));
    // Here the destination contains the source, so emptying it would take dir/inner with it.
    EXPECT_FALSE(FileHelper::SafeMoveDirectory(f.S("dir/inner"), f.S("dir")));
    // And here the destination lies inside the source, so the folder would have to move into
    // itself.
    EXPECT_FALSE(FileHelper::SafeMoveDirectory(f.S("dir"), f.S("dir/inner/deeper")));
    EXPECT_THAT(Tree(f.At("dir")), UnorderedElementsAre("keep.txt=K", "inner/", "inner/i.txt=I"));
    // The source is checked before the destination is emptied; in the other order a mistyped
    // source would cost the content of "other".
    EXPECT_FALSE(FileHelper::SafeMoveDirectory(f.S("missing"), f.S("other")));
    EXPECT_EQ(Read(f.At("other/o.txt")), "O");
}

TEST(FileHelper, SafeMoveDirectoryContentsKeepsClashingFilesAndReplacesFolders) {
    Fixture f;
    Write(f.At("src/a.txt"), "new A");
    Write(f.At("src/b.txt"), "B");
    Write(f.At("src/folder/f.txt"), "F");
    Write(f.At("dst/a.txt"), "old A");
    Write(f.At("dst/folder/old.txt"), "old");
    // Files and folders follow different rules. The clashing a.txt stays in the source and the old
    // one survives, while the destination folder is replaced as a whole, so old.txt is gone.
    FileHelper::SafeMoveDirectoryContents(f.S("src"), f.S("dst"));
    EXPECT_THAT(Tree(f.At("src")), UnorderedElementsAre("a.txt=new A"));
    EXPECT_THAT(Tree(f.At("dst")),
                UnorderedElementsAre("a.txt=old A", "b.txt=B", "folder/", "folder/f.txt=F"));

    // A source that does not exist is ignored, and the destination is not created for it.
    FileHelper::SafeMoveDirectoryContents(f.S("missing"), f.S("never"));
    EXPECT_FALSE(fs::exists(f.At("never")));
    FileHelper::SafeMoveDirectoryContents(f.S("src"), f.S("made/here"));
    EXPECT_THAT(Tree(f.At("made/here")), UnorderedElementsAre("a.txt=new A"));

    Write(f.At("blocker"), "file");
    Write(f.At("src2/x.txt"), "X");
    // Unlike SafeMoveDirectory, this function has no result to look at; a destination that cannot
    // be created is reported by an exception.
    EXPECT_THROW(FileHelper::SafeMoveDirectoryContents(f.S("src2"), f.S("blocker/sub")), platform::IOError);
}

TEST(FileHelper, ForEachFileAndSubDirectoryListOneLevel) {
    Fixture f;
    Write(f.At("d/a.txt"), "");
    Write(f.At("d/b.log"), "");
    Write(f.At("d/sub/deep.txt"), "");
    fs::create_directories(f.At("d/sub2"));
    std::vector<std::string> files;
    FileHelper::ForEachFileInDirectory(
        f.S("d"), [&](const FileHelper::FileEntry& e) { files.push_back(e.path().filename().string()); });
    // The file inside sub and the folders themselves are left out, since only files directly in
    // the folder are listed.
    EXPECT_THAT(files, UnorderedElementsAre("a.txt", "b.log"));

    files.clear();
    // The overload that takes an entry pointer is used here, together with a filter that lets only
    // .txt files through.
    const FileHelper::FileEntry folder(f.At("d"));
    FileHelper::ForEachFileInDirectory(
        &folder, [&](const FileHelper::FileEntry& e) { files.push_back(e.path().filename().string()); },
        [](const FileHelper::FileEntry& e) { return e.path().extension() == ".txt"; });
    EXPECT_THAT(files, ElementsAre("a.txt"));

    std::vector<std::string> folders;
    FileHelper::ForEachSubDirectory(
        f.S("d"), [&](const FileHelper::FileEntry& e) { folders.push_back(e.path().filename().string()); });
    EXPECT_THAT(folders, UnorderedElementsAre("sub", "sub2"));

    // One counter is shared by the four calls below, so 0 at the end shows that neither an absent
    // folder nor a null entry leads to a callback.
    int calls = 0;
    const auto count = [&](const FileHelper::FileEntry&) { ++calls; };
    EXPECT_NO_THROW(FileHelper::ForEachFileInDirectory(f.S("missing"), count));
    EXPECT_NO_THROW(FileHelper::ForEachSubDirectory(f.S("missing"), count));
    FileHelper::ForEachFileInDirectory(static_cast<const FileHelper::FileEntry*>(nullptr), count);
    FileHelper::ForEachSubDirectory(static_cast<const FileHelper::FileEntry*>(nullptr), count);
    EXPECT_EQ(calls, 0);
}

TEST(FileHelper, ForEachLineSkipsByTheActionsResult) {
    Fixture f;
    Write(f.At("l.txt"), "0\n1\n2\n3\n4\n5\n6");
    std::vector<int> seen;
    FileHelper::ForEachLine(
        f.S("l.txt"),
        [&](std::vector<std::string>&, int index) {
            seen.push_back(index);
            // The result is added to the normal step of one, so 1 skips a line: the indices run 0,
            // 2, 4, 6, and the next one, 8, is past the end.
            return 1;
        },
        "");
    EXPECT_THAT(seen, ElementsAre(0, 2, 4, 6));
    EXPECT_EQ(Read(f.At("l.txt")), "0\n1\n2\n3\n4\n5\n6");  // no save path: untouched
}

TEST(FileHelper, ForEachLineEditsInPlaceAndCopiesWithNormalLineEnds) {
    Fixture f;
    // Mixes the three kinds of line end and an empty line. It is read as keep, drop, double, an
    // empty line and last; the final line end does not add another line.
    Write(f.At("l.txt"), "keep\r\ndrop\rdouble\n\nlast\n");
    int repeats = 0;
    FileHelper::ForEachLine(
        f.S("l.txt"),
        [&](std::vector<std::string>& lines, int index) {
            // This reference points into the vector that is edited below, so it must not be used
            // after an erase or insert.
            std::string& line = lines[static_cast<std::size_t>(index)];
            if (line == "drop") {
                lines.erase(lines.begin() + index);
                return -1;  // the same index again, now the next line
            }
            if (line == "double") {
                // The new line lands at index 2 and the result 1 steps over it to index 3, so the
                // action does not see its own insertion.
                lines.insert(lines.begin() + index + 1, "double too");
                return 1;
            }
            // Returning -1 without removing anything visits the same line again. The counter is
            // raised on each visit, 0, 1 and 2, and the third visit fails the test and moves on,
            // which leaves it at 3.
            if (line == "last" && repeats++ < 2)
                return -1;
            return 0;
        },
        f.S("l.txt"));
    EXPECT_EQ(Read(f.At("l.txt")), "keep\ndouble\ndouble too\n\nlast\n");
    EXPECT_EQ(repeats, 3);

    // Without an action the call is a plain copy that also creates the folders of the save path.
    FileHelper::ForEachLine(f.S("l.txt"), nullptr, f.S("copy/of/l.txt"));
    EXPECT_EQ(Read(f.At("copy/of/l.txt")), "keep\ndouble\ndouble too\n\nlast\n");
}

TEST(FileHelper, ForEachLinePassesFailuresOn) {
    Fixture f;
    // A failed read is both logged and thrown, and no output file may appear.
    EXPECT_THROW(FileHelper::ForEachLine(f.S("missing.txt"), nullptr, f.S("out.txt")), platform::IOError);
    EXPECT_TRUE(f.log.Contains(platform::LogType::Error, "Failed to read file: " + f.S("missing.txt")));
    EXPECT_FALSE(fs::exists(f.At("out.txt")));

    Write(f.At("in.txt"), "x");
    Write(f.At("blocker"), "file");
    f.log.Clear();
    // A failed write is thrown too but leaves no log entry, so here the exception is the only
    // report.
    EXPECT_THROW(FileHelper::ForEachLine(f.S("in.txt"), nullptr, f.S("blocker/out.txt")), platform::IOError);
    EXPECT_EQ(f.log.entries().size(), 0u);
}

TEST(FileHelper, DirectoryCopyWithRefusingFilterCopiesTheFolderTreeOnly) {
    Fixture f;
    Write(f.At("src/a.txt"), "A");
    Write(f.At("src/x/b.txt"), "B");
    Write(f.At("src/x/y/c.txt"), "C");
    std::vector<std::string> asked;
    // The filter is asked about files only and gets the bare name without its folder. Refusing
    // every file still leaves the folders x and x/y in the copy.
    FileHelper::DirectoryCopy(f.S("src"), f.S("dst"), true, [&](std::string& name) {
        asked.push_back(name);
        return false;
    });
    EXPECT_THAT(Tree(f.At("dst")), UnorderedElementsAre("x/", "x/y/"));
    EXPECT_THAT(asked, UnorderedElementsAre("a.txt", "b.txt", "c.txt"));
}

TEST(FileHelper, DirectoryCopyOverwritesAndRenamesThroughTheFilter) {
    Fixture f;
    Write(f.At("src/a.txt"), "A");
    Write(f.At("src/skip.tmp"), "T");
    Write(f.At("src/x/b.txt"), "B");
    Write(f.At("dst/a.copy"), "old");
    FileHelper::DirectoryCopy(f.S("src"), f.S("dst"), true, [](std::string& name) {
        if (name.ends_with(".tmp"))
            return false;
        // The filter changes the name through its reference parameter: a.txt becomes a.copy and
        // overwrites the old file of that name, and x/b.txt becomes b.copy within x.
        name = fs::path(name).stem().string() + ".copy";
        return true;
    });
    EXPECT_THAT(Tree(f.At("dst")), UnorderedElementsAre("a.copy=A", "x/", "x/b.copy=B"));

    // With the recursive flag off the folder x is not even created, and without a filter every
    // file keeps its name.
    FileHelper::DirectoryCopy(f.S("src"), f.S("flat"), false, nullptr);
    EXPECT_THAT(Tree(f.At("flat")), UnorderedElementsAre("a.txt=A", "skip.tmp=T"));
    FileHelper::DirectoryCopy(f.S("missing"), f.S("never"), true, nullptr);
    EXPECT_FALSE(fs::exists(f.At("never")));
}

TEST(FileHelper, DirectoryCopyKeepsCopiesInsideTheDestination) {
    Fixture f;
    Write(f.At("src/a.txt"), "A");
    // Each of these is something other than a plain file name. "sub/a.txt" would stay below the
    // destination and is refused all the same, as are the parent folder and an empty name.
    for (const std::string bad : {"../escaped.txt", "sub/a.txt", "..", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(FileHelper::DirectoryCopy(f.S("src"), f.S("dst"), false,
                                               [&](std::string& name) {
                                                   name = bad;
                                                   return true;
                                               }),
                     platform::ArgumentError);
    }
    EXPECT_FALSE(fs::exists(f.At("escaped.txt")));
    // The destination folder exists because it is created before the filter is asked; the rejected
    // names must have left nothing in it.
    EXPECT_TRUE(fs::is_empty(f.At("dst")));

    // A link to a folder outside the source is not followed (nor is a loop back to the source).
    Write(f.At("outside/secret.txt"), "S");
    fs::create_directory_symlink(f.At("outside"), f.At("src/link"));
    fs::create_directory_symlink(f.At("src"), f.At("src/loop"));
    // Both links are left out altogether: the listing has neither their content nor empty folders
    // named after them.
    FileHelper::DirectoryCopy(f.S("src"), f.S("dst2"), true, nullptr);
    EXPECT_THAT(Tree(f.At("dst2")), UnorderedElementsAre("a.txt=A"));
}

TEST(FileHelper, DirectoryCopyIntoItselfCopiesTheOriginalContentsOnce) {
    Fixture f;
    Write(f.At("src/a.txt"), "A");
    Write(f.At("src/x/b.txt"), "B");
    // The destination lies inside the source, so a walk that picked up new entries would copy the
    // backup into itself again. The listing below has no "backup/" entry.
    FileHelper::DirectoryCopy(f.S("src"), f.S("src/backup"), true, nullptr);
    EXPECT_THAT(Tree(f.At("src/backup")), UnorderedElementsAre("a.txt=A", "x/", "x/b.txt=B"));
}

TEST(FileHelper, DirectoryCopyPassesFailuresOn) {
    Fixture f;
    Write(f.At("src/a.txt"), "A");
    Write(f.At("blocker"), "file");
    // The destination folder cannot be created below a plain file, and the error reaches the
    // caller.
    EXPECT_THROW(FileHelper::DirectoryCopy(f.S("src"), f.S("blocker/dst"), true, nullptr), platform::IOError);
    fs::create_directories(f.At("dst/a.txt"));  // a folder where the copy must go
    EXPECT_THROW(FileHelper::DirectoryCopy(f.S("src"), f.S("dst"), false, nullptr), platform::IOError);
    // Both failures are left to the exception; nothing is logged besides.
    EXPECT_EQ(f.log.entries().size(), 0u);
}

}  // namespace
