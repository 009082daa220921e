// Tween phase cost: 1,000 running tweens on their own objects, while 100 short-lived tweens are
// made and killed every frame (half by handle, half by target). Reports the heap allocations
// inside the timed loop per frame ("allocs"); once warm, a frame makes none.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCounter.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

namespace {

using namespace platform;

constexpr int kRunning = 1'000;
constexpr int kChurn = 100;

EngineConfig QuietConfig() {
    EngineConfig config;
    config.logToStderr = false;
    return config;
}

void BM_TweenFrame(benchmark::State& state) {
    Engine engine(QuietConfig());
    std::vector<Transform*> running;
    std::vector<Transform*> churned;
    for (int i = 0; i < kRunning; ++i) {
        Transform& t = SceneObject::Create("running")->transform();
        running.push_back(&t);
        // Endless, so that the running set stays the same whatever the number of frames.
        switch (i % 4) {
            case 0:
                Tweens::Move(t, {1, 2, 3}, 2).Repeat(-1, LoopMode::Yoyo);
                break;
            case 1:
                Tweens::Jump(t, {0, 0, 4}, 1, 2, 1.5f).Repeat(-1, LoopMode::Yoyo);
                break;
            case 2:
                Tweens::Rotate(t, Quaternion::Euler(0, 90, 0), 1).Repeat(-1, LoopMode::Restart);
                break;
            default:
                Tweens::PunchScale(t, {0.2f, 0.2f, 0.2f}, 0.5f).Repeat(-1);
                break;
        }
    }
    for (int i = 0; i < kChurn; ++i)
        churned.push_back(&SceneObject::Create("churned")->transform());
    std::vector<Tween> made(kChurn);

    auto frame = [&] {
        for (int i = 0; i < kChurn; ++i) {
            if (i % 2 == 0)
                made[i].Kill();
            else
                Tweens::Kill(*churned[i]);
            made[i] = Tweens::MoveAxis(*churned[i], TweenAxis::Y, 1, 0.5f);
        }
        engine.RunFrame();
    };
    for (int i = 0; i < 10; ++i)
        frame();  // pools and frame buffers grown
    {
        kelmo::bench::AllocationCounter allocations(state);
        for (auto _ : state)
            frame();
    }
    state.counters["tweens"] = static_cast<double>(kRunning + kChurn);
}
BENCHMARK(BM_TweenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
