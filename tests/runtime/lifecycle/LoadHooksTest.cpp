/*
 * Runs the load hooks of the timers and the save facade in both registration orders and checks
 * that the outcome is the same. SetUp adds the hooks and boots the engine, which runs them; the
 * first frame then opens the application and loads the saved data, and going to the background
 * closes it and saves. The recording store keeps writes and flushes in one list, so the order of a
 * save can be checked by position.
 */
#include "runtime/lifecycle/LoadHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "runtime/lifecycle/AppOpenCloseEvents.h"
#include "runtime/lifecycle/SafeTimer.h"
#include "runtime/savedata/SaveDataFacade.h"
#include "runtime/savedata/SaveDataLoadHook.h"
#include "tests/support/EngineHarness.h"

using namespace platform;
using kelmo::test::EngineHarness;
using VeskaEngine::AppOpenCloseEvents;
using VeskaEngine::SafeTimer;
using VeskaEngine::SaveData::SaveDataFacade;
using VeskaEngine::SaveData::SaveDataLoadHook;

namespace {

// A store in memory that records the keys written and the flushes, in order.
class RecordingStore : public MemoryPrefsStore {
public:
    void SetInt(std::string_view key, std::int32_t value) override {
        ops.push_back("set " + std::string(key));
        MemoryPrefsStore::SetInt(key, value);
    }
    void SetFloat(std::string_view key, float value) override {
        ops.push_back("set " + std::string(key));
        MemoryPrefsStore::SetFloat(key, value);
    }
    void SetString(std::string_view key, std::string_view value) override {
        ops.push_back("set " + std::string(key));
        MemoryPrefsStore::SetString(key, value);
    }
    void Save() override {
        ops.push_back("flush");
        MemoryPrefsStore::Save();
    }
    // Cleared by a test just before the action under check, so positions count from there.
    std::vector<std::string> ops;
};

// Gives the position of the first match, or -1 when there is none, which a caller must rule out
// before using it as an index.
std::ptrdiff_t IndexOf(const std::vector<std::string>& ops, const std::string& op) {
    const auto it = std::find(ops.begin(), ops.end(), op);
    return it == ops.end() ? -1 : it - ops.begin();
}

enum class HookOrder { TimersFirst, SaveFacadeFirst };

// The two hooks run in no fixed order: every case holds for both.
class LoadHooks : public ::testing::TestWithParam<HookOrder> {
protected:
    void SetUp() override {
        if (GetParam() == HookOrder::TimersFirst) {
            h.engine().AddLoadHook(&SafeTimer::StaticInit);
            h.engine().AddLoadHook(&SaveDataLoadHook::StaticInit);
        } else {
            h.engine().AddLoadHook(&SaveDataLoadHook::StaticInit);
            h.engine().AddLoadHook(&SafeTimer::StaticInit);
        }
        h.engine().Boot();
    }

    RecordingStore store;
    EngineHarness h{EngineHarness::StoreConfig(store)};
};

TEST_P(LoadHooks, TheTrackerExistsBeforeTheFirstSceneAndTheStoreLoadsAtTheOpen) {
    EXPECT_TRUE(AppOpenCloseEvents::_pInstance());
    EXPECT_TRUE(SafeTimer::Updater::_pInstance());
    // Two handlers in either order: a hook that subscribed again when it ran second would raise
    // the count.
    EXPECT_EQ(SaveDataFacade::_pOnSave().handlerCount(), 2u);  // the tracker's, the timers'
    EXPECT_EQ(AppOpenCloseEvents::_pOnAppOpen().handlerCount(), 2u);
    EXPECT_EQ(AppOpenCloseEvents::_pOnAppClose().handlerCount(), 2u);
    int loads = 0;
    SaveDataFacade::_pOnLoaded().Subscribe(Delegate<void()>::Keyed(1, [&] { ++loads; }));
    EXPECT_EQ(loads, 0);
    h.Step();
    EXPECT_EQ(loads, 1);
    // A second open, with no frame stepped in between, loads again.
    h.engine().GoToBackground();
    h.engine().ComeToForeground();
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(h.log().Count(LogType::Error), 0u) << h.log().Dump();
}

TEST_P(LoadHooks, ACloseStoresTheOpenLengthAndFlushesBeforeOtherSaveHandlersWrite) {
    SafeTimer timer("t", false, true);
    // Subscribed after the boot, so this handler runs behind those of the tracker and the timers
    // and its write comes last.
    SaveDataFacade::_pOnSave().Subscribe(
        Delegate<void()>::Keyed(1, [] { SaveDataFacade::SetInt("coins", 7); }));
    h.Step(10);
    store.ops.clear();
    h.engine().GoToBackground();

    const auto& ops = store.ops;
    const auto closeTime = IndexOf(ops, "set AOCE_ACT");
    const auto openLength = IndexOf(ops, "set AOCE_SAOL");
    const auto timerTotal = IndexOf(ops, "set SAFETIMER_t");
    const auto coins = IndexOf(ops, "set coins");
    // A missing write has index -1; this check and the next together show that both were made
    // before openLength is used as an index.
    ASSERT_GE(closeTime, 0);
    ASSERT_GT(openLength, closeTime);
    EXPECT_EQ(ops[openLength + 1], "flush");  // flushed on set, before the timers write
    EXPECT_GT(timerTotal, openLength + 1);
    EXPECT_GT(coins, timerTotal);
    EXPECT_EQ(ops.back(), "flush");  // the groups' saves
    // Ten frames were stepped and the first, which opens the application, adds nothing: 9/60 =
    // 0.15 s.
    EXPECT_NEAR(store.GetFloat("SAFETIMER_t", -1), 9.0f / 60.0f, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(BothOrders, LoadHooks,
                         ::testing::Values(HookOrder::TimersFirst, HookOrder::SaveFacadeFirst),
                         [](const auto& param) {
                             // The returned text becomes the suffix of the test names, in place of
                             // a bare index.
                             return param.param == HookOrder::TimersFirst ? "TimersFirst" : "SaveFacadeFirst";
                         });

TEST(RegisterLoadHooks, RegistersBothHooksWithTheEngine) {
    RecordingStore store;
    EngineHarness h(EngineHarness::StoreConfig(store));
    VeskaEngine::RegisterLoadHooks(h.engine());
    EXPECT_FALSE(AppOpenCloseEvents::_pInstance());  // nothing runs before the boot
    h.engine().Boot();
    EXPECT_TRUE(SafeTimer::Updater::_pInstance());
    // The same count as when the two hooks are added one by one in the fixture above.
    EXPECT_EQ(SaveDataFacade::_pOnSave().handlerCount(), 2u);
    EXPECT_EQ(AppOpenCloseEvents::_pOnAppClose().handlerCount(), 2u);
}

}  // namespace
