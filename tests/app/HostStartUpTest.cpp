// The program's start-up as users meet it: a data folder or store that cannot be used, content
// that does not load, a signal at any moment of start-up, two programs on one folder, a replay
// seed, and content found beside the installed program.

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/text/DateTime.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using kelmo::test::ChildProcess;
using kelmo::test::TempFolder;
using platform::SqlitePrefsStore;

// A missing or unreadable file gives an empty string rather than an error, so callers that need
// the file to exist have to check that on their own.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A run of the program with its output (stdout and stderr together).
class Kelmo {
public:
    // The program starts as soon as the object is constructed. Its path goes in front of the
    // arguments, as the first entry of the list handed to the child, and `unprivileged` is passed
    // through for the cases that depend on permission bits.
    explicit Kelmo(std::vector<std::string> args, bool unprivileged = false,
                   std::string program = KELMO_EXECUTABLE)
        : outputFile_((fs::path(outputDir_.path()) / "output.txt").string()) {
        args.insert(args.begin(), std::move(program));
        ChildProcess::Options options;
        options.outputFile = outputFile_;
        options.unprivileged = unprivileged;
        child_ = std::make_unique<ChildProcess>(args, options);
    }
    int Wait() { return child_->Wait(); }
    ChildProcess& child() { return *child_; }
    // Reads the file anew on each call, so it also works while the program is still writing.
    std::string output() const { return ReadFile(outputFile_); }
    /// Waits until the run is in its frame loop (its start-up log has reached the output).
    bool WaitUntilRunningFrames(double seconds = 60) const {
        // The steady clock keeps the deadline right if the system time is changed. A program that
        // ends before its first frame is not noticed here: the loop polls until the time is up and
        // then gives false.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            if (Contains(output(), "start-up [frame"))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

private:
    // Order matters among these three members. The folder must exist before the constructor's
    // initializer list builds outputFile_ from it, and as members are destroyed in reverse, child_
    // goes before the folder that holds its output.
    TempFolder outputDir_{"kelmo-output-"};
    std::string outputFile_;
    std::unique_ptr<ChildProcess> child_;
};

// Builds the options shared by the runs: Args("/d", 30) gives --data-dir /d --frames 30, with
// `more` appended after them.
std::vector<std::string> Args(const std::string& dataDir, int frames, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"--data-dir", dataDir, "--frames", std::to_string(frames)};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

fs::path StoreFile(const std::string& dataDir) {
    return fs::path(dataDir) / SqlitePrefsStore::kDefaultFileName;
}

// The source tree's content, copied to a folder of the test's own.
struct ContentCopy {
    // The body can call dir() although root is declared last, because all members are initialized
    // before a constructor body runs. The recursive copy creates the "assets" folder itself.
    ContentCopy() { fs::copy(KELMO_SOURCE_ASSETS, dir(), fs::copy_options::recursive); }
    fs::path dir() const { return fs::path(root.path()) / "assets"; }
    void Write(const std::string& relative, const std::string& text) const {
        // Opening for output truncates, so the text replaces the whole file. The folder it lies in
        // must exist already.
        std::ofstream(dir() / relative, std::ios::binary) << text;
    }
    TempFolder root{"kelmo-content-"};
};

// Each case first lets an ordinary run create a good store, then spoils the access to it, and
// compares the store's bytes before and after the refused start.
TEST(HostStartUp, ADataFolderOrStoreThatCannotBeUsedStopsBeforeTheFirstFrame) {
    struct Case {
        const char* name;
        // Runs between the good run and the refused one, when the store file already exists.
        std::function<void(const std::string& dataDir)> setUp;
        const char* cause;
        // Set for the cases built on permission bits, which root would simply pass over.
        bool unprivileged = false;
    };
    // Lives outside the cases because the lock has to last from setUp until the run has ended.
    sqlite3* holder = nullptr;
    const Case cases[] = {
        {"store locked by another connection",
         [&](const std::string& dataDir) {
             ASSERT_EQ(sqlite3_open(StoreFile(dataDir).c_str(), &holder), SQLITE_OK);
             // BEGIN IMMEDIATE takes SQLite's write lock at once, without changing anything, so
             // another connection can't write until this one closes.
             ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
         },
         "database is locked"},
        {"store without permission", [](const std::string& dataDir) { chmod(StoreFile(dataDir).c_str(), 0); },
         "Permission denied", true},
        {"read-only data folder",
         [](const std::string& dataDir) {
             // The store itself is made writable for everyone, which leaves the folder as the only
             // obstacle: SQLite can't create its journal file beside the database there.
             chmod(StoreFile(dataDir).c_str(), 0666);
             chmod(dataDir.c_str(), 0555);
         },
         "readonly database", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir("kelmo-host-");
        chmod(dir.path().c_str(), 0755);  // reachable by an unprivileged run
        // Creates the store that the case then makes unusable. Without it there would be no file
        // to lock or to take permissions from.
        ASSERT_EQ(Kelmo(Args(dir.path(), 30)).Wait(), 0);
        const std::string stored = ReadFile(StoreFile(dir.path()));
        c.setUp(dir.path());

        Kelmo run(Args(dir.path(), 30), c.unprivileged);
        const int code = run.Wait();
        // Closing rolls back the open transaction and frees the lock. With a null holder, as in
        // the permission cases, the call does nothing, and the reset below keeps the next case
        // from closing the same connection twice.
        sqlite3_close(holder);
        holder = nullptr;
        // Permissions come back before anything else looks at the folder, and before the skip
        // below can leave the loop. Otherwise the store could not be read for the comparison, nor
        // the folder emptied by its owner.
        chmod(dir.path().c_str(), 0755);
        chmod(StoreFile(dir.path()).c_str(), 0644);
        const std::string output = run.output();
        // This code comes from the child helper and not from the program, so there is no result to
        // judge and the case is passed over.
        if (code == ChildProcess::kCannotDropPrivileges) {
            std::printf("[ skipped  ] %s: root's privileges cannot be dropped here\n", c.name);
            continue;
        }
        EXPECT_EQ(code, 1) << output;
        EXPECT_TRUE(Contains(output, "kelmo: cannot start: ")) << output;
        EXPECT_TRUE(Contains(output, "\"" + dir.path())) << output;  // names the folder or the file
        EXPECT_TRUE(Contains(output, c.cause)) << output;
        EXPECT_FALSE(Contains(output, "start-up [frame")) << output;  // no frame ran
        // A store that can't be used for the moment must stay byte for byte as it was.
        EXPECT_EQ(ReadFile(StoreFile(dir.path())), stored);
        // Being locked or forbidden is not damage, so the store must not have been renamed as a
        // damaged one either.
        for (const auto& entry : fs::directory_iterator(dir.path()))
            EXPECT_FALSE(Contains(entry.path().filename().string(), ".damaged-")) << entry.path();
    }
}

// The counterpart of the refused start: a file that is no database at all costs the stored values
// but not the session.
TEST(HostStartUp, ADamagedStoreIsSetAsideAndTheSessionRuns) {
    TempFolder dir("kelmo-host-");
    // 5000 bytes of 'x' lack the header that every non-empty SQLite database begins with.
    std::ofstream(StoreFile(dir.path()), std::ios::binary) << std::string(5000, 'x');
    Kelmo run(Args(dir.path(), 30));
    ASSERT_EQ(run.Wait(), 0) << run.output();
    EXPECT_TRUE(Contains(run.output(), "could not be opened and is set aside")) << run.output();
    int setAside = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        if (Contains(entry.path().filename().string(), "prefs.sqlite.damaged-")) {
            ++setAside;
            // The old file is kept under its new name with its content untouched, so nothing is
            // lost by setting it aside.
            EXPECT_EQ(ReadFile(entry.path()), std::string(5000, 'x'));
        }
    }
    EXPECT_EQ(setAside, 1);
    // -1 is the fallback for a missing key, so reading 1 proves that the session wrote to a fresh
    // store under the usual name.
    EXPECT_EQ(SqlitePrefsStore(dir.path()).GetInt("FLC_HDFL", -1), 1);  // the new store holds the session
}

TEST(HostStartUp, ASecondProgramOnTheSameDataFolderExitsNamingIt) {
    TempFolder dir("kelmo-host-");
    // So many frames that the run can't finish by itself during the test; only the signal further
    // down ends it.
    Kelmo first(Args(dir.path(), 100'000'000));
    // The first run must hold the folder before the second starts, or the two would race and
    // either could be the one refused.
    ASSERT_TRUE(first.WaitUntilRunningFrames()) << first.output();
    Kelmo second(Args(dir.path(), 30));
    EXPECT_EQ(second.Wait(), 1);
    EXPECT_TRUE(Contains(second.output(), "The data folder \"" + dir.path() + "\" is in use"))
        << second.output();
    EXPECT_FALSE(Contains(second.output(), "start-up [frame")) << second.output();

    // The first run has to be ended by hand. Its exit code 0 shows that a signal counts as a
    // normal end.
    first.child().Signal(SIGTERM);
    EXPECT_EQ(first.Wait(), 0);
    Kelmo after(Args(dir.path(), 30));  // free again once the first has ended
    EXPECT_EQ(after.Wait(), 0) << after.output();
}

// Each case spoils one file of a private content copy and checks that the message leads to that
// file and, where there is one, to the place inside it.
TEST(HostStartUp, ContentThatDoesNotLoadStopsWithOneErrorNamingFileAndPlace) {
    struct Case {
        const char* name;
        const char* file;
        const char* text;  // nothing: the file is removed
        // Every one of these parts must be in the output, in whatever order.
        std::vector<std::string> expected;
    };
    // Places count from 0: in the unknown-type case the bad component is the first one of the
    // second object, hence objects[1].components[0].type.
    const Case cases[] = {
        {"boot scene missing", "scenes/Boot.json", nullptr, {"assets/scenes/Boot.json: file not found"}},
        {"boot scene malformed",
         "scenes/Boot.json",
         "{ \"objects\": [ { \"name\": ",
         {"assets/scenes/Boot.json: malformed JSON"}},
        {"boot scene names an unknown type",
         "scenes/Boot.json",
         R"({ "objects": [ { "name": "A" }, { "name": "B", "components": [ { "type": "NoSuchType" } ] } ] })",
         {"assets/scenes/Boot.json: objects[1].components[0].type: unknown type 'NoSuchType'"}},
        {"empty scene list",
         "scenes/index.json",
         R"({ "scenes": [] })",
         {"the build's scene list (assets/scenes/index.json) is empty"}},
        {"scene list entry that is no text",
         "scenes/index.json",
         R"({ "scenes": [ 7 ] })",
         {"scenes[0]: expected a scene name, found an integer"}},
        {"null tag in the project settings",
         "project.json",
         R"({ "tags": [ "None", null ] })",
         {"project.json: tags[1]: expected a string, found null",
          "project settings (project.json) were refused"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new copy for each case, so that the damage of one can't show up in the next.
        ContentCopy content;
        if (c.text)
            content.Write(c.file, c.text);
        else
            fs::remove(content.dir() / c.file);
        TempFolder dir("kelmo-host-");
        Kelmo run(Args(dir.path(), 30, {"--assets", content.dir().string()}));
        EXPECT_EQ(run.Wait(), 1);
        const std::string output = run.output();
        for (const std::string& part : c.expected)
            EXPECT_TRUE(Contains(output, part)) << output;
        // A boot scene that fails to load must not also be reported as one that is not in the
        // list, which would point the reader to the wrong cause.
        EXPECT_FALSE(Contains(output, "neither in the build's scene list")) << output;
        EXPECT_FALSE(Contains(output, "kelmo: ran ")) << output;  // no session summary
    }
}

TEST(HostStartUp, AnInputScriptPlaysWithEachActionLoggedAndABadOneStopsTheStart) {
    TempFolder dir("kelmo-host-");
    const fs::path script = fs::path(dir.path()) / "input.txt";
    std::ofstream(script, std::ios::binary) << "# two actions\n0.1 tap 0 540 960\n0.2 key-press Escape\n";
    Kelmo run(Args(dir.path(), 30, {"--input", script.string()}));
    EXPECT_EQ(run.Wait(), 0);
    const std::string output = run.output();
    EXPECT_TRUE(Contains(output, "input: 0.10 s: tap 0 540 960 (" + script.string() + ":2)")) << output;
    EXPECT_TRUE(Contains(output, "input: 0.20 s: key-press Escape (" + script.string() + ":3)")) << output;

    // The shipped input script is well formed.
    Kelmo defaults(Args(dir.path(), 1, {"--input", std::string(KELMO_SOURCE_ASSETS) + "/input/default.txt"}));
    EXPECT_EQ(defaults.Wait(), 0) << defaults.output();

    std::ofstream(script, std::ios::binary) << "0.1 tap 0 540\n";
    Kelmo bad(Args(dir.path(), 30, {"--input", script.string()}));
    // Bad arguments end with 2, while a start that fails on its data or content ends with 1.
    EXPECT_EQ(bad.Wait(), 2);
    EXPECT_TRUE(Contains(bad.output(), "kelmo: --input: " + script.string() +
                                           ":1: 'tap' takes 3 values (finger x y), found 2"))
        << bad.output();
    Kelmo missing(Args(dir.path(), 30, {"--input", (fs::path(dir.path()) / "none.txt").string()}));
    EXPECT_EQ(missing.Wait(), 2);
    EXPECT_TRUE(Contains(missing.output(), "none.txt: cannot be read")) << missing.output();
}

// The start-up report shows the fidelity job; the summary tells how the switch judged the
// device: the fixed headless phone is strong, and content that forces low fidelity switches it
// to the low level.
TEST(HostStartUp, TheSummaryTellsHowTheFidelitySwitchJudgedTheDevice) {
    TempFolder dir("kelmo-host-");
    Kelmo run(Args(dir.path(), 10));
    EXPECT_EQ(run.Wait(), 0) << run.output();
    EXPECT_TRUE(Contains(run.output(), "job '4 Fidelity' finished")) << run.output();
    // The line break at the end of the expected text makes sure that nothing follows the quality
    // level.
    EXPECT_TRUE(
        Contains(run.output(), "fidelity: device score 1455, low fidelity: no, quality level: High\n"))
        << run.output();

    ContentCopy forced;
    std::string boot = ReadFile(forced.dir() / "scenes" / "Boot.json");
    const std::string designer = "\"_lowFidelityThreshold\": 750,";
    // Guards the replacement below: if the setting were gone from the scene, find would give npos
    // and replace would throw instead of failing with a clear message.
    ASSERT_NE(boot.find(designer), std::string::npos);
    // The forcing switch is added right behind the threshold, which itself stays at 750. The score
    // of 1455 is above it, so only the switch can account for the low level in the second run.
    boot.replace(boot.find(designer), designer.size(), designer + " \"_isForceLowFidelity\": true,");
    forced.Write("scenes/Boot.json", boot);
    Kelmo low(Args(dir.path(), 10, {"--assets", forced.dir().string()}));
    EXPECT_EQ(low.Wait(), 0) << low.output();
    EXPECT_TRUE(
        Contains(low.output(), "fidelity: device score 1455, low fidelity: yes, quality level: Low\n"))
        << low.output();
    EXPECT_TRUE(Contains(low.output(), "0 errors")) << low.output();
}

// The session of the input script assets/input/default.txt: the splash screen shown, exited as the
// home screen starts to show, then the game scene's screens registered and the game screen shown
// in place of the home screen; the back key reaches the game screen, which leaves it unhandled.
TEST(HostStartUp, TheDefaultSessionShowsAndExitsItsScreens) {
    TempFolder dir("kelmo-host-");
    // 360 frames are six seconds at 60 a second, enough to get past the back key that the script
    // presses at 5.00 s.
    Kelmo run(Args(dir.path(), 360, {"--input", std::string(KELMO_SOURCE_ASSETS) + "/input/default.txt"}));
    ASSERT_EQ(run.Wait(), 0);
    const std::string output = run.output();
    const std::vector<std::string> expected = {
        "]: registered 'ScreenSplash'",
        "]: registered 'ScreenHome'",
        "]: 'ScreenSplash' shown",
        "]: location 'ScreenSplash' (was '')",
        "]: 'ScreenSplash' exited",
        "]: registered 'ScreenGame'",
        "]: registered 'ScreenOverlayAssign'",
        "]: registered 'ScreenOverlayCabin'",
        "]: registered 'ScreenOverlayEncounter'",
        "]: 'ScreenHome' exited",
        "]: 'ScreenGame' shown",
        "]: location 'ScreenGame' (was 'ScreenSplash')",
        "input: 5.00 s: key-press Escape",
        "]: back key pressed, handled: False",
    };
    // Each search begins where the last match ended. The lines must therefore come in this order,
    // while other output may lie between them, and one piece of output can't serve two entries.
    std::size_t at = 0;
    for (const std::string& line : expected) {
        const std::size_t found = output.find(line, at);
        ASSERT_NE(found, std::string::npos) << "'" << line << "' in order in\n" << output;
        at = found + line.size();
    }
    EXPECT_TRUE(Contains(output, " 0 errors, 0 exceptions")) << output;
}

// Lays out an installation by hand, with the program in bin and the content in share/kelmo/assets
// under one prefix, then checks which content folder three runs choose.
TEST(HostStartUp, ContentIsFoundBesideTheInstalledProgramOrWhereAssetsSays) {
    TempFolder prefix("kelmo-install-");
    fs::create_directories(fs::path(prefix.path()) / "bin");
    const fs::path program = fs::path(prefix.path()) / "bin" / "kelmo";
    std::error_code ec;
    // A hard link saves copying the program and, unlike a symbolic link, has no target path
    // leading back to the build folder. It fails across file systems, and the error code turns
    // that into the plain copy below.
    fs::create_hard_link(KELMO_EXECUTABLE, program, ec);
    if (ec)
        fs::copy_file(KELMO_EXECUTABLE, program);
    const fs::path installed = fs::path(prefix.path()) / "share" / "kelmo" / "assets";
    // Only the parent is made here; the recursive copy creates the last folder.
    fs::create_directories(installed.parent_path());
    fs::copy(KELMO_SOURCE_ASSETS, installed, fs::copy_options::recursive);

    TempFolder dir("kelmo-host-");
    Kelmo run(Args(dir.path(), 10), false, program.string());
    EXPECT_EQ(run.Wait(), 0) << run.output();
    EXPECT_TRUE(Contains(run.output(), "content: " + installed.string() + "\n")) << run.output();

    ContentCopy elsewhere;
    // The installed content is still in place, so this shows that --assets wins over it.
    Kelmo given(Args(dir.path(), 10, {"--assets", elsewhere.dir().string()}), false, program.string());
    EXPECT_EQ(given.Wait(), 0) << given.output();
    EXPECT_TRUE(Contains(given.output(), "content: " + elsewhere.dir().string() + "\n")) << given.output();

    // The data folder exists but is no content folder, so it is turned down as a bad argument
    // instead of being replaced by a default.
    Kelmo none(Args(dir.path(), 10, {"--assets", dir.path()}));
    EXPECT_EQ(none.Wait(), 2);
    EXPECT_TRUE(Contains(none.output(), "\"" + dir.path() + "\" holds no content")) << none.output();
}

// A signal at any moment of start-up ends the run with exit 0: before boot it simply ends, after
// boot through the close path. Either way the store stays sound and the next run goes on from it.
TEST(HostStartUp, ASignalDuringStartUpEndsTheRunCleanly) {
    for (const int signal : {SIGTERM, SIGINT}) {
        // The delays spread the signal over start-up: right after the handler is in place, a
        // little later, and 50 ms on.
        for (const int delayMs : {0, 5, 50}) {
            SCOPED_TRACE(std::to_string(signal) + " after " + std::to_string(delayMs) + " ms");
            TempFolder dir("kelmo-host-");
            // With this frame count the run can't reach its own end, so exit 0 has to come from
            // the signal.
            Kelmo run(Args(dir.path(), 100'000'000));
            // Before the handler is installed, the signal's default action would kill the process,
            // and Wait would not give 0.
            ASSERT_TRUE(run.child().WaitForHandler(SIGTERM));
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            run.child().Signal(signal);
            EXPECT_EQ(run.Wait(), 0) << run.output();
            EXPECT_TRUE(Contains(run.output(), "stopped by a signal")) << run.output();
            // A second run on the same folder is the test of the store: it must open it without
            // setting it aside and leave its value readable.
            Kelmo next(Args(dir.path(), 30));
            EXPECT_EQ(next.Wait(), 0) << next.output();
            EXPECT_FALSE(Contains(next.output(), "set aside")) << next.output();
            EXPECT_EQ(SqlitePrefsStore(dir.path()).GetInt("FLC_HDFL", -1), 1);
        }
    }
}

// Stored dates come from the device clock: the real time, unless --seed makes a replay that
// starts at 2026-01-01 00:00:00 UTC, so that two runs with one seed store the same.
TEST(HostStartUp, StoredDatesAreRealAndASeedMakesAReplay) {
    auto closedTime = [](const std::vector<std::string>& more) {
        TempFolder dir("kelmo-host-");
        Kelmo run(Args(dir.path(), 120, more));
        EXPECT_EQ(run.Wait(), 0) << run.output();
        return SqlitePrefsStore(dir.path()).GetString("AOCE_ACT", "<none>");
    };
    const std::string replay = closedTime({"--seed", "7"});
    // 120 frames at 60 a second are two seconds, counted from midnight.
    EXPECT_EQ(replay, "01/01/2026 00:00:02");  // the close after 120 frames of the fixed start
    EXPECT_EQ(closedTime({"--seed", "7"}), replay);

    const auto real = platform::DateTime::TryParseExact(closedTime({}), "MM/dd/yyyy HH:mm:ss");
    ASSERT_TRUE(real);
    // The ticks are subtracted as integers and only then divided as a double, so fractions of a
    // second survive.
    const double secondsFromNow = (platform::DateTime::Now().ticks() - real->ticks()) /
                                  static_cast<double>(platform::TimeSpan::kTicksPerSecond);
    // Two minutes either way leave room for a slow machine, yet a date from the fixed replay start
    // would be far outside.
    EXPECT_NEAR(secondsFromNow, 0, 120);
}

}  // namespace
