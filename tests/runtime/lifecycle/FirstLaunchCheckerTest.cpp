/*
 * Tests how a checker decides whether a device is on its first launch, from the stored integer
 * FLC_HDFL or an optional alternative key. The decision is made while the checker is being added
 * to its scene object, so the tests prepare the store first, then build the checker and read the
 * static answer. Once made, the decision stands for the process, which is why the table test gives
 * its cases separate processes.
 */
#include "runtime/lifecycle/FirstLaunchChecker.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/EngineHarness.h"

using namespace platform;
using kelmo::test::EngineHarness;
using Checker = VeskaEngine::FirstLaunchChecker;

namespace {

// An engine over a store in memory that counts its flushes.
class FirstLaunchChecker : public ::testing::Test {
protected:
    // The callback sets the alternative key during AddComponent, before the checker decides; set
    // on the returned component it would come too late to count.
    Ref<Checker> MakeChecker(const std::string& altKey = "") {
        return SceneObject::Create("Checker")->AddComponent<Checker>(
            [&](Checker& c) { c._altCheckLocalPrefsKey = altKey; });
    }

    // Declared before the engine, which is configured over it, so that it is destroyed after the
    // engine.
    MemoryPrefsStore store;
    EngineHarness h{EngineHarness::StoreConfig(store)};
};

TEST_F(FirstLaunchChecker, AFreshDeviceIsAFirstLaunchForTheWholeRunAndTheFlagReachesTheStoreAtTheNextFlush) {
    auto checker = MakeChecker();
    EXPECT_EQ(store.GetInt("FLC_HDFL", -1), 1);
    EXPECT_EQ(store.flushCount(), 0);  // written, not flushed
    EXPECT_TRUE(Checker::_pIsFirstLaunch());
    h.Step(3);
    EXPECT_TRUE(Checker::_pIsFirstLaunch());
    EXPECT_EQ(h.log().Count(LogType::Error), 0u) << h.log().Dump();

    // No frame is stepped after this, so the one flush comes from the destruction itself.
    DestroyNow(Ref<Object>(checker));
    EXPECT_EQ(store.flushCount(), 1);
    EXPECT_FALSE(Checker::_pInstance());
}

TEST_F(FirstLaunchChecker, ADeviceThatLaunchedBeforeIsNotAFirstLaunch) {
    struct Case {
        const char* name;
        bool storedFlag;
        const char* altKeyInStore;
        const char* altKey;
        bool expectFirst;
        bool expectFlagWritten;
    };
    // In the second row legacy_progress is both stored and given as the alternative key, so the
    // launch is not a first one and FLC_HDFL stays absent. In the last row it is stored but not
    // given, so it has no effect and the flag is written.
    const Case cases[] = {
        {"flag stored", true, nullptr, "", false, true},
        {"alternative key stored", false, "legacy_progress", "legacy_progress", false, false},
        {"alternative key absent", false, nullptr, "legacy_progress", true, true},
        {"other key stored, no alternative", false, "legacy_progress", "", true, true},
    };
    // The store writes happen in the child, so the parent's store stays empty for the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One run each: the decision is once per process, so each case asks afresh.
        EXPECT_EXIT(
            {
                if (c.storedFlag)
                    store.SetInt("FLC_HDFL", 1);
                if (c.altKeyInStore)
                    store.SetString(c.altKeyInStore, "x");
                MakeChecker(c.altKey);
                const bool ok = Checker::_pIsFirstLaunch() == c.expectFirst &&
                                store.HasKey("FLC_HDFL") == c.expectFlagWritten;
                std::exit(ok ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

TEST_F(FirstLaunchChecker, ReadingBeforeTheCheckerWakesLogsAndDecidesWithoutTheAlternativeKey) {
    store.SetString("legacy_progress", "x");
    EXPECT_TRUE(Checker::_pIsFirstLaunch());
    EXPECT_TRUE(
        h.log().Contains(LogType::Error,
                         "[FirstLaunchChecker] Missing singleton instance.  Please ensure placement in Main "
                         "scene."));
    // The decision stands once a checker with the alternative key wakes.
    MakeChecker("legacy_progress");
    // Drops the error of the first read, so the zero count covers the second read alone.
    h.log().Clear();
    EXPECT_TRUE(Checker::_pIsFirstLaunch());
    EXPECT_EQ(h.log().Count(LogType::Error), 0u);
}

TEST_F(FirstLaunchChecker, ASecondCheckerLogsAndRemovesItselfLeavingTheDecision) {
    auto first = MakeChecker();
    auto second = MakeChecker();
    EXPECT_TRUE(h.log().Contains(LogType::Error, "[FirstLaunchChecker] Instance already exists"));
    h.Step();
    EXPECT_FALSE(second);
    EXPECT_TRUE(first);
    EXPECT_EQ(Checker::_pInstance(), first);
    EXPECT_TRUE(Checker::_pIsFirstLaunch());
    EXPECT_EQ(store.flushCount(), 0);  // the duplicate's destruction flushes nothing
}

TEST_F(FirstLaunchChecker, AsAStartUpTargetItDecidesAndFinishesAtItsStart) {
    store.SetInt("FLC_HDFL", 1);
    auto checker = MakeChecker();
    // Set by hand, so that FINISHED can come from nothing but OnStartInitialising.
    checker->_pInitialisationState(InitialisationState::WAITING_TO_START);
    checker->OnStartInitialising();
    EXPECT_EQ(checker->_pInitialisationState(), InitialisationState::FINISHED);
    EXPECT_EQ(checker->OnUpdateInitialising(), InitialisationState::FINISHED);
    EXPECT_FALSE(Checker::_pIsFirstLaunch());
}

}  // namespace
