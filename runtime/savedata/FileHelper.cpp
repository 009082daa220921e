/*
 * Reads, writes, lists, copies, moves and deletes files and folders through std::filesystem and
 * standard streams, keeping no state between calls. The private helpers at the top set the failure
 * style: ThrowIO turns an error code into an exception, while WriteAll and IsDirectory reduce a
 * failure to false. The folder walks take a complete listing from ListEntries first and act on it
 * afterwards, so an action may create or delete entries without disturbing the walk. The folder
 * moves build on the single-file and single-folder moves, and the recursive copy calls itself for
 * each subfolder.
 */
#include "runtime/savedata/FileHelper.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace {

// The text comes out as what 'path': reason, with the reason taken from the error code, so call it
// only while the code still holds the failure.
[[noreturn]] void ThrowIO(const std::string& what, const fs::path& path, const std::error_code& ec) {
    throw platform::IOError(what + " '" + path.string() + "': " + ec.message());
}

// Binary mode keeps each "\n" as one byte on every platform, and trunc discards the old content as
// soon as the file opens.
bool WriteAll(const std::string& filePath, std::string_view text) {
    std::ofstream out(filePath, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffer, so a failure that shows only then, such as a full disk, still
    // reaches the check below.
    out.close();
    return !out.fail();
}

// Every line gets its own "\n", the last one too: {"a", ""} gives "a\n\n", and an empty list gives
// an empty text.
std::string JoinLines(std::span<const std::string> lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

// Follows links, so a link to a folder counts as a folder. A path that is missing or cannot be
// examined gives false instead of an exception.
bool IsDirectory(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// The entries directly in `directory`, files or folders; failures pass on.
std::vector<fs::directory_entry> ListEntries(const fs::path& directory, bool directories) {
    std::vector<fs::directory_entry> entries;
    std::error_code ec;
    fs::directory_iterator it(directory, ec);
    if (ec)
        ThrowIO("Cannot list the folder", directory, ec);
    // A failed increment sets ec and turns the iterator into the end iterator, which ends the
    // loop. The check after the loop is therefore what tells a broken listing from a complete one.
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            break;
        // A separate code keeps a status failure on one entry from ending the whole listing. Such
        // an entry counts as not a folder and lands among the files.
        std::error_code statusError;
        const bool isDirectory = it->is_directory(statusError);
        if (isDirectory == directories)
            entries.push_back(*it);
    }
    if (ec)
        ThrowIO("Cannot list the folder", directory, ec);
    return entries;
}

void CreateDirectoriesOrThrow(const fs::path& directory) {
    std::error_code ec;
    fs::create_directories(directory, ec);
    if (ec)
        ThrowIO("Cannot create the folder", directory, ec);
}

// A copy's name from a filter must name a file directly in the destination.
bool IsPlainFileName(const std::string& name) {
    // Only the exact names "." and ".." are refused, so "..x" passes, while "../x" fails on its
    // slash. A NUL character would cut the name short once it reaches the system as a C string.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// `inner` is `outer` or lies inside it (both made absolute and normal, links resolved).
bool IsSameOrInside(const fs::path& inner, const fs::path& outer) {
    std::error_code ec;
    const fs::path a = fs::weakly_canonical(fs::absolute(inner, ec), ec);
    const fs::path b = fs::weakly_canonical(fs::absolute(outer, ec), ec);
    if (ec)
        return true;  // undecidable: treat as overlapping, so nothing is deleted
    // Compares whole path parts, not characters: "/a/b/c" lies inside "/a/b", but "/a/bc" does
    // not, because "bc" differs from "b". Running out of inner parts first means inner is the
    // shorter path, so it is not inside.
    auto ai = a.begin();
    for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
        if (bi->empty() && std::next(bi) == b.end())
            break;  // a trailing separator
        if (ai == a.end() || *ai != *bi)
            return false;
    }
    return true;
}

}  // namespace

void FileHelper::EnsureContainingDirectoryExists(const std::string& filePath) {
    // A bare name such as "a.txt" has an empty folder part and refers to the current folder, so
    // there is nothing to create.
    const fs::path directory = fs::path(filePath).parent_path();
    if (directory.empty())
        return;
    std::error_code ec;
    fs::create_directories(directory, ec);
    if (ec || !IsDirectory(directory)) {
        platform::Log::Warning(std::string(LOG_TAG) +
                               "EnsureDirectoryExists: Failed to create directory: " + directory.string());
    }
}

// A failed folder creation does not stop the call. The write is tried anyway, and its result alone
// decides the return value.
bool FileHelper::WriteTextFile(const std::string& filePath, std::string_view text) {
    EnsureContainingDirectoryExists(filePath);
    if (!WriteAll(filePath, text)) {
        platform::Log::Warning(std::string(LOG_TAG) + "WriteTextFile: Failed to write file:" + filePath);
        return false;
    }
    return true;
}

bool FileHelper::WriteTextFile(const std::string& filePath, std::span<const std::string> lines) {
    return WriteTextFile(filePath, JoinLines(lines));
}

void FileHelper::ForEachFileInDirectory(const std::string& directoryPath, const DEntryAction& action,
                                        const DEntryPredicate& predicate) {
    if (!IsDirectory(directoryPath))
        return;
    // The list is complete before the first action runs. Files the actions add are not visited,
    // and files they delete still appear as entries.
    const std::vector<FileEntry> files = ListEntries(directoryPath, false);
    ForEachFile(files, action, predicate);
}

void FileHelper::ForEachFileInDirectory(const FileEntry* directory, const DEntryAction& action,
                                        const DEntryPredicate& predicate) {
    if (!directory)
        return;
    ForEachFileInDirectory(directory->path().string(), action, predicate);
}

void FileHelper::ForEachFile(std::span<const FileEntry> files, const DEntryAction& action,
                             const DEntryPredicate& predicate) {
    // An empty predicate accepts every entry. The action has no such check, and calling an empty
    // std::function throws std::bad_function_call.
    for (const FileEntry& file : files) {
        if (!predicate || predicate(file))
            action(file);
    }
}

void FileHelper::ForEachSubDirectory(const std::string& directoryPath, const DEntryAction& action,
                                     const DEntryPredicate& predicate) {
    if (!IsDirectory(directoryPath))
        return;
    const std::vector<FileEntry> directories = ListEntries(directoryPath, true);
    ForEachDirectory(directories, action, predicate);
}

void FileHelper::ForEachSubDirectory(const FileEntry* directory, const DEntryAction& action,
                                     const DEntryPredicate& predicate) {
    if (!directory)
        return;
    ForEachSubDirectory(directory->path().string(), action, predicate);
}

void FileHelper::ForEachDirectory(std::span<const FileEntry> directories, const DEntryAction& action,
                                  const DEntryPredicate& predicate) {
    ForEachFile(directories, action, predicate);
}

std::string FileHelper::AddLocalFileUrlScheme(std::string_view absolutePath) {
    if (absolutePath.empty())
        return "file:///";
    if (absolutePath.front() == '/')
        return "file://" + std::string(absolutePath);
    return "file:///" + std::string(absolutePath);
}

void FileHelper::ForEachLine(const std::string& filePath, const DForEachLineAction& lineAction,
                             const std::string& savePath) {
    std::vector<std::string> lines;
    {
        // The inner block closes the input before anything is written, so savePath may name the
        // same file as filePath.
        std::ifstream in(filePath, std::ios::binary);
        std::ostringstream text;
        if (in)
            text << in.rdbuf();
        // An empty file passes this check: inserting no characters marks the text stream as
        // failed, not the input. The folder test is needed because some systems let a folder be
        // opened like a file.
        if (!in || in.bad() || IsDirectory(filePath)) {
            platform::Log::Error("Failed to read file: " + filePath);
            throw platform::IOError("Cannot read the file '" + filePath + "'");
        }
        const std::string all = text.str();
        std::size_t start = 0;
        // For "a\r\nb" the first break is at 1, "a" is stored and start becomes 3, then "b" is
        // stored as the unended rest. A break at the very end adds no empty line, while "a\n\nb"
        // does yield one between the two.
        while (start < all.size()) {
            const std::size_t end = all.find_first_of("\r\n", start);
            if (end == std::string::npos) {
                lines.push_back(all.substr(start));
                break;
            }
            lines.push_back(all.substr(start, end - start));
            start = end + ((all[end] == '\r' && end + 1 < all.size() && all[end + 1] == '\n') ? 2 : 1);
        }
    }

    if (lineAction) {
        // The result plus one is the step: at index 5, a result of 0 goes to 6, 2 goes to 9 - 1 =
        // 8, and -1 stays at 5. The size is taken again each round because the action may add or
        // remove lines.
        for (int index = 0; index < static_cast<int>(lines.size());)
            index += lineAction(lines, index) + 1;
    }

    if (savePath.empty())
        return;
    const fs::path directory = fs::path(savePath).parent_path();
    if (!directory.empty())
        CreateDirectoriesOrThrow(directory);
    // The saved text has "\n" after every line, whatever endings were read, so even an action that
    // changes nothing can alter the file's bytes.
    if (!WriteAll(savePath, JoinLines(lines)))
        throw platform::IOError("Cannot write the file '" + savePath + "'");
}

std::string FileHelper::CombinePaths(std::initializer_list<std::string_view> parts) {
    std::string path;
    for (std::string_view part : parts) {
        if (part.empty())
            continue;
        // An absolute part discards everything gathered so far: {"a", "/b"} gives "/b". Otherwise
        // one slash is added only if missing, so both {"a", "b"} and {"a/", "b"} give "a/b".
        if (part.front() == '/' || path.empty()) {
            path = part;
        } else {
            if (path.back() != '/')
                path += '/';
            path += part;
        }
    }
    return path;
}

std::string FileHelper::CombinePaths(std::span<const std::string> parts) {
    std::string path;
    // Feeds the path so far back in as the first part, so both overloads follow the same rule. The
    // empty start adds nothing.
    for (const std::string& part : parts)
        path = CombinePaths({path, part});
    return path;
}

bool FileHelper::SafeDeleteFile(const std::string& filePath) {
    std::error_code ec;
    // Looks at the link itself rather than its target, so a link to a folder is not refused here
    // and the link alone is removed.
    const fs::file_status status = fs::symlink_status(filePath, ec);
    if (fs::is_directory(status))
        return false;
    // Removing a missing file leaves the error code clear, which is why that case counts as
    // success.
    fs::remove(filePath, ec);
    return !ec;
}

bool FileHelper::SafeDeleteDirectory(const std::string& directoryPath, bool recursive) {
    if (!IsDirectory(directoryPath))
        return false;
    std::error_code ec;
    if (recursive) {
        fs::remove_all(directoryPath, ec);
    } else {
        // Fails on a folder that still has entries, so nothing inside is lost without recursive.
        fs::remove(directoryPath, ec);
    }
    return !ec;
}

bool FileHelper::SafeCopyFile(const std::string& from, const std::string& to) {
    const fs::path directory = fs::path(to).parent_path();
    if (directory.empty())
        return false;
    std::error_code ec;
    fs::create_directories(directory, ec);
    if (ec || IsDirectory(from))
        return false;
    // With no copy option set, an existing destination is an error, so it is left untouched and
    // the result is false.
    return fs::copy_file(from, to, fs::copy_options::none, ec) && !ec;
}

bool FileHelper::SafeMoveFile(const std::string& from, const std::string& to) {
    const fs::path directory = fs::path(to).parent_path();
    if (directory.empty())
        return false;
    std::error_code ec;
    fs::create_directories(directory, ec);
    if (ec)
        return false;
    // Examines the link itself, so a link whose target is gone still counts as a source that can
    // be moved.
    const fs::file_status source = fs::symlink_status(from, ec);
    if (ec || !fs::exists(source) || fs::is_directory(source))
        return false;
    // A move never replaces an existing file.
    if (fs::exists(fs::symlink_status(to, ec)))
        return false;
    fs::rename(from, to, ec);
    // A rename cannot cross file systems, so there the file is copied and the source removed only
    // after the copy succeeded. If that removal fails, the result is false although the copy is in
    // place.
    if (ec == std::errc::cross_device_link) {
        ec.clear();
        if (!fs::copy_file(from, to, fs::copy_options::none, ec) || ec)
            return false;
        fs::remove(from, ec);
    }
    return !ec;
}

bool FileHelper::SafeMoveDirectory(const std::string& fromDirectory, const std::string& toDirectory) {
    // The destination is deleted before the move: never when that would take the source with it,
    // nor when there is no source to take its place.
    if (!IsDirectory(fromDirectory))
        return false;
    if (IsSameOrInside(fromDirectory, toDirectory) || IsSameOrInside(toDirectory, fromDirectory))
        return false;
    std::error_code ec;
    // Creating the whole path and then removing its last folder leaves the parents in place and
    // the name free, which is what the rename needs.
    fs::create_directories(toDirectory, ec);
    if (ec)
        return false;
    fs::remove_all(toDirectory, ec);
    if (ec)
        return false;
    fs::rename(fromDirectory, toDirectory, ec);
    return !ec;
}

void FileHelper::SafeMoveDirectoryContents(const std::string& sourceDirectory,
                                           const std::string& destinationDirectory) {
    if (!IsDirectory(sourceDirectory))
        return;
    if (!IsDirectory(destinationDirectory))
        CreateDirectoriesOrThrow(destinationDirectory);
    // The results are ignored on purpose of the contract: a file whose name is already taken stays
    // in the source, and the loop goes on with the next.
    for (const FileEntry& file : ListEntries(sourceDirectory, false)) {
        SafeMoveFile(file.path().string(),
                     (fs::path(destinationDirectory) / file.path().filename()).string());
    }
    // If the destination lies inside the source, its own branch shows up in this list. Moving
    // "a/b" to "a/b/b" is then refused by the overlap check in SafeMoveDirectory, so that branch
    // stays put.
    for (const FileEntry& directory : ListEntries(sourceDirectory, true)) {
        SafeMoveDirectory(directory.path().string(),
                          (fs::path(destinationDirectory) / directory.path().filename()).string());
    }
}

void FileHelper::DirectoryCopy(const std::string& sourceDirName, const std::string& destDirName,
                               bool copySubDirs, const DDirectoryCopyFilter& filter) {
    if (!IsDirectory(sourceDirName))
        return;
    // Listed before the destination exists, so a destination inside the source is not copied into itself.
    const std::vector<FileEntry> files = ListEntries(sourceDirName, false);
    const std::vector<FileEntry> directories =
        copySubDirs ? ListEntries(sourceDirName, true) : std::vector<FileEntry>{};
    if (!IsDirectory(destDirName))
        CreateDirectoriesOrThrow(destDirName);

    for (const FileEntry& file : files) {
        // The filter gets this copy by reference and may rename the target; the source is still
        // read from its own path. The name check runs only after a filter, since a listed name is
        // already plain.
        std::string name = file.path().filename().string();
        if (filter) {
            if (!filter(name))
                continue;
            if (!IsPlainFileName(name)) {
                throw platform::ArgumentError("The copy filter gave a name that is not a plain file name: '" +
                                              name + "'");
            }
        }
        const fs::path target = fs::path(destDirName) / name;
        std::error_code ec;
        fs::copy_file(file.path(), target, fs::copy_options::overwrite_existing, ec);
        // The first failure ends the whole copy, and files copied before it remain in the
        // destination.
        if (ec)
            ThrowIO("Cannot copy the file", file.path(), ec);
    }

    for (const FileEntry& directory : directories) {
        std::error_code ec;
        if (directory.is_symlink(ec))
            continue;
        // Passing true is right because the folder list is empty unless copySubDirs was set.
        // Folders keep their names, as the filter is asked about files only.
        DirectoryCopy(directory.path().string(),
                      (fs::path(destDirName) / directory.path().filename()).string(), true, filter);
    }
}
