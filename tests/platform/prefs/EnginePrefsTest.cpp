#include <gtest/gtest.h>

#include "platform/io/Paths.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/Recorder.h"
#include "tests/support/TempFolder.h"

using namespace platform;

namespace {


TEST(EnginePrefs, QuitFlushesAndTheNextRunReadsWhatWasFlushed) {
    kelmo::test::TempFolder folder;
    {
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
        EXPECT_EQ(Prefs::GetInt("kept", -1), 3);
        EXPECT_FALSE(Prefs::HasKey("lost"));
    }
}

TEST(EnginePrefs, TheFlushFollowsOnAppQuit) {
    MemoryPrefsStore spy;
    auto config = kelmo::test::EngineHarness::DefaultConfig();
    config.prefsStore = &spy;
    kelmo::test::EngineHarness h(config);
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
        SceneObject::Create("Writer")->AddComponent<kelmo::test::Recorder>(
            [](kelmo::test::Recorder& r) { r.onDestroy = [](kelmo::test::Recorder&) { Prefs::SetInt("at-destroy", 5); }; });
        h.Step();
        h.engine().Quit();
    }
    auto config = kelmo::test::EngineHarness::DefaultConfig();
    config.dataDir = folder.path();
    kelmo::test::EngineHarness h(config);
    EXPECT_EQ(Prefs::GetInt("at-destroy", -1), 5);
}

}  // namespace
