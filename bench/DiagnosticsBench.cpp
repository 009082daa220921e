// Debugging aids on the per-frame path: appending to the log ring (no time stamps), and a whole
// engine frame profiled with 100 sections, drawn by the profiler in the GUI's repaint. Both report
// the heap allocations made inside the timed loop per iteration ("allocs"); warm, both make none.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "diagnostics/debug/DebugProfilerBase.h"
#include "diagnostics/debug/LogBuffer.h"
#include "platform/engine/Engine.h"
#include "platform/gui/Gui.h"
#include "platform/scene/SceneObject.h"

namespace {

using namespace platform;
using kelmo::bench::AllocationCounter;
using VeskaEngine::DebugProfilerBase;

void BM_LogBufferAppend(benchmark::State& state) {
    LogBuffer buffer(LogBuffer::EBufferSize::_64K, false);
    const std::vector<std::string> messages = {
        "[GameManager] Spawned debris piece 12 at (3.5, 0, 40.2)",
        "[ScreenFacade] ShowScreen: ScreenGame",
        "[SoundFacade] Music track 1 fades in over 2 seconds; track 0 fades out",
    };
    std::size_t i = 0;
    for (int warm = 0; warm < 4096; ++warm)
        buffer.Log(messages[warm % messages.size()]);
    {
        AllocationCounter allocations(state);
        for (auto _ : state) {
            buffer.Log(messages[i]);
            i = (i + 1) % messages.size();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogBufferAppend);

/// Marks 100 sections (ten groups of ten, every third with a counter) each frame.
class HundredSections : public Component {
    KELMO_OBJECT(HundredSections, Component, "Bench.HundredSections")
public:
    Ref<DebugProfilerBase> host;
    std::vector<std::string> labels;

protected:
    void OnFrame() override {
        DebugProfilerBase& profiler = *host;
        for (int group = 0; group < 10; ++group) {
            profiler.BeginSection(labels[static_cast<std::size_t>(group * 10)]);
            for (int i = 1; i < 10; ++i) {
                profiler.BeginSection(labels[static_cast<std::size_t>(group * 10 + i)]);
                if (i % 3 == 0)
                    profiler.Increment("calls");
                profiler.EndSection();
            }
            profiler.EndSection();
        }
    }
};

void BM_ProfiledFrame100Sections(benchmark::State& state) {
    EngineConfig config;
    config.logToStderr = false;
    Engine engine(config);
    Ref<DebugProfilerBase> host = SceneObject::Create("Profiler")->AddComponent<DebugProfilerBase>();
    Ref<HundredSections> work = SceneObject::Create("Work")->AddComponent<HundredSections>();
    work->host = host;
    for (int i = 0; i < 100; ++i)
        work->labels.push_back("section " + std::to_string(i));
    // The pool hands its sections out in turn, so each needs a few hundred frames to have held
    // every label and counter once.
    engine.RunFrames(1000);
    {
        AllocationCounter allocations(state);
        for (auto _ : state)
            engine.RunFrame();
    }
    state.counters["box text bytes"] =
        static_cast<double>(Gui::calls().empty() ? 0 : Gui::calls()[0].text.size());
}
BENCHMARK(BM_ProfiledFrame100Sections);

}  // namespace
