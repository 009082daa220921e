/*
 * Checks the pool registry through its whole life: finding it, starting it, and handing out
 * instances from the prefab pools set in its fields. The fixture builds a registry whose pools
 * report into one shared list as they make their instances, so a test can read off the order of
 * initialisation. Allocation depends on that initialisation: a pool asked too early logs an error
 * and gives nothing, while a field left unset gives nothing and logs nothing. The last test
 * follows the static instance lookup as registries come and go.
 */
#include "game/economy/ObjectPool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Delegate.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "tests/game/GameTestSupport.h"

using namespace platform;
using testing::ElementsAre;

namespace {

class ObjectPoolTest : public kelmo::test::GameTest {
protected:
    /// A registry with every pool set; `initialised` lists the pools in the order they made
    /// their instances.
    Ref<ObjectPool> MakeFullRegistry() {
        // Gives the pool a single instance, so that it reports its name once. The name is captured
        // by value because the subscription fires during the registry's start, long after this
        // lambda's parameter has gone.
        auto pool = [&](const std::string& name) {
            auto made = MakePool(name, 1);
            made->_OnInstanceCreated.Subscribe(Delegate<void(const Ref<SceneObject>&)>::Keyed(
                initialised.size() + 1, [this, name](const auto&) { initialised.push_back(name); }));
            return made;
        };
        // Made in another order than the registry's, so that the order seen is the registry's.
        auto impact = pool("Impact");
        auto plastic = pool("Plastic");
        auto splash = pool("Splash");
        auto tuna = pool("Tuna");
        auto wood = pool("Wood");
        auto clown = pool("Clownfish");
        return SceneObject::Create("Pools")->AddComponent<ObjectPool>([&](ObjectPool& r) {
            r._clownFishPool = clown;
            r._tunaPool = tuna;
            r._woodPool = wood;
            r._plasticPool = plastic;
            r._splashPfxPool = splash;
            r._impactPfxPool = impact;
        });
    }

    std::vector<std::string> initialised;
};

TEST_F(ObjectPoolTest, OneJobStartInitialisesTheSixPoolsInOrderAndFinishes) {
    auto registry = MakeFullRegistry();
    EXPECT_EQ(registry->_pInitialisationState(), InitialisationState::WAITING_TO_START);
    EXPECT_TRUE(registry->Start());
    EXPECT_EQ(registry->_pInitialisationState(), InitialisationState::FINISHED);
    // Matches length as well as order: with one instance per pool, a pool that was skipped or
    // filled twice fails here too.
    EXPECT_THAT(initialised, ElementsAre("Clownfish", "Tuna", "Wood", "Plastic", "Splash", "Impact"));

    // Each operation allocates from its own pool.
    const std::vector<
        std::pair<Ref<SceneObject> (ObjectPool::*)(ObjectPool::Position, ObjectPool::Rotation, Transform*),
                  Ref<PrefabPool> ObjectPool::*>>
        operations = {
            {&ObjectPool::AllocateClownfishFromPool, &ObjectPool::_clownFishPool},
            {&ObjectPool::AllocateTunaFromPool, &ObjectPool::_tunaPool},
            {&ObjectPool::AllocateWoodFromPool, &ObjectPool::_woodPool},
            {&ObjectPool::AllocatePlasticFromPool, &ObjectPool::_plasticPool},
            {&ObjectPool::AllocateSplashFromPool, &ObjectPool::_splashPfxPool},
            {&ObjectPool::AllocateImpactPfxFromPool, &ObjectPool::_impactPfxPool},
        };
    // Pairs an allocating method with the field it should draw from, both as member pointers, so
    // that a mix-up between two pools shows up under the name of the pool being traced.
    for (const auto& [allocate, field] : operations) {
        const Ref<PrefabPool>& pool = (*registry).*field;
        SCOPED_TRACE(pool->sceneObject().name());
        const Ref<SceneObject> got = ((*registry).*allocate)(Vector3(0, 1, 0), std::nullopt, nullptr);
        ASSERT_TRUE(got);
        // The pool held no active instance before this call, so a method wired to another pool
        // would leave this count at 0.
        EXPECT_EQ(pool->_pActiveCount(), 1);
        EXPECT_TRUE(got->transform().position() == Vector3(0, 1, 0));
    }
    // A second start (say, of a reloaded scene) makes no new instances.
    initialised.clear();
    // The six instances taken above are still out, so this start runs over pools whose stock is in
    // use. The list was cleared first, so a name in it could come from this call alone.
    registry->startInitialising();
    EXPECT_TRUE(initialised.empty());
    EXPECT_EQ(h.log().Count(LogType::Error), 0u) << h.log().Dump();
}

// Leaves five of the six fields unset. The start must still finish, and the log must hold no entry
// of any severity, not merely no error.
TEST_F(ObjectPoolTest, AnUnsetPoolGivesNullSilently) {
    auto registry = SceneObject::Create("Pools")->AddComponent<ObjectPool>(
        [&](ObjectPool& r) { r._woodPool = MakePool("Wood"); });
    EXPECT_TRUE(registry->Start());
    EXPECT_TRUE(registry->AllocateWoodFromPool());
    EXPECT_FALSE(registry->AllocatePlasticFromPool().IsSet());
    EXPECT_FALSE(registry->AllocateClownfishFromPool().IsSet());
    EXPECT_FALSE(registry->AllocateImpactPfxFromPool().IsSet());
    EXPECT_TRUE(h.log().entries().empty()) << h.log().Dump();
}

TEST_F(ObjectPoolTest, AnAllocationBeforeTheJobGetsThePoolsNotInitializedError) {
    auto registry = SceneObject::Create("Pools")->AddComponent<ObjectPool>(
        [&](ObjectPool& r) { r._woodPool = MakePool("Wood"); });
    // Nothing has started the registry yet. The call reaches the wood pool, which refuses and logs
    // under its own name, and the refusal comes back as an unset reference.
    EXPECT_FALSE(registry->AllocateWoodFromPool().IsSet());
    EXPECT_TRUE(h.log().Contains(LogType::Error, "[PrefabPool:Wood] Not initialized")) << h.log().Dump();

    // Run as a start-up job, the registry is ready after the facade's first start.
    h.Step();
    EXPECT_TRUE(registry->_pIsFinished());
    // The same call that failed above now succeeds, so an early attempt does not spoil the pool
    // for later.
    EXPECT_TRUE(registry->AllocateWoodFromPool());
}

TEST_F(ObjectPoolTest, TheInstanceIsFoundOnceARegistryExistsAndSearchedForAgainWhenItIsGone) {
    // This miss must not be remembered: the next lookup has to find the registry created in
    // between.
    EXPECT_FALSE(ObjectPool::_pInstance().IsSet());
    auto registry = SceneObject::Create("Pools")->AddComponent<ObjectPool>();
    EXPECT_EQ(ObjectPool::_pInstance(), registry);
    auto other = SceneObject::Create("Other Pools")->AddComponent<ObjectPool>();
    EXPECT_EQ(ObjectPool::_pInstance(), registry);  // cached
    Destroy(Ref<Object>(Ref<SceneObject>(&registry->sceneObject())));
    h.Step();
    // The destroyed registry must drop out of the cache; the new search then finds the one that is
    // left.
    EXPECT_EQ(ObjectPool::_pInstance(), other);
}

}  // namespace
