#pragma once
// FileHelper: file-system conveniences, all synchronous on the calling thread.
//
// Three error tiers:
// - The writers (`EnsureContainingDirectoryExists`, `WriteTextFile`) log a warning on failure and
//   return; the write is lost (`WriteTextFile` returns false then).
// - The five `Safe…` operations catch every failure and return false, logging nothing.
// - Everything else lets file-system failures pass to the caller as platform::IOError (the
//   line editor logs "Failed to read file: " + path first when the file cannot be read).
//
// Paths: the platform's rule, "/" between parts, an absolute part replacing what came before;
// text files are UTF-8 without byte-order mark, lines written with "\n". Folder copies stay
// inside the destination: a copy filter's new name must be a plain file name (ArgumentError
// otherwise), and the recursive copy descends into real subfolders only, never through a
// link to a folder (which could lead out of the source or round in a loop).

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class FileHelper {
public:
    /// Gets the file's lines (changeable) and the current index; returns how many lines to skip
    /// after the current one (0 the next line, -1 the same line again, less moves further back).
    using DForEachLineAction = std::function<int(std::vector<std::string>& lines, int index)>;
    /// Gets a file's name (changeable: the name of the copy); returns whether to copy it.
    using DDirectoryCopyFilter = std::function<bool(std::string& fileName)>;
    /// A file or folder as the file system describes it: `path()`, `path().filename()`, `exists()`.
    using FileEntry = std::filesystem::directory_entry;
    using DEntryAction = std::function<void(const FileEntry& entry)>;
    using DEntryPredicate = std::function<bool(const FileEntry& entry)>;

    /// Creates the folder part of `filePath` with its parents (nothing when it has none).
    static void EnsureContainingDirectoryExists(const std::string& filePath);
    /// Writes `text` as the whole file (created or replaced), creating its folder first; true
    /// when the file was written (a failure is also logged).
    static bool WriteTextFile(const std::string& filePath, std::string_view text);
    /// Writes each line followed by "\n".
    static bool WriteTextFile(const std::string& filePath, std::span<const std::string> lines);

    /// Each file directly in the folder (no recursion), in the file system's order; nothing
    /// when the folder (entry) is null or does not exist.
    static void ForEachFileInDirectory(const std::string& directoryPath, const DEntryAction& action,
                                       const DEntryPredicate& predicate = {});
    static void ForEachFileInDirectory(const FileEntry* directory, const DEntryAction& action,
                                       const DEntryPredicate& predicate = {});
    /// In order, the action on every entry the predicate (when given) accepts.
    static void ForEachFile(std::span<const FileEntry> files, const DEntryAction& action,
                            const DEntryPredicate& predicate = {});
    /// The same over the folders directly inside.
    static void ForEachSubDirectory(const std::string& directoryPath, const DEntryAction& action,
                                    const DEntryPredicate& predicate = {});
    static void ForEachSubDirectory(const FileEntry* directory, const DEntryAction& action,
                                    const DEntryPredicate& predicate = {});
    static void ForEachDirectory(std::span<const FileEntry> directories, const DEntryAction& action,
                                 const DEntryPredicate& predicate = {});

    /// "file://" before a path starting with "/", "file:///" before any other (and alone for
    /// the empty path).
    static std::string AddLocalFileUrlScheme(std::string_view absolutePath);

    /// Reads the file's lines (ended by "\n", "\r" or "\r\n"), runs `lineAction` over them (it may
    /// change the list; the count is read afresh at every step), then, when `savePath` is not
    /// empty, writes them there, creating its folder. The action must let the index advance in
    /// the end; it also sees any index it moves to before the first line and must check it.
    static void ForEachLine(const std::string& filePath, const DForEachLineAction& lineAction,
                            const std::string& savePath);

    /// The parts joined by the platform's rule; empty parts add nothing.
    static std::string CombinePaths(std::initializer_list<std::string_view> parts);
    static std::string CombinePaths(std::span<const std::string> parts);

    /// True when nothing failed (also when there was no such file); false for a folder.
    static bool SafeDeleteFile(const std::string& filePath);
    /// Deletes the folder, with its contents when `recursive` (otherwise only an empty one).
    static bool SafeDeleteDirectory(const std::string& directoryPath, bool recursive);
    /// Creates the destination's folder, then copies without overwriting. A destination
    /// without a folder part fails.
    static bool SafeCopyFile(const std::string& from, const std::string& to);
    /// As `SafeCopyFile`, moving the file.
    static bool SafeMoveFile(const std::string& from, const std::string& to);
    /// Replaces the destination folder as a whole with the moved source folder.
    static bool SafeMoveDirectory(const std::string& fromDirectory, const std::string& toDirectory);
    /// Moves each file directly inside to the destination unless a file of that name is there,
    /// and each folder, replacing one of that name. Results of the single moves are not
    /// reported; the source folder stays. Only creating the destination can fail (IOError).
    static void SafeMoveDirectoryContents(const std::string& sourceDirectory,
                                          const std::string& destinationDirectory);
    /// Copies the folder's files (overwriting), and its subfolders when `copySubDirs`, each file
    /// through `filter` when given. A filter that refuses every file still yields the folders.
    static void DirectoryCopy(const std::string& sourceDirName, const std::string& destDirName,
                              bool copySubDirs, const DDirectoryCopyFilter& filter);

    static constexpr std::string_view LOG_TAG = "[FileHelper] ";
};
