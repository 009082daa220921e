// Navigation costs: building a 14 x 24 deck at 0.1-unit cells, re-creating its tile when a link
// on it moves, a path query across it, and 20 agents walking on it. The query and the agents
// report the heap allocations of their timed loops per iteration ("allocs").

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCounter.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavLink.h"
#include "platform/navigation/NavSurface.h"
#include "platform/navigation/Navigation.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace {

using namespace platform;
using kelmo::bench::AllocationCounter;

// Times four navigation operations on one flat box deck that carries a NavSurface. Each benchmark
// makes its Engine before any scene object, so the engine is destroyed after the references
// declared below it. The build and link benchmarks drive the surface directly, while the query and
// the agents name no surface and go through the static Navigation call and the engine's navigation
// step. First-time work, such as the first path or the first agent steps, is done ahead of the
// timed loop where it would distort the figures.
EngineConfig QuietConfig() {
    EngineConfig config;
    config.logToStderr = false;
    return config;
}

Ref<NavSurface> MakeDeck() {
    auto boat = SceneObject::Create("Boat");
    boat->AddComponent<BoxShape>([](BoxShape& b) { b.SetSize({14, 0.2f, 24}); });
    return boat->AddComponent<NavSurface>();
}

void BM_NavSurfaceBuild(benchmark::State& state) {
    Engine engine(QuietConfig());
    auto surface = MakeDeck();
    for (auto _ : state) {
        surface->Build();
        benchmark::DoNotOptimize(surface->mesh());
    }
}
BENCHMARK(BM_NavSurfaceBuild)->Unit(benchmark::kMillisecond);

void BM_NavLinkMoved(benchmark::State& state) {
    Engine engine(QuietConfig());
    auto surface = MakeDeck();
    auto link = SceneObject::Create("Gangway");
    link->transform().SetParent(&surface->transform());
    auto l = link->AddComponent<NavLink>([](NavLink& n) { n.endPoint = {2, 0.1f, 0}; });
    // Asks for the mesh once before timing, so that the loop measures updates after a link change
    // and not the first build.
    surface->mesh();
    float z = 0;
    for (auto _ : state) {
        // Runs through 1 to 6 and then back to 0, so the start point differs from the previous one
        // in every iteration and the link has always moved when the mesh is requested.
        z = z > 5 ? 0 : z + 1;
        l->startPoint = {0, 0.1f, z};
        benchmark::DoNotOptimize(surface->mesh());
    }
}
BENCHMARK(BM_NavLinkMoved)->Unit(benchmark::kMicrosecond);

void BM_NavFindPath(benchmark::State& state) {
    Engine engine(QuietConfig());
    MakeDeck();
    NavPath path;
    // An untimed run of the same query into the same NavPath, so that storage the path keeps is
    // already grown when counting starts.
    Navigation::FindPath({-6, 0.1f, -11}, {6, 0.1f, 11}, 1, path);
    {
        AllocationCounter allocations(state);
        for (auto _ : state)
            benchmark::DoNotOptimize(Navigation::FindPath({-6, 0.1f, -11}, {6, 0.1f, 11}, 1, path));
    }
}
BENCHMARK(BM_NavFindPath)->Unit(benchmark::kMicrosecond);

void BM_NavAgents(benchmark::State& state) {
    Engine engine(QuietConfig());
    MakeDeck();
    std::vector<Ref<NavAgent>> agents;
    for (int i = 0; i < 20; ++i) {
        auto o = SceneObject::Create("Crew");
        // Five columns 3 units apart and four rows 1 unit apart: agent 7 has column 2 and row 1,
        // so it starts at x 0, z -10.
        o->transform().SetPosition(
            {-6.0f + static_cast<float>(i % 5) * 3, 0.1f, -11.0f + static_cast<float>(i / 5)});
        agents.push_back(o->AddComponent<NavAgent>());
    }
    // Each walks back and forth along the deck, turning round when it arrives.
    const auto step = [&] {
        for (auto& a : agents) {
            if (!a->hasPath()) {
                const Vector3 p = a->transform().position();
                // The sign of z picks the far end while x is kept, so an agent at z -10 heads for
                // 11 and, once it has no path there, for -11.
                a->GoTo({p.x, 0.1f, p.z < 0 ? 11.0f : -11.0f});
            }
        }
        engine.navigation().Step(1.0f / 60.0f);
    };
    for (int i = 0; i < 5; ++i)
        step();
    {
        AllocationCounter allocations(state);
        for (auto _ : state)
            step();
    }
}
BENCHMARK(BM_NavAgents)->Unit(benchmark::kMicrosecond);

}  // namespace
