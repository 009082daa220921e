/*
 * Runs PrefabPool through its life: rows of template and count are configured, Initialize creates
 * the inactive instances, AllocateFromPool activates and places them, and ReturnToPool or a
 * PoolItem brings them back. The tests cover the hand-out order, what each failure policy does
 * once nothing is free, the order of callbacks and events, and the logged misuse. Probe components
 * on the templates append to the shared Calls() list, which the tests clear between phases so that
 * each check sees only the latest step. Time passes only when a test steps the harness, so life
 * times are measured in frames.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/render/ParticleEffect.h"
#include "platform/scene/Scene.h"
#include "runtime/pools/PrefabPool.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/Recorder.h"

using namespace platform;
using kelmo::test::Calls;
using testing::ElementsAre;

namespace {

// Records each pool callback as "label:event" in the shared list, so a test can check both which
// component was called and in what order.
class PoolProbe : public Component, public PrefabPool::IPoolCallbacks {
    KELMO_OBJECT(PoolProbe, Component, "Tests.PoolProbe", PrefabPool::IPoolCallbacks)
public:
    std::string _label = "probe";
    int allocations = 0;
    // Serialized so that a copy keeps the label of its template; this is how SourceOf can tell
    // which row an instance came from.
    static void Reflect(TypeBuilder<PoolProbe>& t) { t.Field("_label", &PoolProbe::_label, kSerialized); }
    void OnInstantiated(PrefabPool&) override { Calls().push_back(_label + ":instantiated"); }
    void OnAllocatedFromPool() override {
        ++allocations;
        Calls().push_back(_label + ":allocated");
    }
    void OnReturnToPool() override { Calls().push_back(_label + ":returned"); }
};

class PrefabPoolTest : public testing::Test {
protected:
    // The call list does not belong to the fixture object, so entries from an earlier test would
    // otherwise show up in this one.
    void SetUp() override { Calls().clear(); }

    // An inactive live object serves as the template; the pool copies it.
    static Ref<SceneObject> MakeSource(const std::string& name, int probes = 1) {
        auto source = SceneObject::Create(name);
        source->SetActive(false);
        for (int i = 0; i < probes; ++i) {
            // Labels are the name plus an index: "S" with two probes gives S0 and S1, in the order
            // the components are added.
            source->AddComponent<PoolProbe>([&](PoolProbe& p) { p._label = name + std::to_string(i); });
        }
        return source;
    }

    // Builds a pool on an object named "Pool", the name that appears in the expected log messages.
    // Pass false for initialise when a test must subscribe to events before the instances exist,
    // or wants to see how an uninitialised pool answers.
    Ref<PrefabPool> MakePool(
        std::vector<std::pair<Ref<SceneObject>, int>> rows,
        PrefabPool::EInstantiateFailedPolicy policy = PrefabPool::EInstantiateFailedPolicy::FAIL,
        bool initialise = true) {
        auto holder = SceneObject::Create("Pool");
        auto pool = holder->AddComponent<PrefabPool>([&](PrefabPool& p) {
            for (auto& [source, count] : rows)
                p._prefabs.push_back({source, count});
            p._onInstantiateFailed = policy;
        });
        if (initialise)
            pool->Initialize();
        return pool;
    }

    // Reads the first probe found on the instance, so the template needs at least one. An empty
    // reference becomes "null", which lets a failed allocation show up as text in a comparison.
    static std::string SourceOf(const Ref<SceneObject>& instance) {
        return instance ? instance->FindComponent<PoolProbe>()->_label : "null";
    }

    // As a member it is built before SetUp and lives until the test body is done, so objects
    // created by the helpers have a running engine throughout.
    kelmo::test::EngineHarness h;
};

TEST_F(PrefabPoolTest, HandsOutRowsInOrderThenNullAndReusesWhatReturns) {
    auto pool = MakePool({{MakeSource("A"), 2}, {MakeSource("B"), 1}});
    EXPECT_EQ(pool->_pPoolSize(), 3);
    // Rows are used up in the order they were given: both copies of A, then B, and under FAIL the
    // fourth request gets an empty reference.
    auto a1 = pool->AllocateFromPool();
    auto a2 = pool->AllocateFromPool();
    auto b = pool->AllocateFromPool();
    EXPECT_EQ(SourceOf(a1), "A0");
    EXPECT_EQ(SourceOf(a2), "A0");
    EXPECT_EQ(SourceOf(b), "B0");
    EXPECT_FALSE(pool->AllocateFromPool());
    EXPECT_EQ(pool->_pActiveCount(), 3);
    // With everything else still out, a2 is the only free instance, so the next request has to
    // give back that very object.
    pool->ReturnToPool(a2);
    EXPECT_EQ(pool->AllocateFromPool(), a2);
    // This name has no space before "(Clone)", unlike the instances of the on-demand pool.
    EXPECT_EQ(a1->name(), "A(Clone)");
}

TEST_F(PrefabPoolTest, CallbacksRunLastComponentFirstAndEventsComeBeforePlacement) {
    auto source = MakeSource("S", 2);
    // Left uninitialised so the subscriptions below are in place when Initialize creates the
    // instance; otherwise the "created" and first "free" events would be missed.
    auto pool = MakePool({{source, 1}}, PrefabPool::EInstantiateFailedPolicy::FAIL, false);
    std::vector<std::string> events;
    pool->_OnInstanceCreated.Subscribe(Delegate<void(const Ref<SceneObject>&)>::Keyed(
        1, [&](const Ref<SceneObject>&) { events.push_back("created"); }));
    pool->_OnSetInstanceStateFree.Subscribe(
        Delegate<void(const Ref<SceneObject>&)>::Keyed(2, [&](const Ref<SceneObject>& o) {
            events.push_back(std::string("free:") + (o->activeSelf() ? "on" : "off"));
        }));
    pool->_OnSetInstanceStateAllocated.Subscribe(
        Delegate<void(const Ref<SceneObject>&)>::Keyed(3, [&](const Ref<SceneObject>& o) {
            events.push_back("allocated at " + o->transform().position().ToString());
        }));
    pool->Initialize();
    EXPECT_THAT(Calls(), ElementsAre("S1:instantiated", "S0:instantiated"));
    Calls().clear();
    auto parent = SceneObject::Create("Parent");
    // The scale of 2 makes the placement rule visible. World position (5, 0, 0) under this parent
    // is 2.5 in local terms, while the local scale must stay 1 and not become 0.5.
    parent->transform().SetLocalScale({2, 2, 2});
    auto instance = pool->AllocateFromPool(Vector3(5, 0, 0), Quaternion::identity(), &parent->transform());
    EXPECT_THAT(Calls(), ElementsAre("S1:allocated", "S0:allocated"));
    // The allocated event still sees the origin, so a subscriber cannot rely on the requested
    // position at that moment. The free event sees an instance that is already switched off.
    EXPECT_THAT(events, ElementsAre("created", "free:off", "allocated at (0.00, 0.00, 0.00)"));
    EXPECT_TRUE(instance->activeSelf());
    EXPECT_EQ(instance->transform().parent(), &parent->transform());
    EXPECT_TRUE(instance->transform().position() == Vector3(5, 0, 0));
    EXPECT_TRUE(instance->transform().localScale() == Vector3(1, 1, 1));  // kept, not divided by the parent

    Calls().clear();
    // Going back reverses the placement: the instance is switched off, hung under the pool again
    // and moved to the local origin, with the callbacks again running from the last component to
    // the first.
    pool->ReturnToPool(instance);
    EXPECT_THAT(Calls(), ElementsAre("S1:returned", "S0:returned"));
    EXPECT_FALSE(instance->activeSelf());
    EXPECT_EQ(instance->transform().parent(), &pool->transform());
    EXPECT_TRUE(instance->transform().localPosition() == Vector3::zero());
}

TEST_F(PrefabPoolTest, UseOldestHandsOutTheFirstAllocatedWithoutReturnCallbacks) {
    auto pool = MakePool({{MakeSource("A"), 2}}, PrefabPool::EInstantiateFailedPolicy::USE_OLDEST);
    EXPECT_TRUE(pool->_pCanReuseInstances());
    auto first = pool->AllocateFromPool();
    // Takes the second and last free instance, so the third request has to reuse one that is still
    // out.
    pool->AllocateFromPool();
    Calls().clear();
    auto again = pool->AllocateFromPool();
    EXPECT_EQ(again, first);
    // Reuse skips the return step: the list holds an allocation but no "returned" entry. A
    // component that cleans up only in OnReturnToPool would therefore start its second use with
    // its old state.
    EXPECT_THAT(Calls(), ElementsAre("A0:allocated"));
    EXPECT_EQ(first->FindComponent<PoolProbe>()->allocations, 2);
}

TEST_F(PrefabPoolTest, GrowthPoliciesCloneTheInitialRecordsAndLogEachGrowth) {
    auto doubling = MakePool({{MakeSource("D"), 16}}, PrefabPool::EInstantiateFailedPolicy::GROW_DOUBLE);
    for (int i = 0; i < 16; ++i)
        doubling->AllocateFromPool();
    auto seventeenth = doubling->AllocateFromPool();
    ASSERT_TRUE(seventeenth);
    EXPECT_EQ(doubling->_pPoolSize(), 32);
    // Requests 18 to 32 use up the doubled pool without growing it again.
    for (int i = 0; i < 15; ++i)
        doubling->AllocateFromPool();
    doubling->AllocateFromPool();  // the 33rd
    EXPECT_EQ(doubling->_pPoolSize(), 64);
    EXPECT_EQ(h.log().Count(LogType::Error), 2u);
    EXPECT_TRUE(h.log().Contains(LogType::Error, "Pool size increased: Pool"));

    // Two rows of one show how growth picks its templates: after the first A0 and B0 are out, the
    // next requests go on through A and B in turn and do not repeat a single row.
    auto byOne = MakePool({{MakeSource("A"), 1}, {MakeSource("B"), 1}},
                          PrefabPool::EInstantiateFailedPolicy::GROW_BY_ONE);
    byOne->_isGrowOk = true;
    std::vector<std::string> sources;
    for (int i = 0; i < 6; ++i)
        sources.push_back(SourceOf(byOne->AllocateFromPool()));
    EXPECT_THAT(sources, ElementsAre("A0", "B0", "A0", "B0", "A0", "B0"));
}

TEST_F(PrefabPoolTest, UsageTrackingWarnsOnGrowthUnlessGrowthIsExpected) {
    // Built by hand because MakePool has no parameter for usage tracking, and because the object
    // name is part of the expected message.
    auto holder = SceneObject::Create("Tracked");
    auto pool = holder->AddComponent<PrefabPool>([&](PrefabPool& p) {
        p._prefabs.push_back({MakeSource("T"), 1});
        p._onInstantiateFailed = PrefabPool::EInstantiateFailedPolicy::GROW_BY_ORIG;
        p._isTrackUsage = true;
    });
    pool->Initialize();
    pool->AllocateFromPool();
    // The only instance is already out, so this request grows the pool from 1 to 2, which gives
    // the sizes in the warning.
    pool->AllocateFromPool();
    EXPECT_TRUE(h.log().Contains(LogType::Warning,
                                 "[PrefabPool:Tracked] - Has grown 1 times; currSize=2, origSize=1"))
        << h.log().Dump();
    // Emptied first so that the message found below can only come from ReportUsage, which writes
    // it as a plain log entry and not as a warning.
    h.log().Clear();
    pool->ReportUsage();
    EXPECT_TRUE(h.log().Contains(LogType::Log, "[PrefabPool:Tracked] - Has grown 1 times"));
}

TEST_F(PrefabPoolTest, MisuseIsLoggedWithTheTags) {
    auto pool = MakePool({{MakeSource("A"), 1}}, PrefabPool::EInstantiateFailedPolicy::FAIL, false);
    EXPECT_FALSE(pool->AllocateFromPool());
    EXPECT_TRUE(h.log().Contains(LogType::Error, "[PrefabPool:Pool] Not initialized"));
    // Before Initialize there is no table of instances to search, so this return gives a different
    // message from the one for a stranger handed to a working pool further down.
    pool->ReturnToPool(SceneObject::Create("Stranger"));
    EXPECT_TRUE(h.log().Contains(LogType::Error, "[PrefabPool] GetInstanceData: No instance data dict"));
    pool->Initialize();
    h.log().Clear();
    auto stranger = SceneObject::Create("Stranger");
    pool->ReturnToPool(stranger);
    EXPECT_TRUE(h.log().Contains(
        LogType::Error, "[PrefabPool] ReturnToPool: Unexpected instance: Stranger (platform.SceneObject)"));
    // The harness has the engine running, and creating instances offline is refused in that state.
    EXPECT_FALSE(pool->OfflineCreateInstances());
    EXPECT_TRUE(
        h.log().Contains(LogType::Error, "[PrefabPool:Pool] Offline create not allowed when playing"));

    // Doubling an empty pool still yields nothing, and no increase may be claimed. The other pool
    // in this test uses FAIL, so it cannot have left a growth message in the log either.
    auto empty = MakePool({}, PrefabPool::EInstantiateFailedPolicy::GROW_DOUBLE);
    EXPECT_FALSE(empty->AllocateFromPool());  // nothing to grow from
    EXPECT_FALSE(h.log().Contains(LogType::Error, "Pool size increased"));
}

TEST_F(PrefabPoolTest, PoolItemsReturnOnDisableAndAfterTheirLifeTime) {
    auto source = MakeSource("I", 0);
    // Left at its default settings, the item returns its instance as soon as that is switched off.
    source->AddComponent<PoolItem>();
    auto timed = MakeSource("L", 0);
    timed->AddComponent<PoolItem>([](PoolItem& p) {
        p._poolReturn = PoolItem::EPoolReturn::LIFE_TIME;
        p._lifeTime = 2.0f;
    });
    // Row order decides which object each request gets: first the one that returns on disable,
    // then the timed one.
    auto pool = MakePool({{source, 1}, {timed, 1}});
    auto onDisable = pool->AllocateFromPool();
    auto byTime = pool->AllocateFromPool();
    EXPECT_EQ(pool->_pActiveCount(), 2);
    // Switching the instance off from outside is enough to return it. The count drops and the
    // parent changes at once, without a frame step and without a warning.
    onDisable->SetActive(false);
    EXPECT_EQ(pool->_pActiveCount(), 1);
    EXPECT_EQ(onDisable->transform().parent(), &pool->transform());
    EXPECT_EQ(h.log().Count(LogType::Warning), 0u) << h.log().Dump();

    h.Step(100);  // 1.67 s
    EXPECT_TRUE(byTime->activeSelf());
    // At 60 steps a second, 121 steps in total come to about 2.02 s, just over the life time of 2
    // s.
    h.Step(21);  // past 2 s of game time
    EXPECT_FALSE(byTime->activeSelf());
    EXPECT_EQ(pool->_pActiveCount(), 0);
    // Re-allocating restarts the count.
    EXPECT_TRUE(pool->AllocateFromPool());
    // The request before this one took the other free instance, so this one must get the timed
    // object again.
    auto again = pool->AllocateFromPool();
    EXPECT_EQ(again, byTime);
    // One second into the second use. Had the elapsed time been carried over from the first use,
    // the instance would already have gone back.
    h.Step(60);
    EXPECT_TRUE(again->activeSelf());
}

TEST_F(PrefabPoolTest, InitialisationFollowsTheInitType) {
    auto source = MakeSource("A");
    // The rows and the init type are set in the callback passed to AddComponent, and the pool is
    // initialised as soon as that call returns, so the settings are in place before it wakes.
    auto onWake = SceneObject::Create("OnWake")->AddComponent<PrefabPool>([&](PrefabPool& p) {
        p._prefabs.push_back({source, 1});
        p._initType = VeskaEngine::EInitializeType::AWAKE;
    });
    EXPECT_TRUE(onWake->_pIsInitialised());
    auto byFacade = SceneObject::Create("ByFacade")->AddComponent<PrefabPool>([&](PrefabPool& p) {
        p._prefabs.push_back({source, 1});
        p._initType = VeskaEngine::EInitializeType::INIT_FACADE;
    });
    // Neither two frames nor SafeInitialize sets up a pool of this init type; only the explicit
    // Initialize call does.
    h.Step(2);
    byFacade->SafeInitialize();
    EXPECT_FALSE(byFacade->_pIsInitialised());
    byFacade->Initialize();
    EXPECT_TRUE(byFacade->_pIsInitialised());

    // With no prefab configured, a request gives an empty reference.
    auto instantiator = SceneObject::Create("Basic")->AddComponent<VeskaEngine::BasicPrefabInstantiator>();
    EXPECT_FALSE(instantiator->CreateInstance());
    EXPECT_FALSE(instantiator->_pCanReuseInstances());
}

TEST_F(PrefabPoolTest, ReturnAllReturnsEveryActiveInstance) {
    auto source = MakeSource("R");
    source->AddComponent<PoolItem>();
    auto pool = MakePool({{source, 3}});
    for (int i = 0; i < 3; ++i)
        pool->AllocateFromPool();
    Calls().clear();
    pool->ReturnAllToPool();
    EXPECT_EQ(pool->_pActiveCount(), 0);
    // Each pool item returns its instance again from inside the free-state step's
    // deactivation, so the return callbacks run twice; the instance still ends up free once.
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "R0:returned"), 6);
    // Three allocations succeed and the fourth fails. If the doubled return had freed each
    // instance twice, the pool would hand the same objects out again here.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pool->AllocateFromPool());
    EXPECT_FALSE(pool->AllocateFromPool());
}

TEST_F(PrefabPoolTest, PooledEffectsPlayWhenHandedOutAndStopWhenTheirLifeTimeReturnsThem) {
    // A splash as the game pools it: it plays on activation and goes back after its life time.
    auto source = MakeSource("Splash", 0);
    // The effect lasts half as long as the life time, so there is a stretch in which it has
    // finished but its instance is still out.
    source->AddComponent<ParticleEffect>([](ParticleEffect& e) {
        e.SetDuration(0.5f);
        e.SetPlayOnActivation(true);
    });
    source->AddComponent<PoolItem>([](PoolItem& p) {
        p._poolReturn = PoolItem::EPoolReturn::LIFE_TIME;
        p._lifeTime = 1.0f;
    });
    auto pool = MakePool({{source, 1}});
    auto splash = pool->AllocateFromPool(Vector3(1, 0.2f, 3));
    ASSERT_TRUE(splash);
    Ref<ParticleEffect> effect = splash->FindComponent<ParticleEffect>();
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_EQ(effect->playCount(), 1);
    // 40 steps are about 0.67 s: past the effect's 0.5 s, short of the life time of 1 s.
    h.Step(40);  // the effect is over, the instance still out
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_TRUE(splash->activeSelf());
    // 65 steps in total are about 1.08 s.
    h.Step(25);  // past its life time: back in the pool
    EXPECT_FALSE(splash->activeSelf());
    EXPECT_EQ(pool->_pActiveCount(), 0);

    // The single instance comes back with the same effect component, and activating it again
    // starts a second play, hence the count of 2.
    EXPECT_EQ(pool->AllocateFromPool(), splash);
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_EQ(effect->playCount(), 2);
    // Returned in the middle of playing this time, so the stop comes from the return and not from
    // the effect running out.
    pool->ReturnToPool(splash);
    EXPECT_FALSE(effect->isPlaying());
}

}  // namespace
