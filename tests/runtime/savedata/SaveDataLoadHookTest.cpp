/*
 * Checks that saved data follows the opening and closing of the app. StaticInit ties the facade to
 * those events: an opening loads, a move to the background saves, and subscribers on the facade
 * count how often each happens.
 */
#include "runtime/savedata/SaveDataLoadHook.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "runtime/lifecycle/AppOpenCloseEvents.h"
#include "runtime/savedata/SaveDataFacade.h"
#include "tests/support/EngineHarness.h"

using namespace platform;
using kelmo::test::EngineHarness;
using VeskaEngine::AppOpenCloseEvents;
using VeskaEngine::SaveData::SaveDataFacade;

namespace {

TEST(SaveDataLoadHook, LoadsAtOnceWhenTheOpeningWasHandledAndThenOnEveryOpen) {
    MemoryPrefsStore store;
    EngineHarness h(EngineHarness::StoreConfig(store));
    AppOpenCloseEvents::_pOnAppOpen().Subscribe(Delegate<void()>::Keyed(1, [] {}));
    h.Step();
    // The opening must already be over here, so that the load counted next can only come from
    // StaticInit itself.
    ASSERT_TRUE(AppOpenCloseEvents::_pHasHandledAppOpen());
    int loads = 0;
    SaveDataFacade::_pOnLoaded().Subscribe(Delegate<void()>::Keyed(2, [&] { ++loads; }));

    VeskaEngine::SaveData::SaveDataLoadHook::StaticInit();
    EXPECT_EQ(loads, 1);
    h.engine().GoToBackground();
    EXPECT_EQ(loads, 1);
    h.engine().ComeToForeground();
    EXPECT_EQ(loads, 2);
}

TEST(SaveDataLoadHook, EveryCloseSavesTheWholeStore) {
    MemoryPrefsStore store;
    EngineHarness h(EngineHarness::StoreConfig(store));
    VeskaEngine::SaveData::SaveDataLoadHook::StaticInit();
    EXPECT_TRUE(AppOpenCloseEvents::_pInstance());
    int saves = 0;
    SaveDataFacade::_pOnSave().Subscribe(Delegate<void()>::Keyed(1, [&] { ++saves; }));
    SaveDataFacade::FindOrCreateSaveDataGroup("TEC");
    h.Step();
    // Taken after the first step, so flushes made during start-up do not count.
    const int flushes = store.flushCount();
    h.engine().GoToBackground();
    EXPECT_EQ(saves, 1);
    EXPECT_GE(store.flushCount(), flushes + 2);  // the global group and "TEC"
    // A pause that arrives when the app is already in the background belongs to the same close and
    // must not save again.
    h.engine().SendAppPause(true);
    EXPECT_EQ(saves, 1);
}

}  // namespace
