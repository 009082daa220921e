// The program run more than once over one data folder: what one run stores is read by the next,
// quitting (end of the frames, SIGINT, SIGTERM) goes through the application's close and save,
// and a killed run loses only what was never flushed.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/text/DateTime.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

using kelmo::test::ChildProcess;
using kelmo::test::TempFolder;
using platform::SqlitePrefsStore;

namespace {

constexpr double kFrame = 1.0 / 60.0;

ChildProcess StartKelmo(const std::string& dataDir, int frames) {
    return ChildProcess({KELMO_EXECUTABLE, "--data-dir", dataDir, "--frames", std::to_string(frames)});
}

int RunKelmo(const std::string& dataDir, int frames) {
    return StartKelmo(dataDir, frames).Wait();
}

// What a run left in the store, read by reopening it.
struct Stored {
    std::optional<int> firstLaunchDone;
    float openLength = -1;
    std::string closedTime;
    bool movedAside = false;
};

Stored Read(const std::string& dataDir) {
    SqlitePrefsStore store(dataDir);
    Stored s;
    if (store.HasKey("FLC_HDFL"))
        s.firstLaunchDone = store.GetInt("FLC_HDFL");
    s.openLength = store.GetFloat("AOCE_SAOL", -1);
    s.closedTime = store.GetString("AOCE_ACT", "<none>");
    s.movedAside = store.movedAsidePath().has_value();
    return s;
}

bool NoDamagedFiles(const std::string& dataDir) {
    for (const auto& entry : std::filesystem::directory_iterator(dataDir)) {
        if (entry.path().filename().string().find(".damaged-") != std::string::npos)
            return false;
    }
    return true;
}

// Starts a long run, waits until its quit handler is installed and it has played frames past its
// start-up (the log copy in the data folder, flushed every frame, tells the start-up jobs have
// finished: a loaded machine may take longer than any fixed pause), and sends `signal`; the
// run's exit code.
int RunUntilSignal(const std::string& dataDir, int signal) {
    std::filesystem::remove(dataDir + "/KelmoLog.txt");  // an earlier run's copy would answer at once
    ChildProcess child = StartKelmo(dataDir, 100'000'000);
    if (!child.WaitForHandler(SIGTERM))
        return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto pastStartUp = [&] {
        std::ifstream copy(dataDir + "/KelmoLog.txt");
        std::stringstream text;
        text << copy.rdbuf();
        return text.str().find("every start-up job has finished") != std::string::npos;
    };
    while (!pastStartUp() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    child.Signal(signal);
    return child.Wait();
}

TEST(HostLifecycle, WhatOneRunStoresIsReadByTheNext) {
    TempFolder dir("kelmo-host-");
    ASSERT_EQ(RunKelmo(dir.path(), 30), 0);
    const Stored first = Read(dir.path());
    EXPECT_EQ(first.firstLaunchDone, 1);
    EXPECT_NEAR(first.openLength, 29 * kFrame, 1e-4);  // the frame of the open is not counted
    EXPECT_TRUE(platform::DateTime::TryParseExact(first.closedTime, "MM/dd/yyyy HH:mm:ss"))
        << first.closedTime;
    EXPECT_FALSE(first.movedAside);

    ASSERT_EQ(RunKelmo(dir.path(), 30), 0);
    const Stored second = Read(dir.path());
    EXPECT_EQ(second.firstLaunchDone, 1);
    EXPECT_NEAR(second.openLength, 58 * kFrame, 1e-4);  // the first run's total read and added to
    EXPECT_TRUE(platform::DateTime::TryParseExact(second.closedTime, "MM/dd/yyyy HH:mm:ss"));
    EXPECT_TRUE(NoDamagedFiles(dir.path()));
}

TEST(HostLifecycle, TheLogCopyOfTheLastRunIsKeptByTheNext) {
    TempFolder dir("kelmo-host-");
    const std::string copy = dir.path() + "/KelmoLog.txt";
    auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    };
    const std::string closing = "External Message Handler destroyed [ApplicationQuit]\r\n\r\n";
    ASSERT_EQ(RunKelmo(dir.path(), 30), 0);
    const std::string first = read(copy);
    ASSERT_GE(first.size(), closing.size());
    EXPECT_EQ(first.substr(first.size() - closing.size()), closing);
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/KelmoLog.prev.txt"));

    ASSERT_EQ(RunKelmo(dir.path(), 30), 0);
    EXPECT_EQ(read(dir.path() + "/KelmoLog.prev.txt"), first);
    const std::string second = read(copy);
    EXPECT_EQ(second.substr(second.size() - closing.size()), closing);
}

TEST(HostLifecycle, ASignalledQuitRunsTheCloseAndSave) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        TempFolder dir("kelmo-host-");
        ASSERT_EQ(RunKelmo(dir.path(), 30), 0);
        const Stored before = Read(dir.path());
        ASSERT_EQ(RunUntilSignal(dir.path(), signal), 0);
        const Stored after = Read(dir.path());
        EXPECT_GT(after.openLength, before.openLength);
        EXPECT_EQ(after.firstLaunchDone, 1);
        EXPECT_FALSE(after.movedAside);
    }
}

TEST(HostLifecycle, AKilledRunLosesOnlyWhatWasNeverFlushedAndLeavesTheStoreSound) {
    TempFolder dir("kelmo-host-");
    ASSERT_EQ(RunKelmo(dir.path(), 30), 0);
    const Stored clean = Read(dir.path());
    ASSERT_EQ(RunUntilSignal(dir.path(), SIGKILL), 128 + SIGKILL);

    const Stored after = Read(dir.path());
    EXPECT_FALSE(after.movedAside);
    EXPECT_TRUE(NoDamagedFiles(dir.path()));
    EXPECT_EQ(after.firstLaunchDone, 1);
    EXPECT_EQ(after.openLength, clean.openLength);  // the killed run's open time was never saved
    EXPECT_EQ(after.closedTime, clean.closedTime);

    // The next clean run goes on from the values of the clean run before the kill.
    ASSERT_EQ(RunKelmo(dir.path(), 30), 0);
    EXPECT_NEAR(Read(dir.path()).openLength, clean.openLength + 29 * kFrame, 1e-4);
}

}  // namespace
