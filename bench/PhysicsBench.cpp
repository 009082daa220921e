// Physics costs: a physics step with many moving colliders and some trigger zones, a ray among
// many colliders, and a character mover's move. Each reports the heap allocations of its timed
// loop per iteration ("allocs"); once warm, none should be made.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCounter.h"
#include "platform/engine/Engine.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace {

using namespace platform;
using kelmo::bench::AllocationCounter;

constexpr int kColliders = 1'000;
constexpr int kTriggers = 50;

EngineConfig QuietConfig() {
    EngineConfig config;
    config.logToStderr = false;
    return config;
}

// Colliders on a 10 x 10 x 10 grid, two units apart, each under a rigid body.
std::vector<Ref<Transform>> MakeBodies(int count) {
    std::vector<Ref<Transform>> bodies;
    bodies.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto o = SceneObject::Create("Body");
        o->transform().SetPosition({static_cast<float>(i % 10) * 2, static_cast<float>(i / 10 % 10) * 2,
                                    static_cast<float>(i / 100) * 2});
        o->AddComponent<Rigidbody>();
        if (i % 2 == 0)
            o->AddComponent<SphereShape>();
        else
            o->AddComponent<BoxShape>();
        bodies.push_back(Ref<Transform>(o->transform()));
    }
    return bodies;
}

void MakeTriggers(int count) {
    for (int i = 0; i < count; ++i) {
        auto o = SceneObject::Create("Zone");
        o->transform().SetPosition({static_cast<float>(i % 10) * 2 + 1, static_cast<float>(i / 10) * 2, 9});
        o->AddComponent<BoxShape>([](BoxShape& b) {
            b.SetIsTrigger(true);
            b.SetSize({1.5f, 1.5f, 1.5f});
        });
    }
}

// Arg 1: every collider moves each step; arg 0: none does.
void BM_PhysicsStep(benchmark::State& state) {
    Engine engine(QuietConfig());
    auto bodies = MakeBodies(kColliders);
    MakeTriggers(kTriggers);
    const bool moving = state.range(0) != 0;
    float offset = 0;
    const auto step = [&] {
        if (moving) {
            offset = offset > 0 ? -0.01f : 0.01f;
            for (auto& t : bodies)
                t->SetPosition(t->position() + Vector3{offset, 0, 0});
        }
        engine.physics().Step();
    };
    for (int i = 0; i < 5; ++i)
        step();
    {
        AllocationCounter allocations(state);
        for (auto _ : state)
            step();
    }
    state.counters["colliders"] = static_cast<double>(engine.physics().participantCount());
}
BENCHMARK(BM_PhysicsStep)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_CastRay(benchmark::State& state) {
    Engine engine(QuietConfig());
    auto bodies = MakeBodies(kColliders);
    RayHit hit;
    Physics::CastRay({9, 9, -5}, {0, 0, 1}, hit, 100);
    {
        AllocationCounter allocations(state);
        for (auto _ : state)
            benchmark::DoNotOptimize(Physics::CastRay({9.5f, 9.5f, -5}, {0.01f, 0, 1}, hit, 100));
    }
}
BENCHMARK(BM_CastRay)->Unit(benchmark::kMicrosecond);

void BM_CharacterMove(benchmark::State& state) {
    Engine engine(QuietConfig());
    auto bodies = MakeBodies(kColliders);
    auto player = SceneObject::Create("Player");
    player->transform().SetPosition({1, 1, -3});
    auto mover = player->AddComponent<CharacterMover>();
    // Back and forth into the grid's first row and along it.
    float sign = 1;
    const auto move = [&] {
        sign = -sign;
        mover->Move({0.05f * sign, 0, 0.5f * sign});
    };
    for (int i = 0; i < 5; ++i)
        move();
    {
        AllocationCounter allocations(state);
        for (auto _ : state)
            move();
    }
}
BENCHMARK(BM_CharacterMove)->Unit(benchmark::kMicrosecond);

}  // namespace
