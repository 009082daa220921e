#pragma once
// The device's preferences store: one SQLite file in a folder (the persistent data folder).
//
// Opening reads every key into memory; reads never touch the file. Changes collect in memory
// until `Save`, which writes them all (sets, deletes, a delete-all) in one transaction with
// bound parameters, so a crash loses at most what was not yet saved and never leaves a torn
// store. A failed `Save` is logged and keeps the changes pending for the next one.
//
// Opening tells two kinds of failure apart:
// - The content is damaged: not a database, malformed, failing its quick check, or a prefs table
//   of the wrong shape. The file is moved aside, with its -wal, -shm and -journal companions, to
//   "<file>.damaged-<yyyyMMdd'T'HHmmss'Z'>[-n]" (never deleted; the stamp is the system's real
//   UTC time, whatever clock the engine runs), the error is logged and the store starts empty.
// - The file cannot be reached or written now: locked or busy (after a two-second wait), no
//   permission, read-only, I/O error, disk full. The constructor throws PrefsStoreError naming
//   the file and the cause and leaves the file as it was. So does a damaged file that cannot be
//   moved aside, or a fresh file that cannot be made in its place.
// The open takes the write lock once, so a store that opens can be written.
//
// Destroying the store closes the file without saving: unsaved changes are lost, as they are
// when the program dies. The engine saves after the application's quit callbacks.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Errors.h"
#include "platform/prefs/PrefsValues.h"

namespace platform {

/// The preferences store cannot be used: the message names the file and the cause.
class PrefsStoreError : public IOError {
public:
    using IOError::IOError;
    const char* TypeName() const noexcept override { return "PrefsStoreError"; }
};

class SqlitePrefsStore : public PrefsValuesStore {
public:
    static constexpr const char* kDefaultFileName = "prefs.sqlite";

    /// Opens (creating the folder and file if needed) `folder / fileName`; throws PrefsStoreError
    /// when it cannot be opened for writing.
    explicit SqlitePrefsStore(const std::filesystem::path& folder, std::string fileName = kDefaultFileName);
    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    void SetInt(std::string_view key, std::int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Save() override;

    const std::filesystem::path& filePath() const { return path_; }
    /// True once constructed: a store that cannot keep its values is never made.
    bool isPersistent() const { return database_ != nullptr; }
    /// Where a damaged file was moved at open, if it was.
    const std::optional<std::filesystem::path>& movedAsidePath() const { return movedAside_; }

private:
    struct Database;

    enum class OpenResult { Opened, Damaged, Unavailable };

    OpenResult TryOpen(std::string& error);
    /// False, with the cause, when the database file itself could not be moved.
    bool MoveAside(std::string& error);
    void Record(std::string_view key, std::optional<PrefValue> value);

    std::filesystem::path path_;
    std::unique_ptr<Database> database_;
    // Changes since the last successful save; nothing means "delete".
    std::map<std::string, std::optional<PrefValue>, std::less<>> pending_;
    bool pendingDeleteAll_ = false;
    std::optional<std::filesystem::path> movedAside_;
};

}  // namespace platform
