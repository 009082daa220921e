// Template pool against instantiate-and-destroy: a warm allocate/return cycle of a pool
// compared with copying and destroying the same template. Every benchmark reports the heap
// allocations made inside its timed loop per iteration ("allocs"); a warm pool cycle should make
// none.

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "platform/content/Instantiate.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "runtime/pools/PrefabPool.h"

namespace {

using namespace platform;
using kelmo::bench::AllocationCounter;

constexpr int kPoolSize = 16;

/// A component with a little state of its own on the template's child.
class Fin : public Component {
    KELMO_OBJECT(Fin, Component, "Bench.Fin")
public:
    float _angle = 15.0f;
    int strokes = 0;
    static void Reflect(TypeBuilder<Fin>& t) { t.Field("_angle", &Fin::_angle, kSerialized); }

protected:
    void OnEnable() override { ++strokes; }
};

EngineConfig QuietConfig() {
    EngineConfig config;
    config.logToStderr = false;
    return config;
}

/// An inactive source object standing for a fish template: a pool item at the root and a
/// child with a component of its own.
Ref<SceneObject> MakeFishSource(PoolItem::EPoolReturn poolReturn) {
    auto fish = SceneObject::Create("Fish");
    fish->SetActive(false);
    fish->AddComponent<PoolItem>([&](PoolItem& item) { item._poolReturn = poolReturn; });
    SceneObject::Create("Fin", Ref<Transform>(fish->transform()))->AddComponent<Fin>();
    return fish;
}

Ref<PrefabPool> MakeWarmPool(const Ref<SceneObject>& source, Engine& engine) {
    auto pool = SceneObject::Create("FishPool")->AddComponent<PrefabPool>([&](PrefabPool& p) {
        p._prefabs = {PrefabPool::PrefabInfo{._prefab = source, ._count = kPoolSize}};
    });
    pool->Initialize();
    // Every instance once through a frame, so that each has woken and started.
    std::vector<Ref<SceneObject>> out;
    for (int i = 0; i < kPoolSize; ++i)
        out.push_back(pool->AllocateFromPool());
    engine.RunFrames(2);
    for (const auto& o : out)
        pool->ReturnToPool(o);
    for (int i = 0; i < 2 * kPoolSize; ++i)
        pool->ReturnToPool(pool->AllocateFromPool());
    return pool;
}

// Allocate and return one instance, the instance handed back to its caller as a game would.
void BM_PoolAllocateReturn(benchmark::State& state) {
    Engine engine(QuietConfig());
    const auto poolReturn = static_cast<PoolItem::EPoolReturn>(state.range(0));
    auto source = MakeFishSource(poolReturn);
    auto pool = MakeWarmPool(source, engine);
    {
        AllocationCounter allocations(state);
        for (auto _ : state) {
            Ref<SceneObject> fish = pool->AllocateFromPool();
            benchmark::DoNotOptimize(fish);
            if (poolReturn == PoolItem::EPoolReturn::ON_DISABLE) {
                fish->SetActive(false);  // the pool item returns it
            } else {
                pool->ReturnToPool(fish);
            }
        }
    }
    if (pool->_pActiveCount() != 0)
        state.SkipWithError("instances left active");
}
BENCHMARK(BM_PoolAllocateReturn)
    ->ArgName("poolReturn")
    ->Arg(static_cast<int>(PoolItem::EPoolReturn::MANUAL))
    ->Arg(static_cast<int>(PoolItem::EPoolReturn::ON_DISABLE));

// The same cycle with a subscriber to each state event, as an instance manager attaches.
void BM_PoolAllocateReturnWithEvents(benchmark::State& state) {
    Engine engine(QuietConfig());
    auto source = MakeFishSource(PoolItem::EPoolReturn::MANUAL);
    auto pool = MakeWarmPool(source, engine);
    int allocated = 0, freed = 0;
    pool->_OnSetInstanceStateAllocated += Delegate<void(const Ref<SceneObject>&)>::Keyed(
        1, [&](const Ref<SceneObject>&) { ++allocated; }, Ref<Object>(pool));
    pool->_OnSetInstanceStateFree += Delegate<void(const Ref<SceneObject>&)>::Keyed(
        2, [&](const Ref<SceneObject>&) { ++freed; }, Ref<Object>(pool));
    pool->ReturnToPool(pool->AllocateFromPool());
    {
        AllocationCounter allocations(state);
        for (auto _ : state)
            pool->ReturnToPool(pool->AllocateFromPool());
    }
    benchmark::DoNotOptimize(allocated + freed);
}
BENCHMARK(BM_PoolAllocateReturnWithEvents);

// Copy the same source, wake the copy, and destroy it at once.
void BM_InstantiateDestroy(benchmark::State& state) {
    Engine engine(QuietConfig());
    auto source = MakeFishSource(PoolItem::EPoolReturn::MANUAL);
    auto container = SceneObject::Create("Container");
    {
        AllocationCounter allocations(state);
        for (auto _ : state) {
            Ref<SceneObject> fish = Instantiate(source, &container->transform());
            fish->SetActive(true);
            DestroyNow(Ref<Object>(fish));
        }
    }
}
BENCHMARK(BM_InstantiateDestroy);

}  // namespace
