// Frame cost with many objects, event raises and ref dereferences. Every benchmark reports the
// heap allocations made inside its timed loop per iteration ("allocs"); once warm, a frame
// should make none.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCounter.h"
#include "platform/engine/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace {

using namespace platform;

constexpr int kObjects = 10'000;
constexpr float kSpeed = 1.0f;

class Mover : public Component {
    KELMO_OBJECT(Mover, Component, "Bench.Mover")
public:
    int hits = 0;
    void Hit(int amount) { hits += amount; }

protected:
    void OnFrame() override {
        Vector3 p = transform().localPosition();
        p.z -= kSpeed * Time::deltaTime();
        if (p.z < -50.0f)
            p.z += 100.0f;
        transform().SetLocalPosition(p);
    }
};

EngineConfig QuietConfig() {
    EngineConfig config;
    config.logToStderr = false;
    return config;
}

std::vector<Ref<Mover>> MakeMovers(int count) {
    std::vector<Ref<Mover>> movers;
    movers.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto object = SceneObject::Create("Mover");
        object->transform().SetLocalPosition({0.0f, 0.0f, static_cast<float>(i % 100) - 50.0f});
        movers.push_back(object->AddComponent<Mover>());
    }
    return movers;
}

using kelmo::bench::AllocationCounter;

void BM_FrameWithMovingObjects(benchmark::State& state) {
    Engine engine(QuietConfig());
    auto movers = MakeMovers(static_cast<int>(state.range(0)));
    engine.RunFrames(3);  // start pass done, frame buffers grown
    {
        AllocationCounter allocations(state);
        for (auto _ : state)
            engine.RunFrame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithMovingObjects)->Arg(kObjects)->Unit(benchmark::kMicrosecond);

void BM_EventRaise(benchmark::State& state) {
    Engine engine(QuietConfig());
    auto movers = MakeMovers(static_cast<int>(state.range(0)));
    Event<int> event;
    for (const auto& m : movers)
        event += Bind(m, &Mover::Hit);
    event.Raise(1);
    {
        AllocationCounter allocations(state);
        for (auto _ : state)
            event.Raise(1);
    }
    benchmark::DoNotOptimize(movers.front()->hits);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EventRaise)->Arg(100);

void BM_RefDereference(benchmark::State& state) {
    Engine engine(QuietConfig());
    auto movers = MakeMovers(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    {
        AllocationCounter allocations(state);
        for (auto _ : state) {
            benchmark::DoNotOptimize(movers[i]->hits);
            if (++i == movers.size())
                i = 0;
        }
    }
}
BENCHMARK(BM_RefDereference)->Arg(1)->Arg(kObjects);

}  // namespace
