// Opening the preferences store over each kind of trouble: damaged content is set aside and the
// store starts empty; a store that cannot be reached or written now (locked, no permission,
// read-only, I/O error, disk full) refuses to open, names the file and the cause, and leaves
// every file as it was, so the next open after the cause is gone reads the same values.
//
// Each open runs in a forked child: file modes bind only a process without root's privileges,
// and file-size limits must not outlive the case. Run as root, the child drops to nobody; where
// that is impossible the permission cases are skipped.

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "platform/core/DeviceClock.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/text/DateTime.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using platform::PrefsStoreError;
using platform::SqlitePrefsStore;

enum class Outcome { Opened, SetAside, Refused };

// Child exit codes.
constexpr int kOpened = 10;
constexpr int kSetAside = 11;
constexpr int kRefused = 12;
constexpr int kOtherError = 13;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every file of the folder with its size and a hash of its content; not the shared-memory
// index, which holds no data and which every reader may make and rewrite.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with("-shm"))
            continue;
        const std::string content = ReadFile(entry.path());
        files[name] = std::to_string(content.size()) + " bytes, hash " +
                      std::to_string(std::hash<std::string>{}(content));
    }
    return files;
}

void Sql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

// A second connection holding a lock for as long as it lives.
class Holder {
public:
    Holder(const fs::path& file, const char* sql) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    }
    ~Holder() { sqlite3_close(db_); }

private:
    sqlite3* db_ = nullptr;
};

struct Case {
    const char* name;
    /// Prepares the folder (the store file is `folder / prefs.sqlite`); may return a lock holder.
    std::function<std::unique_ptr<Holder>(const fs::path& folder, const fs::path& file)> setUp;
    Outcome expected;
    /// Part of the refusal's cause.
    const char* cause = "";
    /// The open runs without root's privileges (the cases that rest on file modes).
    bool unprivileged = false;
    /// A limit on the size of any file the open writes, in bytes.
    long fileSizeLimit = -1;
};

// A healthy store holding "kept" = 1.
void WriteHealthyStore(const fs::path& folder) {
    SqlitePrefsStore store(folder);
    store.SetInt("kept", 1);
    store.Save();
}

struct ChildContext {
    fs::path folder;
    const Case* c;
    int messagePipe;
};

int OpenInChild(void* raw) {
    auto& ctx = *static_cast<ChildContext*>(raw);
    if (ctx.c->fileSizeLimit >= 0) {
        std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with an error instead
        const rlimit limit{static_cast<rlim_t>(ctx.c->fileSizeLimit),
                           static_cast<rlim_t>(ctx.c->fileSizeLimit)};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::string message;
    int code = kOtherError;
    try {
        SqlitePrefsStore store(ctx.folder);
        code = store.movedAsidePath() ? kSetAside : kOpened;
        message = store.movedAsidePath() ? store.movedAsidePath()->string() : "";
    } catch (const PrefsStoreError& e) {
        code = kRefused;
        message = e.what();
    } catch (const std::exception& e) {
        message = e.what();
    }
    (void)!write(ctx.messagePipe, message.data(), message.size());
    return code;
}

// Opens the store in a child; its exit code and what it reported (the refusal's message or the
// set-aside path).
int OpenStoreInChild(const fs::path& folder, const Case& c, std::string& message) {
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    ChildContext ctx{folder, &c, fds[1]};
    const int code = kelmo::test::RunInChild(&OpenInChild, &ctx, c.unprivileged);
    close(fds[1]);
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(fds[0], buffer, sizeof buffer)) > 0)
        message.append(buffer, static_cast<std::size_t>(got));
    close(fds[0]);
    return code;
}

const fs::path kFile = SqlitePrefsStore::kDefaultFileName;

std::unique_ptr<Holder> Nothing() {
    return nullptr;
}

const Case kCases[] = {
    // Damaged content.
    {"not a database",
     [](const fs::path&, const fs::path& file) {
         std::ofstream(file, std::ios::binary) << std::string(5000, 'x');
         return Nothing();
     },
     Outcome::SetAside},
    {"pages wrecked behind a sound header",
     [](const fs::path& folder, const fs::path& file) {
         {
             SqlitePrefsStore store(folder);
             for (int i = 0; i < 2000; ++i)
                 store.SetString("key" + std::to_string(i), std::string(40, 'v'));
             store.Save();
         }
         std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
         io.seekp(4096);
         const std::string junk(8192, '\x5A');
         io.write(junk.data(), static_cast<std::streamsize>(junk.size()));
         return Nothing();
     },
     Outcome::SetAside},
    {"a prefs table of the wrong shape",
     [](const fs::path&, const fs::path& file) {
         Sql(file, "CREATE TABLE prefs (name TEXT, amount INTEGER); INSERT INTO prefs VALUES ('kept', 1);");
         return Nothing();
     },
     Outcome::SetAside},
    {"prefs is a view",
     [](const fs::path&, const fs::path& file) {
         Sql(file, "CREATE TABLE t (key, kind, value); CREATE VIEW prefs AS SELECT * FROM t;");
         return Nothing();
     },
     Outcome::SetAside},
    // Cannot be reached or written now.
    {"write lock held by a second connection",
     [](const fs::path& folder, const fs::path& file) {
         WriteHealthyStore(folder);
         return std::make_unique<Holder>(file, "BEGIN IMMEDIATE");
     },
     Outcome::Refused, "locked"},
    {"exclusive lock held by a second connection (rollback journal)",
     [](const fs::path& folder, const fs::path& file) {
         WriteHealthyStore(folder);
         Sql(file, "PRAGMA journal_mode=DELETE");
         return std::make_unique<Holder>(file, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE");
     },
     Outcome::Refused, "locked"},
    {"no permission on the file",
     [](const fs::path& folder, const fs::path& file) {
         WriteHealthyStore(folder);
         chmod(file.c_str(), 0);
         return Nothing();
     },
     Outcome::Refused, "Permission denied", true},
    {"read-only file",
     [](const fs::path& folder, const fs::path& file) {
         WriteHealthyStore(folder);
         chmod(file.c_str(), 0444);
         return Nothing();
     },
     Outcome::Refused, "read-only", true},
    {"read-only folder holding a writable store",
     [](const fs::path& folder, const fs::path& file) {
         WriteHealthyStore(folder);
         chmod(file.c_str(), 0666);
         chmod(folder.c_str(), 0555);
         return Nothing();
     },
     Outcome::Refused, "", true},
    {"read-only folder without a store",
     [](const fs::path& folder, const fs::path&) {
         chmod(folder.c_str(), 0555);
         return Nothing();
     },
     Outcome::Refused, "", true},
    // A disk that is really full (ENOSPC) cannot be made here without mounting one; a file size
    // limit fails the same writes with an I/O error, which takes the same path.
    {"a new store's first write fails", [](const fs::path&, const fs::path&) { return Nothing(); },
     Outcome::Refused, "I/O error", false, 0},
    {"no room for the shared-memory index of an existing store",
     [](const fs::path& folder, const fs::path&) {
         WriteHealthyStore(folder);
         return Nothing();
     },
     Outcome::Refused, "I/O error", false, 1000},
};

TEST(SqlitePrefsStoreOpen, OnlyDamagedContentIsSetAsideAndEveryOtherFailureLeavesTheFilesAlone) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        kelmo::test::TempFolder temp("kelmo-store-");
        const fs::path folder = temp.path();
        const fs::path file = folder / kFile;
        chmod(folder.c_str(), 0755);  // reachable by an unprivileged child
        auto holder = c.setUp(folder, file);
        const auto before = Snapshot(folder);

        std::string message;
        const int code = OpenStoreInChild(folder, c, message);
        const auto after = Snapshot(folder);
        holder.reset();
        chmod(folder.c_str(), 0755);
        if (fs::exists(file))
            chmod(file.c_str(), 0644);
        if (code == kelmo::test::ChildProcess::kCannotDropPrivileges) {
            std::printf("[ skipped  ] %s: root's privileges cannot be dropped here\n", c.name);
            continue;
        }

        switch (c.expected) {
            case Outcome::Refused: {
                ASSERT_EQ(code, kRefused) << message;
                EXPECT_NE(message.find("\"" + file.string() + "\""), std::string::npos) << message;
                EXPECT_NE(message.find(c.cause), std::string::npos) << message;
                EXPECT_EQ(after, before) << message;  // nothing moved, made or changed
                if (before.count(kFile.string())) {
                    SqlitePrefsStore reopened(folder);  // the cause gone, the values are there
                    EXPECT_EQ(reopened.GetInt("kept", -1), 1);
                    EXPECT_FALSE(reopened.movedAsidePath());
                }
                break;
            }
            case Outcome::SetAside: {
                ASSERT_EQ(code, kSetAside) << message;
                const fs::path aside = message;
                EXPECT_EQ(aside.parent_path(), folder);
                ASSERT_TRUE(after.count(aside.filename().string())) << message;
                EXPECT_EQ(after.at(aside.filename().string()), before.at(kFile.string()));  // kept as found
                SqlitePrefsStore fresh(folder);
                EXPECT_FALSE(fresh.HasKey("kept"));
                EXPECT_FALSE(fresh.movedAsidePath());  // the new store is sound
                break;
            }
            case Outcome::Opened:
                EXPECT_EQ(code, kOpened) << message;
                break;
        }
    }
}

// The stamp in a set-aside name is the system's real UTC time, not the clock the engine runs on
// (a test's or a replay's fixed clock).
TEST(SqlitePrefsStoreOpen, TheSetAsideNameCarriesTheRealTime) {
    platform::SettableDeviceClock fixed;
    fixed.SetUtcNowTicks(platform::DateTime(2001, 2, 3, 4, 5, 6).ticks());
    platform::Clock::Install(&fixed);
    kelmo::test::TempFolder folder;
    std::ofstream(fs::path(folder.path()) / kFile, std::ios::binary) << std::string(64, 'x');
    const platform::Ticks before = platform::SystemDeviceClock().UtcNowTicks();
    SqlitePrefsStore store(folder.path());
    platform::Clock::Install(nullptr);
    ASSERT_TRUE(store.movedAsidePath());
    const std::string name = store.movedAsidePath()->filename().string();
    const std::string stamp = name.substr(name.find(".damaged-") + 9);
    const auto parsed = platform::DateTime::TryParseExact(stamp, "yyyyMMdd'T'HHmmss'Z'");
    ASSERT_TRUE(parsed) << name;
    EXPECT_NEAR(static_cast<double>(parsed->ticks() - before) / platform::DeviceClock::kTicksPerSecond, 0, 60)
        << name;
}

}  // namespace
