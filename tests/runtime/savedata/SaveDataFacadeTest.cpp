/*
 * Checks the static entry point to saved data. A null group means the global key space without
 * prefix, while a group made by id puts that id before its keys and keeps a key list of its own.
 * The tests follow groups through creation, look-up and deletion, fix the order in which
 * subscribers and back-ends run on save and load, and replace the default back-end under living
 * groups. The facade's state is static, so the test that builds its own harness resets it at the
 * end.
 */
#include "runtime/savedata/SaveDataFacade.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Delegate.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "tests/runtime/savedata/SaveDataTestStore.h"
#include "tests/support/EngineHarness.h"

namespace {

using platform::Delegate;
using platform::LogType;
using VeskaEngine::SaveData::ISaveDataGroup;
using Facade = VeskaEngine::SaveData::SaveDataFacade;
using kelmo::test::RecordingBackend;

// Has the same name as the class under test, so the tests reach that class through the alias
// Facade.
class SaveDataFacade : public kelmo::test::SaveDataTestStore {};

TEST_F(SaveDataFacade, NullGroupIsTheUnprefixedGlobalGroup) {
    // Planted in the store directly, so the read below shows that the null group uses the bare
    // key.
    store.SetInt("GmSkLi", 4);
    EXPECT_EQ(Facade::GetInt("GmSkLi", 0, nullptr), 4);
    EXPECT_TRUE(Facade::HasKey("GmSkLi"));
    const auto tec = Facade::CreateSaveDataGroup("TEC");
    Facade::SetInt("D", 1, tec.get());
    EXPECT_EQ(store.GetInt("TEC_D", 0), 1);
    EXPECT_EQ(Text("TEC_SDGKLK"), "D:INT");
    EXPECT_FALSE(Facade::HasKey("D"));
    // The global group is not among those found by id, which leaves the id "global" free for an
    // ordinary group.
    EXPECT_EQ(Facade::FindSaveDataGroup("global"), nullptr);
    // An external group may be called "global": it is a second, prefixed group.
    const auto other = Facade::CreateSaveDataGroup("global");
    Facade::SetInt("k", 2, other.get());
    EXPECT_EQ(store.GetInt("global_k", 0), 2);
    EXPECT_FALSE(store.HasKey("k"));
}

TEST_F(SaveDataFacade, CreatingAnExistingGroupLogsAndReturnsIt) {
    const auto first = Facade::CreateSaveDataGroup("TEC");
    const auto second = Facade::CreateSaveDataGroup("TEC");
    EXPECT_EQ(first, second);
    EXPECT_TRUE(
        log.Contains(LogType::Error, "[SaveDataFacade] CreateSaveDataGroup: Group already exists:TEC"));
    EXPECT_EQ(Facade::FindOrCreateSaveDataGroup("TEC"), first);
    EXPECT_EQ(Facade::FindSaveDataGroup("TEC"), first);

    std::vector<std::string> calls;
    // The group was made without naming a back-end, so asking for it with a different one is a
    // conflict and gets logged.
    Facade::FindOrCreateSaveDataGroup("TEC", std::make_shared<RecordingBackend>("other", calls));
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[SaveDataFacade] FindOrCreateSaveDataGroup: Found group with wrong back-end"));
}

TEST_F(SaveDataFacade, ADeletedGroupLeavesNoKeysAndItsIdStartsAfresh) {
    // This pointer is kept past the deletion to see how a stale group object behaves beside its
    // successor.
    const auto old = Facade::FindOrCreateSaveDataGroup("TEC");
    Facade::SetString("D", "{}", old.get());
    Facade::SetInt("n", 3, old.get());
    Facade::DeleteSaveDataGroup("TEC");
    EXPECT_EQ(Facade::FindSaveDataGroup("TEC"), nullptr);
    EXPECT_FALSE(store.HasKey("TEC_D"));
    EXPECT_FALSE(store.HasKey("TEC_n"));
    EXPECT_FALSE(store.HasKey("TEC_SDGKLK"));

    const auto fresh = Facade::FindOrCreateSaveDataGroup("TEC");
    EXPECT_NE(fresh, old);
    EXPECT_FALSE(Facade::HasKey("D", fresh.get()));
    Facade::SetInt("n", 5, fresh.get());
    EXPECT_EQ(Facade::GetInt("n", 0, fresh.get()), 5);

    // Both objects would map n to TEC_n, so a write through the old one could overwrite the new
    // group's 5. The read returns its default and the write is refused; each logs once, which
    // makes the two errors counted below.
    EXPECT_EQ(Facade::GetInt("n", -1, old.get()), -1);
    Facade::SetInt("n", 9, old.get());
    EXPECT_EQ(store.GetInt("TEC_n", 0), 5);
    EXPECT_TRUE(log.Contains(LogType::Error, "[SaveDataGroup(TEC)] Group has been deleted: TEC"));
    EXPECT_EQ(log.Count(LogType::Error), 2u);
    Facade::DeleteSaveDataGroup("never made");  // nothing
}

TEST_F(SaveDataFacade, SaveRunsSubscribersInOrderThenTheGlobalGroupThenTheOthers) {
    std::vector<std::string> calls;
    Facade::SetBackend(std::make_shared<RecordingBackend>("global", calls));
    Facade::CreateSaveDataGroup("A", std::make_shared<RecordingBackend>("A", calls));
    Facade::CreateSaveDataGroup("B", std::make_shared<RecordingBackend>("B", calls));
    Facade::_pOnSave().Subscribe(Delegate<void()>::Keyed(1, [&] { calls.push_back("first"); }));
    Facade::_pOnSave().Subscribe(Delegate<void()>::Keyed(2, [&] { calls.push_back("second"); }));
    Facade::_pOnLoaded().Subscribe(Delegate<void()>::Keyed(3, [&] { calls.push_back("loaded"); }));

    Facade::Save();
    // Subscribers come first on a save, so values they set still go into that save. On a load they
    // come last, when the back-ends have finished loading.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "global.Save", "A.Save", "B.Save"}));
    calls.clear();
    Facade::Load();
    EXPECT_EQ(calls, (std::vector<std::string>{"global.Load", "A.Load", "B.Load", "loaded"}));
}

// The flushes counted on a spy store installed in the engine.
TEST(SaveDataFacadeFlush, EachGroupFlushesTheStoreOnceAfterTheSubscribers) {
    platform::MemoryPrefsStore spy;
    auto config = kelmo::test::EngineHarness::DefaultConfig();
    // The config holds a plain pointer, so spy is declared before the harness and outlives it.
    config.prefsStore = &spy;
    kelmo::test::EngineHarness h(config);

    // No other group exists yet, so only the global group flushes.
    Facade::Save();
    EXPECT_EQ(spy.flushCount(), 1);

    const auto a = Facade::CreateSaveDataGroup("A");
    Facade::CreateSaveDataGroup("B");
    std::vector<int> flushesSeen;
    Facade::_pOnSave().Subscribe(Delegate<void()>::Keyed(1, [&] {
        flushesSeen.push_back(spy.flushCount());
        Facade::SetInt("GmSkLi", 2);
    }));
    Facade::_pOnSave().Subscribe(Delegate<void()>::Keyed(2, [&] {
        flushesSeen.push_back(spy.flushCount());
        Facade::SetDouble("c", 2.5, a.get());
    }));
    Facade::Save();
    // Both subscribers see the 1 left by the first save, so no flush of the second save has
    // happened yet. The global group, A and B then flush once each although they share one store:
    // 1 + 3 = 4.
    EXPECT_EQ(flushesSeen, (std::vector<int>{1, 1}));
    EXPECT_EQ(spy.flushCount(), 4);
    EXPECT_EQ(spy.GetInt("GmSkLi", 0), 2);
    EXPECT_EQ(spy.GetString("A_c"), std::optional<std::string>("2.5"));
    // The subscribers capture locals of this test by reference, so the static facade is reset
    // before those go out of scope.
    Facade::Reset();
}

TEST_F(SaveDataFacade, DefaultBackendCanBeRemovedAndGroupsKeepTheirKeyData) {
    Facade::SetInt("a", 1);
    const auto x = Facade::CreateSaveDataGroup("X");
    Facade::SetInt("b", 2, x.get());
    Facade::SetDefaultBackend(nullptr);
    EXPECT_EQ(Facade::_pDefaultBackend(), nullptr);
    // The 1 set above can no longer be reached without a back-end, so the read gives the default.
    EXPECT_EQ(Facade::GetInt("a", -1), -1);
    Facade::SetInt("c", 3, x.get());
    EXPECT_TRUE(log.Contains(LogType::Error, "[SaveDataGroup(X)] SetInt( c ): No backend"));
    Facade::Save();
    EXPECT_EQ(store.flushCount(), 0);

    std::vector<std::string> calls;
    Facade::SetDefaultBackend(std::make_shared<RecordingBackend>("default", calls));
    EXPECT_EQ(Facade::GetInt("b", -1, x.get()), 2);  // key data kept through the change
    Facade::Save();
    // X has no back-end of its own, so it follows the new default just as the global group does,
    // and that one object is saved twice.
    EXPECT_EQ(calls, (std::vector<std::string>{"default.Save", "default.Save"}));
}

}  // namespace
