#pragma once
// The device's preferences store: one SQLite file in a folder (the persistent data folder).
//
// Opening reads every key into memory; reads never touch the file. Changes collect in memory
// until `Save`, which writes them all (sets, deletes, a delete-all) in one transaction with
// bound parameters, so a crash loses at most what was not yet saved and never leaves a torn
// store. A failed `Save` is logged and keeps the changes pending for the next one.
//
// A file that SQLite cannot open, that fails its quick check, or whose table cannot be read is
// moved aside, with its -wal, -shm and -journal companions, to
// "<file>.damaged-<yyyyMMdd'T'HHmmss'Z'>[-n]" (never deleted); the error is logged and the store
// starts empty. If even a fresh file cannot be made, the store runs from memory only and logs
// an error at every `Save`.
//
// Destroying the store closes the file without saving: unsaved changes are lost, as they are
// when the program dies. The engine saves after the application's quit callbacks.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/prefs/PrefsValues.h"

namespace platform {

class SqlitePrefsStore : public PrefsValuesStore {
public:
    static constexpr const char* kDefaultFileName = "prefs.sqlite";

    /// Opens (creating the folder and file if needed) `folder / fileName`.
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
    /// False when the store could not open any file and keeps its values in memory only.
    bool isPersistent() const { return database_ != nullptr; }
    /// Where a damaged file was moved at open, if it was.
    const std::optional<std::filesystem::path>& movedAsidePath() const { return movedAside_; }

private:
    struct Database;

    bool TryOpen(std::string& error);
    void MoveAside();
    void Record(std::string_view key, std::optional<PrefValue> value);

    std::filesystem::path path_;
    std::unique_ptr<Database> database_;
    // Changes since the last successful save; nothing means "delete".
    std::map<std::string, std::optional<PrefValue>, std::less<>> pending_;
    bool pendingDeleteAll_ = false;
    std::optional<std::filesystem::path> movedAside_;
};

}  // namespace platform
