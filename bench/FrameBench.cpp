// Frame cost with many objects, event raises and ref dereferences. Every benchmark reports the
// heap allocations made inside its timed loop per iteration ("allocs"); once warm, a frame
// should make none.
//
// The frame benchmarks also print how they compare with a reference measured in the same
// process, so that the figure means the same on a loaded or a quiet machine:
// - "x_flat": a frame of moving objects against the same arithmetic as a plain loop over an
//   array (BM_FlatLoopBaseline);
// - "x_empty": a frame of components without per-frame callbacks against a frame of an engine
//   with no objects (BM_EmptyFrame).
// BM_FrameWithDirectorEffectsAndWater is a frame of the sea game's view: a camera director over
// two virtual cameras (one following a moving target with damping and noise, priorities
// swapped 0/1 as the game does, blending), 100 pooled-style effects replayed as they end, 100
// water-height samples and a renderer's material overrides written every frame.
//
// Each ratio compares the fastest of many short timed batches of either side, batches of about
// equal length taken alternately where both can run in one process, so that a burst of other
// load on the machine skews neither side more than the other.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/AllocationCounter.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Event.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/Renderer.h"
#include "platform/render/Water.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace {

using namespace platform;

constexpr int kObjects = 10'000;
constexpr float kSpeed = 1.0f;
constexpr int kRatioRounds = 40;

/// The per-object work of a moving object's frame: forward along -Z, wrapping around.
inline void Move(Vector3& p, float deltaTime) {
    p.z -= kSpeed * deltaTime;
    if (p.z < -50.0f)
        p.z += 100.0f;
}

Vector3 StartPosition(int i) {
    return {0.0f, 0.0f, static_cast<float>(i % 100) - 50.0f};
}

class Mover : public Component {
    KELMO_OBJECT(Mover, Component, "Bench.Mover")
public:
    int hits = 0;
    void Hit(int amount) { hits += amount; }

protected:
    void OnFrame() override {
        Vector3 p = transform().localPosition();
        Move(p, Time::deltaTime());
        transform().SetLocalPosition(p);
    }
};

/// A component with no per-frame callback, as pooled props have.
class Idle : public Component {
    KELMO_OBJECT(Idle, Component, "Bench.Idle")
public:
    int enables = 0;

protected:
    void OnEnable() override { ++enables; }
};

/// The moving objects' frame without an engine: the same arithmetic over a plain array.
void FlatFrame(std::vector<Vector3>& positions, float deltaTime) {
    for (Vector3& p : positions)
        Move(p, deltaTime);
    benchmark::ClobberMemory();
}

std::vector<Vector3> FlatPositions(int count) {
    std::vector<Vector3> positions;
    for (int i = 0; i < count; ++i)
        positions.push_back(StartPosition(i));
    return positions;
}

/// Seconds per call of `body` in one batch of `calls` calls.
template <class F>
double BatchSeconds(F&& body, int calls) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i)
        body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / calls;
}

/// The fastest per-call time of `body` over `kRatioRounds` batches of `calls` calls.
template <class F>
double BestSeconds(F&& body, int calls) {
    double best = BatchSeconds(body, calls);
    for (int round = 1; round < kRatioRounds; ++round)
        best = std::min(best, BatchSeconds(body, calls));
    return best;
}

/// best(a) / best(b), from batches of a and b taken alternately, each batch of b about as long
/// as one call of a.
template <class A, class B>
double BestRatio(A&& a, B&& b) {
    const int callsOfB = std::max(1, static_cast<int>(BatchSeconds(a, 1) / BatchSeconds(b, 1)));
    double bestA = BatchSeconds(a, 1), bestB = BatchSeconds(b, callsOfB);
    for (int round = 1; round < kRatioRounds; ++round) {
        bestA = std::min(bestA, BatchSeconds(a, 1));
        bestB = std::min(bestB, BatchSeconds(b, callsOfB));
    }
    return bestA / bestB;
}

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
        object->transform().SetLocalPosition(StartPosition(i));
        movers.push_back(object->AddComponent<Mover>());
    }
    return movers;
}

using kelmo::bench::AllocationCounter;

void BM_FlatLoopBaseline(benchmark::State& state) {
    auto positions = FlatPositions(static_cast<int>(state.range(0)));
    const float deltaTime = 1.0f / 60.0f;
    {
        AllocationCounter allocations(state);
        for (auto _ : state)
            FlatFrame(positions, deltaTime);
    }
    benchmark::DoNotOptimize(positions.data());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FlatLoopBaseline)->Arg(kObjects)->Unit(benchmark::kMicrosecond);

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

    // Frames and flat loops alternately, outside the timed loop.
    auto positions = FlatPositions(static_cast<int>(state.range(0)));
    const float deltaTime = Time::deltaTime();
    state.counters["x_flat"] =
        BestRatio([&] { engine.RunFrame(); }, [&] { FlatFrame(positions, deltaTime); });
    benchmark::DoNotOptimize(positions.data());
}
BENCHMARK(BM_FrameWithMovingObjects)->Arg(kObjects)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
    Engine engine(QuietConfig());
    engine.RunFrames(3);
    {
        AllocationCounter allocations(state);
        for (auto _ : state)
            engine.RunFrame();
    }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_FrameWithIdleComponents(benchmark::State& state) {
    Engine engine(QuietConfig());
    // The reference first: the same engine before it has any object (one engine per process).
    engine.RunFrames(3);
    constexpr int kFramesPerBatch = 20;
    const double empty = BestSeconds([&] { engine.RunFrame(); }, kFramesPerBatch);
    std::vector<Ref<Idle>> idle;
    for (int i = 0; i < state.range(0); ++i)
        idle.push_back(SceneObject::Create("Prop")->AddComponent<Idle>());
    engine.RunFrames(3);
    {
        AllocationCounter allocations(state);
        for (auto _ : state)
            engine.RunFrame();
    }
    state.counters["x_empty"] = BestSeconds([&] { engine.RunFrame(); }, kFramesPerBatch) / empty;
    benchmark::DoNotOptimize(idle.front()->enables);
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(kObjects)->Unit(benchmark::kMicrosecond);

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
    // Read once: every DoNotOptimize would otherwise make the loop re-read the vector's bounds.
    const Ref<Mover>* const refs = movers.data();
    const std::size_t count = movers.size();
    std::size_t i = 0;
    {
        AllocationCounter allocations(state);
        for (auto _ : state) {
            benchmark::DoNotOptimize(refs[i]->hits);
            if (++i == count)
                i = 0;
        }
    }
}
BENCHMARK(BM_RefDereference)->Arg(1)->Arg(kObjects);

/// The game-side work of the view frame: effects replayed as they end, floating things sampling
/// the water, the wake's overrides, and the focus camera taken and given back now and then.
class SeaView : public Component {
    KELMO_OBJECT(SeaView, Component, "Bench.SeaView")
public:
    std::vector<Ref<ParticleEffect>> effects;
    Ref<Material> water;
    Ref<Renderer> wake;
    Ref<VirtualCamera> follow, focus;
    Ref<Transform> target;
    float heights = 0.0f;
    int frame = 0;

protected:
    void OnFrame() override {
        ++frame;
        for (const Ref<ParticleEffect>& effect : effects) {
            if (!effect->isPlaying())
                effect->Play();
        }
        for (int i = 0; i < 100; ++i)
            heights += Water::SurfaceHeight(
                water, {static_cast<float>(i % 10) * 3.0f, 0.0f, static_cast<float>(i / 10) * 3.0f});
        overrides_.SetVectorProperty("_FoamSpeed", {frame % 2 ? -0.7f : 0.0f, 0.0f, 0.0f, 0.0f});
        wake->SetOverrides(overrides_);
        Vector3 p = target->position();
        p.x = static_cast<float>(frame % 120) * 0.05f;
        target->SetPosition(p);
        if (frame % 90 == 0) {
            const bool focused = focus->priority() == 1;
            focus->SetPriority(focused ? 0 : 1);
            follow->SetPriority(focused ? 1 : 0);
        }
    }

private:
    MaterialOverrides overrides_;
};

void BM_FrameWithDirectorEffectsAndWater(benchmark::State& state) {
    Engine engine(QuietConfig());
    auto mainCamera = SceneObject::Create("Main Camera");
    mainCamera->AddComponent<Camera>();
    mainCamera->AddComponent<CameraDirector>([](CameraDirector& d) { d.SetBlendTime(0.5f); });
    auto player = SceneObject::Create("Player");
    auto followObject = SceneObject::Create("Follow");
    auto follow = followObject->AddComponent<VirtualCamera>([&](VirtualCamera& v) {
        v.SetPriority(1);
        v.SetFollowTarget(Ref<Transform>(player->transform()));
        v.SetFollowOffset({0, 12, -10});
        v.SetDamping(0.3f);
        v.SetLookAtTarget(Ref<Transform>(player->transform()));
    });
    followObject->AddComponent<CameraNoise>();
    auto focusObject = SceneObject::Create("Focus");
    focusObject->transform().SetPosition({5, 6, 5});
    auto focus = focusObject->AddComponent<VirtualCamera>([](VirtualCamera& v) { v.SetPriority(0); });

    auto water = Material::Create("Sea");
    water->properties().SetFloatProperty(Water::kLevelProperty, 0.0f);
    water->properties().SetVectorProperty("_Wave0", {20, 0.15f, 8, 1.2f});
    water->properties().SetVectorProperty("_Wave1", {110, 0.05f, 3, 0.7f});
    auto wake = SceneObject::Create("Wake")->AddComponent<MeshRenderer>();
    wake->SetSharedMaterial(water);

    auto view = SceneObject::Create("View")->AddComponent<SeaView>([&](SeaView& v) {
        v.water = water;
        v.wake = wake;
        v.follow = follow;
        v.focus = focus;
        v.target = Ref<Transform>(player->transform());
    });
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto effect = SceneObject::Create("Splash")->AddComponent<ParticleEffect>(
            [&](ParticleEffect& e) { e.SetDuration(0.2f + 0.01f * static_cast<float>(i % 50)); });
        view->effects.push_back(effect);
    }
    engine.RunFrames(200);  // past a priority swap and its blend
    {
        AllocationCounter allocations(state);
        for (auto _ : state)
            engine.RunFrame();
    }
    benchmark::DoNotOptimize(view->heights);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithDirectorEffectsAndWater)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
