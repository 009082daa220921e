#include "platform/prefs/SqlitePrefsStore.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/core/DeviceClock.h"
#include "platform/core/Log.h"
#include "platform/text/DateTime.h"

namespace platform {

namespace {

constexpr const char* kLogTag = "[SqlitePrefsStore] ";

enum class Kind : int { Int = 1, Float = 2, String = 3 };

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

std::string ErrorText(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

// SQLite opens, and on close may remove, the -wal and -shm files beside any file it reads, so a
// file that cannot be a database is recognised before SQLite sees it. An empty file is a valid
// empty database.
bool HasForeignHeader(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    constexpr std::string_view kMagic("SQLite format 3\0", 16);
    char header[16] = {};
    in.read(header, sizeof header);
    const auto got = static_cast<std::size_t>(in.gcount());
    return got != 0 && std::string_view(header, got) != kMagic;
}

// Whether an open failure means the file's content is damaged (it is set aside) rather than that
// the file cannot be reached or written now (locked, no permission, read-only, I/O, disk full:
// the file is left as it is).
bool IsDamage(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_SCHEMA:
        case SQLITE_MISMATCH:
        case SQLITE_ERROR:  // our own statements fail only on a schema that is not ours
            return true;
        default:
            return false;
    }
}

// The table, when there is one, must be ours: a table (not a view or index) named prefs with the
// columns key, kind, value. False with the cause when it is not, or when the schema cannot be
// read; `rc` is then SQLite's code for the failed read, or SQLITE_OK for a table of another shape.
bool HasExpectedShape(sqlite3* db, std::string& error, int& rc) {
    rc = SQLITE_OK;
    sqlite3_stmt* raw = nullptr;
    constexpr const char* kShape =
        "SELECT (SELECT type FROM sqlite_master WHERE name = 'prefs'), "
        "(SELECT group_concat(name, ',') FROM (SELECT name FROM pragma_table_info('prefs') ORDER BY cid))";
    if ((rc = sqlite3_prepare_v2(db, kShape, -1, &raw, nullptr)) != SQLITE_OK) {
        error = "its table cannot be read: " + ErrorText(db);
        return false;
    }
    Statement shape(raw);
    if ((rc = sqlite3_step(shape.get())) != SQLITE_ROW) {
        error = "its table cannot be read: " + ErrorText(db);
        return false;
    }
    rc = SQLITE_OK;
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(shape.get(), 0));
    const auto* columns = reinterpret_cast<const char*>(sqlite3_column_text(shape.get(), 1));
    if (!type) {
        return true;  // a new store: the table is made next
    }
    if (std::string_view(type) != "table" || !columns || std::string_view(columns) != "key,kind,value") {
        error = std::string("the prefs table has the wrong shape (") + type + " with columns " +
                (columns ? columns : "none") + ")";
        return false;
    }
    return true;
}

}  // namespace

struct SqlitePrefsStore::Database {
    sqlite3* db = nullptr;
    Statement upsert;
    Statement remove;
    Statement removeAll;
    Statement begin;
    Statement commit;
    Statement rollback;

    ~Database() {
        upsert.reset();
        remove.reset();
        removeAll.reset();
        begin.reset();
        commit.reset();
        rollback.reset();
        sqlite3_close_v2(db);
    }

    bool Exec(const char* sql, std::string& error) const {
        char* message = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            error = message ? message : ErrorText(db);
            sqlite3_free(message);
            return false;
        }
        return true;
    }

    bool Prepare(const char* sql, Statement& out, std::string& error) const {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
            error = ErrorText(db);
            return false;
        }
        out.reset(statement);
        return true;
    }

    // Runs a prepared statement to completion and resets it for the next use.
    bool Run(sqlite3_stmt* statement) const {
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return rc == SQLITE_DONE;
    }
};

SqlitePrefsStore::SqlitePrefsStore(const std::filesystem::path& folder, std::string fileName)
    : path_(folder / fileName) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path wal = path_.string() + "-wal";
    const bool hadFile = std::filesystem::exists(path_, ec);
    const bool hadWal = std::filesystem::exists(wal, ec);
    std::string error;
    OpenResult result = OpenResult::Damaged;
    if (HasForeignHeader(path_)) {
        error = "file is not a database";
    } else {
        result = TryOpen(error);
    }
    if (result == OpenResult::Opened) {
        return;
    }
    if (result == OpenResult::Unavailable) {
        // Leave the folder as it was: an empty store file or log made by this failed open goes.
        for (const auto& [file, existed] : {std::pair{path_, hadFile}, std::pair{wal, hadWal}}) {
            if (!existed && std::filesystem::file_size(file, ec) == 0 && !ec) {
                std::filesystem::remove(file, ec);
            }
        }
        throw PrefsStoreError("The preferences store \"" + path_.string() +
                              "\" cannot be opened for writing: " + error);
    }
    Log::Error(std::string(kLogTag) + "The preferences store \"" + path_.string() +
               "\" could not be opened and is set aside: " + error);
    std::string moveError;
    if (!MoveAside(moveError)) {
        throw PrefsStoreError("The preferences store \"" + path_.string() + "\" is damaged (" + error +
                              ") and cannot be set aside: " + moveError);
    }
    std::string freshError;
    if (TryOpen(freshError) != OpenResult::Opened) {
        throw PrefsStoreError("No preferences store can be created at \"" + path_.string() +
                              "\": " + freshError);
    }
}

SqlitePrefsStore::~SqlitePrefsStore() = default;

SqlitePrefsStore::OpenResult SqlitePrefsStore::TryOpen(std::string& error) {
    database_.reset();
    values_.Clear();
    auto database = std::make_unique<Database>();
    sqlite3* db = nullptr;
    // Classifies the failure of the last call on `db`, with its cause in `error`.
    auto failed = [&](int rc) {
        error = ErrorText(db);
        const int systemError = db ? sqlite3_system_errno(db) : 0;
        if (systemError != 0) {
            error += " (" + std::string(std::strerror(systemError)) + ")";
        }
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
    };
    int rc =
        sqlite3_open_v2(path_.c_str(), &database->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db = database->db;
    if (rc != SQLITE_OK) {
        return failed(rc);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    // SQLite falls back to reading a file it may not write; such a store cannot keep anything.
    if (sqlite3_db_readonly(db, "main") == 1) {
        error = "the file is read-only";
        return OpenResult::Unavailable;
    }

    // A file that is not a database fails here, at its first read.
    Statement check;
    sqlite3_stmt* raw = nullptr;
    if ((rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &raw, nullptr)) != SQLITE_OK) {
        return failed(rc);
    }
    check.reset(raw);
    if ((rc = sqlite3_step(check.get())) != SQLITE_ROW) {
        return failed(rc);
    }
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (!verdict || std::string_view(verdict) != "ok" || sqlite3_step(check.get()) != SQLITE_DONE) {
        // The first finding is enough to name the damage.
        const std::string_view findings = verdict ? verdict : "no result";
        error = "quick check failed: " + std::string(findings.substr(0, findings.find('\n')));
        return OpenResult::Damaged;
    }
    check.reset();
    // Before anything is written: a damaged file is set aside exactly as it was found.
    if (!HasExpectedShape(db, error, rc)) {
        return rc == SQLITE_OK || IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
    }

    if ((rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr,
                           nullptr)) != SQLITE_OK) {
        return failed(rc);
    }
    // Taking the write lock now proves the store can be written (not locked by someone else,
    // not read-only) before the program relies on it.
    if ((rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return failed(rc);
    }
    if ((rc = sqlite3_exec(
             db,
             "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
             "value) WITHOUT ROWID;",
             nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return failed(rc);
    }
    if ((rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return failed(rc);
    }

    Statement select;
    raw = nullptr;
    if ((rc = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &raw, nullptr)) != SQLITE_OK) {
        return failed(rc);
    }
    select.reset(raw);
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        const auto* keyText = static_cast<const char*>(sqlite3_column_blob(select.get(), 0));
        std::string key(keyText ? keyText : "",
                        static_cast<std::size_t>(sqlite3_column_bytes(select.get(), 0)));
        switch (static_cast<Kind>(sqlite3_column_int(select.get(), 1))) {
            case Kind::Int:
                values_.Set(key, static_cast<std::int32_t>(sqlite3_column_int64(select.get(), 2)));
                break;
            case Kind::Float:
                // SQLite keeps no NaN: a NaN float is stored as NULL.
                values_.Set(key, sqlite3_column_type(select.get(), 2) == SQLITE_NULL
                                     ? std::nanf("")
                                     : static_cast<float>(sqlite3_column_double(select.get(), 2)));
                break;
            case Kind::String: {
                const auto* text = static_cast<const char*>(sqlite3_column_blob(select.get(), 2));
                values_.Set(key, std::string(text ? text : "", static_cast<std::size_t>(
                                                                   sqlite3_column_bytes(select.get(), 2))));
                break;
            }
            default:
                Log::Warning(std::string(kLogTag) + "Ignoring a stored key of unknown kind: " + key);
                break;
        }
    }
    if (rc != SQLITE_DONE) {
        values_.Clear();
        return failed(rc);
    }
    select.reset();

    if (!database->Prepare("INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)",
                           database->upsert, error) ||
        !database->Prepare("DELETE FROM prefs WHERE key = ?1", database->remove, error) ||
        !database->Prepare("DELETE FROM prefs", database->removeAll, error) ||
        !database->Prepare("BEGIN IMMEDIATE", database->begin, error) ||
        !database->Prepare("COMMIT", database->commit, error) ||
        !database->Prepare("ROLLBACK", database->rollback, error)) {
        values_.Clear();
        return IsDamage(sqlite3_extended_errcode(db)) ? OpenResult::Damaged : OpenResult::Unavailable;
    }
    database_ = std::move(database);
    return OpenResult::Opened;
}

bool SqlitePrefsStore::MoveAside(std::string& error) {
    // The real wall time, whatever clock the engine runs on: the name is for the people who
    // look at the folder.
    const DateTime now(SystemDeviceClock().UtcNowTicks(), DateTimeKind::Utc);
    const std::string base = path_.string() + ".damaged-" + now.ToString("yyyyMMdd'T'HHmmss'Z'");
    std::string target = base;
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(target, ec); ++n) {
        target = base + "-" + std::to_string(n);
    }
    // The database file first: while it stays in place nothing else has moved.
    bool movedMain = false;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::filesystem::path from = path_.string() + suffix;
        if (!std::filesystem::exists(from, ec)) {
            continue;
        }
        std::filesystem::rename(from, target + suffix, ec);
        if (ec) {
            if (*suffix == '\0') {
                error = ec.message();
                return false;
            }
            Log::Error(std::string(kLogTag) + "Could not move \"" + from.string() +
                       "\" aside: " + ec.message());
        } else if (*suffix == '\0') {
            movedMain = true;
        }
    }
    if (movedMain) {
        movedAside_ = target;
    }
    return true;
}

void SqlitePrefsStore::Record(std::string_view key, std::optional<PrefValue> value) {
    if (value) {
        values_.Set(key, *value);
    } else {
        values_.Erase(key);
    }
    auto it = pending_.find(key);
    if (it == pending_.end()) {
        pending_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

void SqlitePrefsStore::SetInt(std::string_view key, std::int32_t value) {
    Record(key, PrefValue(value));
}
void SqlitePrefsStore::SetFloat(std::string_view key, float value) {
    Record(key, PrefValue(value));
}
void SqlitePrefsStore::SetString(std::string_view key, std::string_view value) {
    Record(key, PrefValue(std::string(value)));
}
void SqlitePrefsStore::DeleteKey(std::string_view key) {
    Record(key, std::nullopt);
}

void SqlitePrefsStore::DeleteAll() {
    values_.Clear();
    pending_.clear();
    pendingDeleteAll_ = true;
}

void SqlitePrefsStore::Save() {
    if (!pendingDeleteAll_ && pending_.empty()) {
        return;
    }
    if (!database_) {
        Log::Error(std::string(kLogTag) + "Preferences cannot be saved: no store file is open.");
        return;
    }
    Database& d = *database_;
    auto fail = [&](const char* what) {
        Log::Error(std::string(kLogTag) + "Saving preferences failed (" + what + "): " + ErrorText(d.db));
        d.Run(d.rollback.get());
    };
    if (!d.Run(d.begin.get())) {
        Log::Error(std::string(kLogTag) + "Saving preferences failed (begin): " + ErrorText(d.db));
        return;
    }
    if (pendingDeleteAll_ && !d.Run(d.removeAll.get())) {
        fail("delete all");
        return;
    }
    for (const auto& [key, value] : pending_) {
        sqlite3_stmt* statement = value ? d.upsert.get() : d.remove.get();
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            if (const auto* i = std::get_if<std::int32_t>(&*value)) {
                sqlite3_bind_int(statement, 2, static_cast<int>(Kind::Int));
                sqlite3_bind_int(statement, 3, *i);
            } else if (const auto* f = std::get_if<float>(&*value)) {
                sqlite3_bind_int(statement, 2, static_cast<int>(Kind::Float));
                if (std::isnan(*f)) {
                    sqlite3_bind_null(statement, 3);
                } else {
                    sqlite3_bind_double(statement, 3, static_cast<double>(*f));
                }
            } else {
                const auto& s = std::get<std::string>(*value);
                sqlite3_bind_int(statement, 2, static_cast<int>(Kind::String));
                sqlite3_bind_text(statement, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
        }
        if (!d.Run(statement)) {
            fail(value ? "write" : "delete");
            return;
        }
    }
    if (!d.Run(d.commit.get())) {
        fail("commit");
        return;
    }
    pending_.clear();
    pendingDeleteAll_ = false;
}

}  // namespace platform
