/*
 * Runs ObjectSpawner against pools and a plain instantiator and checks where objects appear, who
 * is told, and what happens when something cannot be resolved or runs out. SpawnOwner and
 * SpawnProbe write their notifications into the shared Calls() record with the object's name, so
 * one comparison covers both order and identity. MakeDronePool supplies named drones, and Scene
 * wires owner, container and spawner together. A spawn places and activates the object before it
 * notifies, and a despawn notifies before the object goes back to its instantiator.
 */
#include "runtime/pools/ObjectSpawner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/math/Vector3.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "runtime/pools/PrefabPool.h"
#include "tests/runtime/pools/PoolsPackage.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/Recorder.h"

using namespace platform;
using kelmo::test::Calls;
using testing::ElementsAre;
using VeskaEngine::ObjectSpawner;
using VeskaEngine::SpawnObjectUtils;
using Policy = PrefabPool::EInstantiateFailedPolicy;

namespace {

/// Hears of spawns and despawns as the spawner's owner: "owner:spawned:NAME", "owner:despawn:NAME".
class SpawnOwner : public Component, public ObjectSpawner::IOwner {
    // Names the IOwner interface as well as the base, since the spawner is given only a
    // SceneObject and has to find the interface on it.
    KELMO_OBJECT(SpawnOwner, Component, "Tests.SpawnOwner", ObjectSpawner::IOwner)
public:
    void OnSpawned(const Ref<SceneObject>& obj) override {
        Calls().push_back("owner:spawned:" + obj->name());
    }
    void OnDespawn(const Ref<SceneObject>& obj) override {
        Calls().push_back("owner:despawn:" + obj->name());
    }
};

/// A spawned object's own view: "probe:spawned:NAME", "probe:despawn:NAME"; the template
/// resource "Drone" carries one.
class SpawnProbe : public Component, public ObjectSpawner::ISpawnObject {
    KELMO_OBJECT(SpawnProbe, Component, "Tests.SpawnProbe", ObjectSpawner::ISpawnObject)
public:
    Ref<SceneObject> _pSceneObject() const override { return Ref<SceneObject>(sceneObject()); }
    Ref<ObjectSpawner> _pSpawner() const override { return _spawner; }
    // Keeps what the spawner passes in, including the empty reference it sends on a despawn.
    // SpawnObjectUtils::Despawn depends on this to find the spawner.
    void _pSpawner(const Ref<ObjectSpawner>& spawner) override { _spawner = spawner; }
    void OnSpawned() override { Calls().push_back("probe:spawned:" + sceneObject().name()); }
    void OnDespawn() override { Calls().push_back("probe:despawn:" + sceneObject().name()); }

    Ref<ObjectSpawner> _spawner;
};

/// Gives its points in order, then none.
class ScriptedSpawnPoints : public Component, public ObjectSpawner::ISpawnPoints {
    KELMO_OBJECT(ScriptedSpawnPoints, Component, "Tests.ScriptedSpawnPoints", ObjectSpawner::ISpawnPoints)
public:
    std::vector<Vector3> points;
    bool ChooseSpawnPoint(Vector3& position) override {
        // Reports that no point is left and leaves `position` as it was.
        if (points.empty())
            return false;
        position = points.front();
        // Each point is used up when given, so two points serve two spawns and the third request
        // fails.
        points.erase(points.begin());
        return true;
    }
};

// The resource itself, which the pools and the basic instantiator use as their prefab.
Ref<SceneObject> DroneTemplate() {
    return Resources::Load<SceneObject>("Drone");
}

/// A pool of `count` drones named D1, D2, ... in the order the pool hands them out.
Ref<PrefabPool> MakeDronePool(int count, Policy policy) {
    auto pool = SceneObject::Create("Drones")->AddComponent<PrefabPool>([&](PrefabPool& p) {
        // With AWAKE the pool has created its children by the time AddComponent returns, which the
        // naming loop below needs.
        p._initType = VeskaEngine::EInitializeType::AWAKE;
        p._prefabs = {PrefabPool::PrefabInfo{._prefab = DroneTemplate(), ._count = count}};
        p._onInstantiateFailed = policy;
    });
    // Child order is taken as the order of handing out, so child 0 becomes D1 and is the first
    // drone a test receives.
    for (std::size_t i = 0; i < pool->sceneObject().childCount(); ++i) {
        pool->sceneObject().GetChild(i).SetName("D" + std::to_string(i + 1));
    }
    return pool;
}

// The usual surroundings of a spawner. The instantiator is passed in, and an empty one gives a
// spawner that is not valid. Failed-spawn warnings are on unless a test turns them off.
struct Scene {
    Ref<SpawnOwner> owner = SceneObject::Create("Owner")->AddComponent<SpawnOwner>();
    Ref<SceneObject> container = SceneObject::Create("Container");
    Ref<ObjectSpawner> spawner;

    explicit Scene(const Ref<SceneObject>& instantiator, bool failedSpawnError = true) {
        // Moves the container away from the origin, so a position applied relative to it would
        // show up as shifted by 10 along x.
        container->transform().SetPosition({10.0f, 0.0f, 0.0f});
        spawner = SceneObject::Create("Spawner")->AddComponent<ObjectSpawner>([&](ObjectSpawner& s) {
            s._owner = Ref<SceneObject>(&owner->sceneObject());
            s._objectInstantiator = instantiator;
            s._objectContainer = container;
            s._isFailedSpawnError = failedSpawnError;
        });
    }
};

// The spawner's fields take scene objects and not components, so a pool has to be passed as the
// object it sits on.
Ref<SceneObject> ObjectOf(const Ref<PrefabPool>& pool) {
    return Ref<SceneObject>(&pool->sceneObject());
}

// Each case breaks one reference and expects one error, logged against the spawner's own object.
// The owner and spawn-point cases supply a good pool, otherwise the instantiator error would come
// up as well.
TEST(ObjectSpawner, WakeReportsEachReferenceItCannotResolve) {
    struct Case {
        const char* what;
        bool owner, instantiator, spawnPoints;
        const char* error;
    };
    const Case cases[] = {
        {"no instantiator", false, false, false, "[ObjectSpawner] No object instantiator"},
        {"instantiator object without the interface", false, true, false,
         "[ObjectSpawner] Bad object instantiator"},
        {"owner without the interface", true, true, false, "[ObjectSpawner] Bad owner"},
        {"spawn points without the interface", false, true, true, "[ObjectSpawner] Bad spawn points"},
    };
    kelmo::test::EngineHarness h(kelmo::test::PoolsPackage());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.log().Clear();
        auto plain = SceneObject::Create("Plain");
        auto pool = MakeDronePool(1, Policy::FAIL);
        // The expected message decides whether the instantiator is the plain object or the real
        // pool, because the case's flag says only that one is given.
        const bool badInstantiator = std::string(c.error).find("Bad object") != std::string::npos;
        auto spawner = SceneObject::Create("Spawner")->AddComponent<ObjectSpawner>([&](ObjectSpawner& s) {
            if (c.owner)
                s._owner = plain;
            if (c.instantiator)
                s._objectInstantiator = badInstantiator ? plain : ObjectOf(pool);
            if (c.spawnPoints)
                s._defaultSpawnPoints = plain;
        });
        EXPECT_EQ(h.log().Count(LogType::Error), 1u) << h.log().Dump();
        ASSERT_TRUE(h.log().Contains(LogType::Error, c.error)) << h.log().Dump();
        EXPECT_EQ(h.log().entries().back().contextInstanceId, spawner->sceneObject().InstanceId());
        // Only the instantiator decides validity: a spawner with a bad owner or bad spawn points
        // can still spawn.
        EXPECT_EQ(spawner->_pIsValid(), c.instantiator && !badInstantiator);
    }
}

// Runs the same three calls with failure warnings off and on. The calls must come back without a
// notification in both runs.
TEST(ObjectSpawner, AnInvalidSpawnerSpawnsNothingAndWarnsOnlyWhenAskedTo) {
    kelmo::test::EngineHarness h(kelmo::test::PoolsPackage());
    for (bool failedSpawnError : {false, true}) {
        SCOPED_TRACE(failedSpawnError);
        Scene s(Ref<SceneObject>(), failedSpawnError);
        // Removes the error logged on waking, so only the spawn calls are counted.
        h.log().Clear();
        EXPECT_FALSE(s.spawner->SpawnObject({1.0f, 2.0f, 3.0f}));
        s.spawner->SpawnObjects(2, Vector3::zero(), nullptr);
        // The cast picks the overload that takes a spawn-point source; a bare nullptr would not
        // say so.
        s.spawner->SpawnObjects(2, static_cast<ObjectSpawner::ISpawnPoints*>(nullptr), nullptr);
        EXPECT_TRUE(Calls().empty());
        // One warning per call and not per object: the two calls that ask for 2 objects add one
        // each, which makes 3 in total.
        EXPECT_EQ(h.log().Count(LogType::Warning), failedSpawnError ? 3u : 0u) << h.log().Dump();
        EXPECT_EQ(h.log().Contains(LogType::Warning, "[ObjectSpawner] Cannot spawn objects"), failedSpawnError);
    }
}

// Follows two spawns on a pool of 2 and then a third that must fail.
TEST(ObjectSpawner, ASpawnPlacesActivatesAndThenNotifiesOwnerObjectAndCaller) {
    kelmo::test::EngineHarness h(kelmo::test::PoolsPackage());
    auto pool = MakeDronePool(2, Policy::FAIL);
    Scene s(ObjectOf(pool));
    EXPECT_EQ(h.log().Count(LogType::Error), 0u) << h.log().Dump();

    Ref<SceneObject> first = s.spawner->SpawnObject({1.0f, 2.0f, 3.0f});
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name(), "D1");
    EXPECT_TRUE(first->activeInHierarchy());
    EXPECT_EQ(first->transform().parent(), &s.container->transform());
    // World position, although the parent stands at x = 10; a local placement would give x = 11.
    EXPECT_EQ(first->transform().position(), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(first->FindComponent<SpawnProbe>()->_spawner, s.spawner);

    s.spawner->SpawnObjects(1, Vector3(4.0f, 0.0f, 0.0f), [](const Ref<SceneObject>& obj) {
        // When the caller's callback runs, the probe already knows its spawner.
        EXPECT_EQ(obj->FindComponent<SpawnProbe>()->_spawner.IsSet(), true);
        Calls().push_back("caller:" + obj->name());
    });
    // Owner first, then the object, then the caller. D1 has no caller entry because SpawnObject
    // returns its object and takes no callback.
    EXPECT_THAT(Calls(), ElementsAre("owner:spawned:D1", "probe:spawned:D1", "owner:spawned:D2",
                                     "probe:spawned:D2", "caller:D2"));
    ASSERT_EQ(s.spawner->_pObjects().size(), 2u);
    EXPECT_EQ(s.spawner->_pObjects()[1]._sceneObject->name(), "D2");

    // The pool is exhausted: nothing more, with the warning asked for.
    EXPECT_FALSE(s.spawner->SpawnObject(Vector3::zero()));
    EXPECT_TRUE(h.log().Contains(LogType::Warning, "[ObjectSpawner] Failed to instantiate object"));
    // The failed spawn must leave no empty entry in the list.
    EXPECT_EQ(s.spawner->_pObjects().size(), 2u);
}

// Compares three sources of positions: a list that runs out, no source at all, and one fixed
// point.
TEST(ObjectSpawner, SpawnPointsAreAskedOneByOneUntilTheyRunOut) {
    kelmo::test::EngineHarness h(kelmo::test::PoolsPackage());
    auto pool = MakeDronePool(6, Policy::FAIL);
    auto points =
        SceneObject::Create("Points")->AddComponent<ScriptedSpawnPoints>([](ScriptedSpawnPoints& p) {
            p.points = {{5.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}};
        });
    Scene s(ObjectOf(pool));
    // An unusual height makes the fallback to the spawner's own position recognisable in the
    // results.
    s.spawner->transform().SetPosition({0.0f, 7.0f, 0.0f});

    std::vector<Vector3> placed;
    const auto note = [&](const Ref<SceneObject>& obj) { placed.push_back(obj->transform().position()); };
    // Asks for 3 with only 2 points: two drones are placed, and the third attempt stops with a
    // warning.
    s.spawner->SpawnObjects(3, points.Get(), note);
    EXPECT_THAT(placed, ElementsAre(Vector3(5.0f, 0.0f, 0.0f), Vector3(6.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(h.log().Contains(LogType::Warning, "[ObjectSpawner] Failed to choose spawn point"));

    // No source at all: the spawner's own position. A plain source: its one point.
    placed.clear();
    s.spawner->SpawnObjects(2, static_cast<ObjectSpawner::ISpawnPoints*>(nullptr), note);
    ObjectSpawner::SimpleSpawnPoint fixed({0.0f, 0.0f, 9.0f});
    s.spawner->SpawnObjects(2, &fixed, note);
    EXPECT_THAT(placed, ElementsAre(Vector3(0.0f, 7.0f, 0.0f), Vector3(0.0f, 7.0f, 0.0f),
                                    Vector3(0.0f, 0.0f, 9.0f), Vector3(0.0f, 0.0f, 9.0f)));
    // Two drones from each of the three calls use up the pool of 6 exactly, so the attempt without
    // a point cannot have kept one.
    EXPECT_EQ(s.spawner->_pObjects().size(), 6u);
}

// Here the source is null but the spawner has default points, and these take precedence over its
// own position.
TEST(ObjectSpawner, TheDefaultSpawnPointsServeWhenNoSourceIsGiven) {
    kelmo::test::EngineHarness h(kelmo::test::PoolsPackage());
    auto pool = MakeDronePool(2, Policy::FAIL);
    auto points =
        SceneObject::Create("Points")->AddComponent<ScriptedSpawnPoints>([](ScriptedSpawnPoints& p) {
            p.points = {{1.0f, 1.0f, 1.0f}};
        });
    auto spawner = SceneObject::Create("Spawner")->AddComponent<ObjectSpawner>([&](ObjectSpawner& s) {
        s._objectInstantiator = ObjectOf(pool);
        s._defaultSpawnPoints = Ref<SceneObject>(&points->sceneObject());
    });
    spawner->SpawnObjects(2, static_cast<ObjectSpawner::ISpawnPoints*>(nullptr), nullptr);
    // Two objects were requested, but the default source has one point. Once it is used up the
    // call ends and does not fall back to the spawner's position.
    ASSERT_EQ(spawner->_pObjects().size(), 1u);
    EXPECT_EQ(spawner->_pObjects()[0]._sceneObject->transform().position(), Vector3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(h.log().Count(LogType::Warning), 0u);  // not asked for
}

// The first despawn undoes the spawn completely; a second one for the same drone may only log.
TEST(ObjectSpawner, DespawnNotifiesAndReturnsOnceThenOnlyWarns) {
    kelmo::test::EngineHarness h(kelmo::test::PoolsPackage());
    auto pool = MakeDronePool(2, Policy::FAIL);
    Scene s(ObjectOf(pool));
    Ref<SceneObject> drone = s.spawner->SpawnObject(Vector3::zero());
    Calls().clear();

    s.spawner->DespawnObject(drone);
    // The reverse of spawning: the object hears first and the owner afterwards.
    EXPECT_THAT(Calls(), ElementsAre("probe:despawn:D1", "owner:despawn:D1"));
    EXPECT_FALSE(drone->FindComponent<SpawnProbe>()->_spawner.IsSet());
    EXPECT_FALSE(drone->activeSelf());
    // The drone was under the container while spawned, so this shows that it went back to the
    // pool.
    EXPECT_EQ(drone->transform().parent(), &pool->transform());
    EXPECT_EQ(pool->_pActiveCount(), 0);
    EXPECT_TRUE(s.spawner->_pObjects().empty());

    s.spawner->DespawnObject(drone);
    // Still the two entries from the first despawn, so the refused call notified nobody.
    EXPECT_EQ(Calls().size(), 2u);
    EXPECT_TRUE(h.log().Contains(LogType::Warning, "[ObjectSpawner] Cannot despawn object"));
    EXPECT_EQ(h.log().entries().back().contextInstanceId, drone->InstanceId());
    EXPECT_EQ(h.log().Count(LogType::Error), 0u) << h.log().Dump();
}

// The pool of 2 is full, so the third spawn takes D1 back. Its old spawn has to be ended in full,
// with both despawn calls, before the new one is announced.
TEST(ObjectSpawner, AReusingPoolRespawnsTheOldestAfterEndingItsSpawn) {
    kelmo::test::EngineHarness h(kelmo::test::PoolsPackage());
    auto pool = MakeDronePool(2, Policy::USE_OLDEST);
    Scene s(ObjectOf(pool));
    Ref<SceneObject> first = s.spawner->SpawnObject(Vector3::zero());
    s.spawner->SpawnObject(Vector3::zero());
    Calls().clear();

    EXPECT_EQ(s.spawner->SpawnObject({2.0f, 0.0f, 0.0f}), first);
    EXPECT_THAT(Calls(),
                ElementsAre("probe:despawn:D1", "owner:despawn:D1", "owner:spawned:D1", "probe:spawned:D1"));
    ASSERT_EQ(s.spawner->_pObjects().size(), 2u);
    // The reused drone stands at index 0, and the list still holds two entries, so it is not
    // listed twice.
    EXPECT_EQ(s.spawner->_pObjects()[0]._sceneObject, first);
    EXPECT_EQ(first->transform().position(), Vector3(2.0f, 0.0f, 0.0f));
}

TEST(ObjectSpawner, ObjectsDestroyedElsewhereLeaveTheListNextFrameUnannounced) {
    kelmo::test::EngineHarness h(kelmo::test::PoolsPackage());
    // Uses an instantiator without a pool, so despawned objects are really destroyed and the last
    // check can see the reference turn false.
    auto instantiator = SceneObject::Create("Maker")->AddComponent<VeskaEngine::BasicPrefabInstantiator>(
        [](VeskaEngine::BasicPrefabInstantiator& b) { b._prefab = Ref<Object>(DroneTemplate()); });
    Scene s(Ref<SceneObject>(&instantiator->sceneObject()));
    Ref<SceneObject> lost = s.spawner->SpawnObject(Vector3::zero());
    Ref<SceneObject> kept = s.spawner->SpawnObject(Vector3::zero());
    // Given its own name so the record below identifies which object was despawned.
    kept->SetName("Kept");
    DestroyNow(Ref<Object>(lost));
    // The list is examined after a frame has run, since the entry of a destroyed object is removed
    // then.
    h.Step();
    ASSERT_EQ(s.spawner->_pObjects().size(), 1u);
    EXPECT_EQ(s.spawner->_pObjects()[0]._sceneObject, kept);

    Calls().clear();
    s.spawner->DespawnAll();
    EXPECT_THAT(Calls(), ElementsAre("probe:despawn:Kept", "owner:despawn:Kept"));
    EXPECT_TRUE(s.spawner->_pObjects().empty());
    h.Step();  // the basic instantiator destroys for real
    EXPECT_FALSE(kept);
}

// Lets the object end its own spawn, knowing no more than its ISpawnObject interface.
TEST(ObjectSpawner, ASpawnedObjectCanDespawnItselfThroughItsSpawner) {
    kelmo::test::EngineHarness h(kelmo::test::PoolsPackage());
    auto pool = MakeDronePool(2, Policy::FAIL);
    Scene s(ObjectOf(pool));
    Ref<SceneObject> drone = s.spawner->SpawnObject(Vector3::zero());
    Ref<SpawnProbe> probe = drone->FindComponent<SpawnProbe>();

    SpawnObjectUtils::Despawn(probe.Get());
    EXPECT_TRUE(s.spawner->_pObjects().empty());
    EXPECT_EQ(pool->_pActiveCount(), 0);
    // The first call emptied the probe's spawner reference, so this one has nobody to ask. It
    // stays silent, unlike a second DespawnObject on the spawner, which warns.
    SpawnObjectUtils::Despawn(probe.Get());  // no spawner any more: nothing
    SpawnObjectUtils::Despawn(nullptr);
    EXPECT_EQ(h.log().Count(LogType::Warning), 0u) << h.log().Dump();
}

}  // namespace

// SpawnProbe comes in through the "Drone" resource, while the owner and the scripted points are
// added in code, so it is the type registered here.
KELMO_REGISTER_TYPE(SpawnProbe)
