/*
 * Runs engines over a data folder or a supplied store and checks when preferences reach storage
 * and what a failed start leaves behind. Most tests end one engine before starting the next over
 * the same folder, since only a fresh run shows what was really written. Quitting is what flushes
 * here; merely destroying the engine does not.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <optional>

#include "platform/io/DataFolderLock.h"
#include "platform/io/Paths.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/Recorder.h"
#include "tests/support/TempFolder.h"

using namespace platform;

namespace {

TEST(EnginePrefs, QuitFlushesAndTheNextRunReadsWhatWasFlushed) {
    kelmo::test::TempFolder folder;
    {
        // Each run has its own scope, so its engine is gone and the folder released before the
        // next one claims it.
        auto config = kelmo::test::EngineHarness::DefaultConfig();
        config.dataDir = folder.path();
        kelmo::test::EngineHarness h(config);
        EXPECT_EQ(Paths::persistentDataPath(), folder.path());
        Prefs::SetInt("kept", 3);
        h.Step();
        h.engine().Quit();
    }
    {
        auto config = kelmo::test::EngineHarness::DefaultConfig();
        config.dataDir = folder.path();
        kelmo::test::EngineHarness h(config);
        EXPECT_EQ(Prefs::GetInt("kept", -1), 3);
        Prefs::SetInt("lost", 4);  // never flushed: the run ends without quitting
    }
    {
        auto config = kelmo::test::EngineHarness::DefaultConfig();
        config.dataDir = folder.path();
        kelmo::test::EngineHarness h(config);
        // The second run ended without a flush, so its change is gone while the value from the
        // first run is untouched.
        EXPECT_EQ(Prefs::GetInt("kept", -1), 3);
        EXPECT_FALSE(Prefs::HasKey("lost"));
    }
}

TEST(EnginePrefs, TheFlushFollowsOnAppQuit) {
    // Declared before the engine, which is given only a pointer to it, so the store is still there
    // while the engine shuts down.
    MemoryPrefsStore spy;
    auto config = kelmo::test::EngineHarness::DefaultConfig();
    config.prefsStore = &spy;
    kelmo::test::EngineHarness h(config);
    // Starts at -1 so that a handler that did not run cannot pass for one that saw zero flushes.
    int flushesSeenAtQuitHandler = -1;
    h.engine().AddQuitHandler([&] { flushesSeenAtQuitHandler = static_cast<int>(spy.flushCount()); });
    h.engine().Quit();
    EXPECT_EQ(flushesSeenAtQuitHandler, 0);
    EXPECT_EQ(spy.flushCount(), 2u);  // after OnAppQuit, and again after the quit-time destruction
}

TEST(EnginePrefs, WhatOnDestroyWritesAtQuitIsFlushedToo) {
    kelmo::test::TempFolder folder;
    {
        auto config = kelmo::test::EngineHarness::DefaultConfig();
        config.dataDir = folder.path();
        kelmo::test::EngineHarness h(config);
        SceneObject::Create("Writer")->AddComponent<kelmo::test::Recorder>([](kelmo::test::Recorder& r) {
            // Runs while Quit destroys the objects, after the first flush, so only the second
            // flush can save this value.
            r.onDestroy = [](kelmo::test::Recorder&) { Prefs::SetInt("at-destroy", 5); };
        });
        h.Step();
        h.engine().Quit();
    }
    auto config = kelmo::test::EngineHarness::DefaultConfig();
    config.dataDir = folder.path();
    kelmo::test::EngineHarness h(config);
    EXPECT_EQ(Prefs::GetInt("at-destroy", -1), 5);
}

// An engine that cannot have its data folder or its store fails to construct, leaves no engine
// current and nothing of its own installed, and a later engine over the folder starts normally.
TEST(EnginePrefs, AFolderInUseOrAStoreThatCannotOpenStopsTheEngineCleanly) {
    for (const bool storeLocked : {false, true}) {
        SCOPED_TRACE(storeLocked ? "store locked by another connection" : "folder claimed by another run");
        kelmo::test::TempFolder folder;
        {
            // The inner scope closes this connection before the lock is taken below, leaving a
            // stored 7 that the failed start must not harm.
            SqlitePrefsStore store(folder.path());
            store.SetInt("kept", 7);
            store.Save();
        }
        std::optional<DataFolderLock> claim;
        sqlite3* other = nullptr;
        if (storeLocked) {
            ASSERT_EQ(
                sqlite3_open((folder.path() + "/" + SqlitePrefsStore::kDefaultFileName).c_str(), &other),
                SQLITE_OK);
            // Takes the write lock at once without changing anything, so the engine finds the
            // folder free but cannot get write access to the store.
            ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        } else {
            claim.emplace(folder.path());
        }
        EngineConfig config;
        config.logToStderr = false;
        config.dataDir = folder.path();
        try {
            Engine engine(config);
            ADD_FAILURE() << "the engine started";
        } catch (const IOError& e) {
            // Both causes arrive as the same error type, and the message has to name the folder
            // concerned.
            EXPECT_NE(std::string(e.what()).find(folder.path()), std::string::npos) << e.what();
        }
        EXPECT_EQ(Engine::TryCurrent(), nullptr);
        EXPECT_EQ(SceneHost::TryCurrent(), nullptr);  // nor is it the host scene objects reach
        EXPECT_EQ(Prefs::GetInt("kept", -1), -1);     // no store of that engine is left installed
        // Only one of the two was taken in each pass; resetting an empty optional and closing a
        // null connection do nothing. Closing the real connection rolls back its open transaction
        // and so frees the lock.
        claim.reset();
        sqlite3_close(other);
        Engine after(config);
        EXPECT_EQ(Prefs::GetInt("kept", -1), 7);
    }
}

}  // namespace
