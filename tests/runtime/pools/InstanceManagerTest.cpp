/*
 * Drives an InstanceManager over real PrefabPool objects inside an engine harness and checks when
 * it sets up, how instances move in and out, and what it refuses. Buoy and OpenManager push a line
 * into the shared Calls() record from their hooks, so a test clears that record, acts, and
 * compares the exact order. MakeBuoyPool and MakeManager build the objects under test, with a
 * manager's fields filled in before it wakes. Engine work that waits for a frame, such as START
 * set-up or a deferred destroy, becomes visible after h.Step().
 */
#include "runtime/pools/InstanceManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "runtime/startup/InitialisationFacade.h"
#include "runtime/startup/InitialisationProxy.h"
#include "runtime/pools/PrefabPool.h"
#include "tests/runtime/pools/PoolsPackage.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/Recorder.h"

using namespace platform;
using kelmo::test::Calls;
using testing::ElementsAre;
using VeskaEngine::EInitializeType;
using Policy = PrefabPool::EInstantiateFailedPolicy;

namespace {

// Declared ahead because the base alias takes Buoy as its template argument, while Buoy itself
// derives from an interface nested in that alias. The manager's class template is therefore
// instantiated while Buoy is still incomplete, and its class body must not need Buoy's size or
// members.
class Buoy;
using BuoyManagerBase = VeskaEngine::InstanceManager<Buoy>;

/// A managed instance ("buoy:created", "buoy:destroy"); the template resource "Buoy" carries one.
class Buoy : public Component, public BuoyManagerBase::IInstance {
    KELMO_OBJECT(Buoy, Component, "Tests.Buoy")
public:
    // Hands out the node by reference, so list membership lives inside the buoy itself and not in
    // a separate allocation. With a single node, a buoy can stand in one list position at a time.
    BuoyManagerBase::InstanceNode& _pInstanceListNode() override { return _node; }
    // Stores whatever it is given, an empty reference included. The tests see it filled once
    // CreateInstance returns and emptied again after DestroyInstance, which is what HasDestroyer
    // reports.
    void _pInstanceDestroyer(const Ref<VeskaEngine::IObjectDestroyer<Buoy>>& destroyer) override {
        _destroyer = destroyer;
    }
    void OnInstanceCreated() override { Calls().push_back("buoy:created"); }
    void OnDestroyInstance() override { Calls().push_back("buoy:destroy"); }

    /// Asks its destroyer to take it back.
    void Sink() {
        // A buoy that has already been taken back holds no destroyer, so a further call falls
        // through without effect.
        if (auto* destroyer = _destroyer.Get())
            destroyer->DestroyObject(Ref<Buoy>(this));
    }
    bool HasDestroyer() const { return _destroyer.IsSet(); }

private:
    // The node's value is a reference to the buoy that contains it, so walking the manager's list
    // leads back to the buoys.
    BuoyManagerBase::InstanceNode _node{Ref<Buoy>(this)};
    Ref<VeskaEngine::IObjectDestroyer<Buoy>> _destroyer;
};

/// Opens the manager's protected operations to the tests and records its hooks ("manager:...").
template <class Base>
class OpenManager : public Base {
public:
    using Base::_pInstanceList;
    using Base::CreateInstance;
    using Base::DestroyAllInstances;
    using Base::DestroyInstance;
    // Base is a template parameter, so inherited members must be reached through this-> to be
    // looked up when the template is instantiated.
    bool initialized() const { return this->_isInitialized; }
    // Copies the references into a vector in list order. Tests can then compare order with
    // ElementsAre, and later changes to the list do not alter a result already taken.
    std::vector<Ref<Buoy>> instances() const {
        std::vector<Ref<Buoy>> out;
        for (const Ref<Buoy>& b : this->_pInstances())
            out.push_back(b);
        return out;
    }

protected:
    // This hook and the next three only record; they do not call the base version.
    void OnInitializeManager() override { Calls().push_back("manager:initialize"); }
    void OnManagerInitialized() override { Calls().push_back("manager:initialized"); }
    void OnInstanceCreated(const Ref<Buoy>&) override { Calls().push_back("manager:created"); }
    void OnDestroyInstance(const Ref<Buoy>&) override { Calls().push_back("manager:destroy"); }
    // Records first and then passes the call on, so the base class still does its own handling of
    // the state change. Anything recorded during that base call would come after
    // "manager:allocated".
    void OnSetInstanceStateAllocated(const Ref<Buoy>& inst) override {
        Calls().push_back("manager:allocated");
        Base::OnSetInstanceStateAllocated(inst);
    }
    // Forwards like the allocated hook, with the record pushed first. It also fires while a pool
    // initialises, because a new instance starts out free.
    void OnSetInstanceStateFree(const Ref<Buoy>& inst) override {
        Calls().push_back("manager:free");
        Base::OnSetInstanceStateFree(inst);
    }
};

// The plain variant, with one template argument: several of these can be set up side by side, as
// the tests with two or three managers do.
class BuoyManager : public OpenManager<BuoyManagerBase> {
    KELMO_OBJECT(BuoyManager, BuoyManagerBase, "Tests.BuoyManager")
};

// Declared ahead because the manager type is passed to its own base as the second template
// argument. That variant offers _pInstance() and keeps one manager at a time.
class SingleBuoyManager;
using SingleBuoyManagerBase = VeskaEngine::InstanceManager<Buoy, SingleBuoyManager>;

class SingleBuoyManager : public OpenManager<SingleBuoyManagerBase> {
    KELMO_OBJECT(SingleBuoyManager, SingleBuoyManagerBase, "Tests.SingleBuoyManager")
};

/// A pool of `count` buoys that waits for its manager (MANUAL), under an object "Buoys".
Ref<PrefabPool> MakeBuoyPool(int count, Policy policy = Policy::FAIL) {
    return SceneObject::Create("Buoys")->AddComponent<PrefabPool>([&](PrefabPool& p) {
        // A single entry makes `count` the whole capacity. With a count of 3 and the FAIL policy,
        // a fourth CreateInstance gives an empty reference.
        p._prefabs = {
            PrefabPool::PrefabInfo{._prefab = Resources::Load<SceneObject>("Buoy"), ._count = count}};
        p._onInstantiateFailed = policy;
    });
}

// M defaults to BuoyManager, so only the singleton test names a type. The fields are set in the
// AddComponent callback and not afterwards, because an AWAKE manager is already initialised when
// AddComponent returns and must have its pool by then.
template <class M = BuoyManager>
Ref<M> MakeManager(const Ref<PrefabPool>& pool, EInitializeType initType,
                   const std::string& name = "Manager") {
    return SceneObject::Create(name)->AddComponent<M>([&](M& m) {
        m._prefabPool = pool;
        m._initType = initType;
    });
}

// Three managers differ only in their init type, and each has its own pool, so one manager's
// set-up cannot make another's pool look initialised.
TEST(InstanceManager, EachInitTypeSetsUpAtItsOwnTime) {
    kelmo::test::EngineHarness h(kelmo::test::PoolsPackage());
    auto awake = MakeManager(MakeBuoyPool(1), EInitializeType::AWAKE, "Awake");
    auto start = MakeManager(MakeBuoyPool(1), EInitializeType::START, "Start");
    auto manual = MakeManager(MakeBuoyPool(1), EInitializeType::MANUAL, "Manual");
    EXPECT_TRUE(awake->initialized());
    EXPECT_TRUE(awake->_prefabPool->_pIsInitialised());  // the manager initialises its MANUAL pool
    EXPECT_FALSE(start->initialized());
    // One frame is enough for the START manager, while the MANUAL one and its pool must stay
    // untouched by it.
    h.Step();
    EXPECT_TRUE(start->initialized());
    EXPECT_FALSE(manual->initialized());
    EXPECT_FALSE(manual->_prefabPool->_pIsInitialised());
    // Before set-up, a request gives an empty reference and leaves the pool uninitialised.
    EXPECT_FALSE(manual->CreateInstance());

    // Drops what the AWAKE and START managers recorded, leaving only the hooks of the manual
    // set-up to compare.
    Calls().clear();
    manual->Initialize();
    // The pool is subscribed before it initialises, so its new instance's free state comes through.
    EXPECT_THAT(Calls(), ElementsAre("manager:initialize", "manager:free", "manager:initialized"));
    EXPECT_TRUE(manual->_prefabPool->_pIsInitialised());
    // Checked before the second Initialize, so the warning found below can only come from that
    // repeated call.
    EXPECT_EQ(h.log().Count(LogType::Warning), 0u);
    manual->Initialize();
    EXPECT_TRUE(h.log().Contains(LogType::Warning, "[InstanceManager] _Initialize: Reinitializing"));
}

// Initialize is meant for MANUAL managers. For the other three types it must run no hook and log
// one error that ends with the type's name.
TEST(InstanceManager, InitializeOnAnyOtherInitTypeLogsItsNameAndDoesNothing) {
    kelmo::test::EngineHarness h(kelmo::test::PoolsPackage());
    const std::pair<EInitializeType, const char*> cases[] = {{EInitializeType::AWAKE, "AWAKE"},
                                                             {EInitializeType::START, "START"},
                                                             {EInitializeType::INIT_FACADE, "INIT_FACADE"}};
    for (const auto& [type, name] : cases) {
        SCOPED_TRACE(name);
        // The harness is shared by the three passes, so the log is emptied to make the count of
        // one error belong to the current type.
        h.log().Clear();
        auto manager = MakeManager(MakeBuoyPool(1), type);
        // Cleared after the manager is made, because an AWAKE manager has already recorded its
        // set-up hooks by now.
        Calls().clear();
        manager->Initialize();
        EXPECT_TRUE(Calls().empty());
        EXPECT_EQ(h.log().Count(LogType::Error), 1u);
        EXPECT_TRUE(h.log().Contains(
            LogType::Error, std::string("[InstanceManager] Initialize: Unexpected init type: ") + name))
            << h.log().Dump();
    }
}

// Follows two buoys through a full round: created, moved elsewhere, and returned once by the
// manager and once by the buoy's own destroyer.
TEST(InstanceManager, CreatingAndDestroyingRunTheHooksInOrderAndMoveTheInstance) {
    kelmo::test::EngineHarness h(kelmo::test::PoolsPackage());
    auto pool = MakeBuoyPool(2);
    auto manager = MakeManager(pool, EInitializeType::AWAKE);
    Calls().clear();

    Ref<Buoy> buoy = manager->CreateInstance();
    ASSERT_TRUE(buoy);
    // The pool's state change arrives first, then the manager's hook, and the buoy hears last.
    EXPECT_THAT(Calls(), ElementsAre("manager:allocated", "manager:created", "buoy:created"));
    EXPECT_TRUE(buoy->sceneObject().activeInHierarchy());
    EXPECT_TRUE(buoy->HasDestroyer());
    Ref<Buoy> second = manager->CreateInstance();
    EXPECT_THAT(manager->instances(), ElementsAre(buoy, second));

    // Moves the buoy out of the pool, so the parent check below proves that destroying brings it
    // back and not merely that it stayed there.
    buoy->transform().SetParent(&SceneObject::Create("Harbour")->transform(), false);
    Calls().clear();
    manager->DestroyInstance(buoy);
    // The way back starts with the buoy, which hears of its end while it is still allocated; the
    // free state comes last.
    EXPECT_THAT(Calls(), ElementsAre("buoy:destroy", "manager:destroy", "manager:free"));
    EXPECT_FALSE(buoy->sceneObject().activeSelf());
    EXPECT_EQ(buoy->transform().parent(), &pool->transform());
    EXPECT_FALSE(buoy->HasDestroyer());
    EXPECT_THAT(manager->instances(), ElementsAre(second));
    EXPECT_EQ(pool->_pActiveCount(), 1);

    // Through its destroyer, exactly the same.
    Calls().clear();
    // The buoy holds only the IObjectDestroyer it was handed, yet the hooks and the list must
    // change just as with a direct DestroyInstance.
    second->Sink();
    EXPECT_THAT(Calls(), ElementsAre("buoy:destroy", "manager:destroy", "manager:free"));
    EXPECT_TRUE(manager->instances().empty());
    EXPECT_EQ(pool->_pActiveCount(), 0);
    EXPECT_EQ(h.log().Count(LogType::Error) + h.log().Count(LogType::Warning), 0u) << h.log().Dump();
}

// Fills a pool of 3, checks that a fourth request fails without growing the list, and then empties
// everything in one call.
TEST(InstanceManager, DestroyAllInstancesTakesEveryInstanceBack) {
    kelmo::test::EngineHarness h(kelmo::test::PoolsPackage());
    auto pool = MakeBuoyPool(3);
    auto manager = MakeManager(pool, EInitializeType::AWAKE);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(manager->CreateInstance());
    EXPECT_FALSE(manager->CreateInstance());  // the pool is exhausted
    EXPECT_EQ(manager->instances().size(), 3u);

    Calls().clear();
    manager->DestroyAllInstances();
    // Only the totals are checked, so the order in which the buoys are taken back is left open.
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "buoy:destroy"), 3);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "manager:destroy"), 3);
    EXPECT_EQ(manager->_pInstanceList()->Count(), 0);
    EXPECT_EQ(pool->_pActiveCount(), 0);
}

// Covers three kinds of refusal: a buoy already returned, a live buoy held by another manager, and
// an empty reference.
TEST(InstanceManager, DestroyingAnInstanceItDoesNotHoldIsIgnoredWithAWarning) {
    kelmo::test::EngineHarness h(kelmo::test::PoolsPackage());
    auto pool = MakeBuoyPool(2);
    auto manager = MakeManager(pool, EInitializeType::AWAKE, "First");
    auto other = MakeManager(MakeBuoyPool(1), EInitializeType::AWAKE, "Other");
    Ref<Buoy> buoy = manager->CreateInstance();
    Ref<Buoy> kept = manager->CreateInstance();
    Ref<Buoy> foreign = other->CreateInstance();
    manager->DestroyInstance(buoy);

    Calls().clear();
    // From here on the log and the record cover only the refused calls: no hook may run, and each
    // of the three must add one warning.
    h.log().Clear();
    manager->DestroyInstance(buoy);     // twice
    manager->DestroyInstance(foreign);  // another manager's
    manager->DestroyInstance(Ref<Buoy>());
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(h.log().Count(LogType::Warning), 3u);
    EXPECT_TRUE(h.log().Contains(LogType::Warning, "[InstanceManager] DestroyInstance: ")) << h.log().Dump();
    EXPECT_EQ(h.log().Count(LogType::Error), 0u) << h.log().Dump();
    // The refusals must not disturb their neighbours: the second buoy stays held and counted as
    // active, and the foreign one stays active under its own manager.
    EXPECT_THAT(manager->instances(), ElementsAre(kept));
    EXPECT_EQ(pool->_pActiveCount(), 1);
    EXPECT_TRUE(foreign->sceneObject().activeSelf());
    EXPECT_THAT(other->instances(), ElementsAre(foreign));
}

// Two managers get the same kind of proxy. The INIT_FACADE one is initialised through it, while
// the MANUAL one is left alone and merely reported as finished.
TEST(InstanceManager, AProxyStartsAFacadeManagerAndFinishesOthersAtOnce) {
    kelmo::test::EngineHarness h(kelmo::test::PoolsPackage());
    auto facade = SceneObject::Create("Start-up")->AddComponent<InitialisationFacade>();
    auto driven = MakeManager(MakeBuoyPool(1), EInitializeType::INIT_FACADE, "Driven");
    auto manual = MakeManager(MakeBuoyPool(1), EInitializeType::MANUAL, "Manual");
    for (const auto& target : {Ref<Component>(driven), Ref<Component>(manual)}) {
        target->sceneObject().AddComponent<InitialisationProxy>(
            [&](InitialisationProxy& p) { p._targetScript = target; });
    }
    EXPECT_FALSE(driven->initialized());
    // Adding the proxy starts nothing by itself; the driven manager waits until a frame runs.
    EXPECT_EQ(driven->_pInitialisationState(), InitialisationState::WAITING_TO_START);

    h.Step();
    EXPECT_TRUE(driven->initialized());
    EXPECT_TRUE(driven->_prefabPool->_pIsInitialised());
    EXPECT_EQ(driven->_pInitialisationState(), InitialisationState::FINISHED);
    // FINISHED here does not mean initialised. It lets the facade complete without waiting for a
    // manager that someone else must set up by hand.
    EXPECT_FALSE(manual->initialized());
    EXPECT_EQ(manual->_pInitialisationState(), InitialisationState::FINISHED);
    h.Step();
    EXPECT_TRUE(facade->_pHasFinished());
    EXPECT_TRUE(driven->CreateInstance());
}

// Replaces the pool of a manager that is already set up. The new pool must be initialised and
// subscribed within the call, with no second Initialize.
TEST(InstanceManager, ANewPoolIsAttachedAtOnceOnceSetUp) {
    kelmo::test::EngineHarness h(kelmo::test::PoolsPackage());
    auto first = MakeBuoyPool(1);
    auto manager = MakeManager(first, EInitializeType::AWAKE);
    // Setting the pool it already has is accepted quietly; the warning is kept for a real change.
    manager->SetPrefabPool(first);
    EXPECT_EQ(h.log().Count(LogType::Warning), 0u);

    auto second = MakeBuoyPool(1);
    manager->SetPrefabPool(second);
    EXPECT_TRUE(
        h.log().Contains(LogType::Warning, "[InstanceManager] SetPrefabPool: Reinitializing prefab pool"));
    EXPECT_TRUE(second->_pIsInitialised());
    Calls().clear();
    Ref<Buoy> buoy = manager->CreateInstance();
    ASSERT_TRUE(buoy);
    // The parent shows which pool served the request, and the allocated hook below shows that the
    // manager now listens to the second pool.
    EXPECT_EQ(buoy->transform().parent(), &second->transform());
    EXPECT_THAT(Calls(), ElementsAre("manager:allocated", "manager:created", "buoy:created"));
}

// Destroys a held buoy's object behind the manager's back, so the list has to drop an entry that
// never went through DestroyInstance.
TEST(InstanceManager, AnInstanceDestroyedForRealLeavesTheList) {
    kelmo::test::EngineHarness h(kelmo::test::PoolsPackage());
    auto manager = MakeManager(MakeBuoyPool(2), EInitializeType::AWAKE);
    Ref<Buoy> lost = manager->CreateInstance();
    Ref<Buoy> kept = manager->CreateInstance();
    // Destroy is deferred, so the step below is needed before the list is examined.
    Destroy(Ref<Object>(&lost->sceneObject()));
    h.Step();
    EXPECT_THAT(manager->instances(), ElementsAre(kept));
    manager->DestroyAllInstances();
    EXPECT_TRUE(manager->instances().empty());
    // Tears down the pooled buoy before its manager and runs one more frame. Nothing is asserted;
    // the test passes if this order of destruction completes.
    DestroyNow(Ref<Object>(&kept->sceneObject()));
    DestroyNow(Ref<Object>(&manager->sceneObject()));
    h.Step();
}

// With USE_OLDEST, the third request on a pool of 2 gets the first buoy again. It must move to the
// end of the list and not appear twice: oldest, newer becomes newer, oldest.
TEST(InstanceManager, AReusedInstanceIsHeldOnceAsTheNewest) {
    kelmo::test::EngineHarness h(kelmo::test::PoolsPackage());
    auto manager = MakeManager(MakeBuoyPool(2, Policy::USE_OLDEST), EInitializeType::AWAKE);
    Ref<Buoy> oldest = manager->CreateInstance();
    Ref<Buoy> newer = manager->CreateInstance();
    EXPECT_EQ(manager->CreateInstance(), oldest);
    EXPECT_THAT(manager->instances(), ElementsAre(newer, oldest));
}

// Checks that the first singleton manager keeps its place, that a later one removes itself, and
// that the place can be taken again once the first is gone.
TEST(InstanceManager, ALaterSingletonManagerDestroysItsOwnObjectWithoutSettingUp) {
    kelmo::test::EngineHarness h(kelmo::test::PoolsPackage());
    auto first = MakeManager<SingleBuoyManager>(MakeBuoyPool(1), EInitializeType::AWAKE, "First");
    EXPECT_EQ(SingleBuoyManager::_pInstance(), first);
    EXPECT_NE(first->_pInstanceList(), nullptr);

    auto second = MakeManager<SingleBuoyManager>(MakeBuoyPool(1), EInitializeType::AWAKE, "Second");
    // The second manager is turned away while waking: right after creation it has no instance
    // list, although its object exists until the next step.
    EXPECT_EQ(second->_pInstanceList(), nullptr);
    EXPECT_FALSE(second->initialized());
    // Taken while the object still exists; the reference turns false once the object is destroyed,
    // which is how the test sees it go.
    Ref<SceneObject> secondObject(&second->sceneObject());
    h.Step();
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(SingleBuoyManager::_pInstance(), first);

    // Destroying the holder at once must clear _pInstance(), otherwise the third manager would be
    // turned away like the second.
    DestroyNow(Ref<Object>(&first->sceneObject()));
    EXPECT_FALSE(SingleBuoyManager::_pInstance().IsSet());
    auto third = MakeManager<SingleBuoyManager>(MakeBuoyPool(1), EInitializeType::AWAKE, "Third");
    EXPECT_EQ(SingleBuoyManager::_pInstance(), third);
    EXPECT_TRUE(third->initialized());
}

}  // namespace

// Buoy arrives through the "Buoy" resource, while the managers are added directly in code, so it
// is the type registered here.
KELMO_REGISTER_TYPE(Buoy)
