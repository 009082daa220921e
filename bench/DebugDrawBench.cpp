// A frame of diagnostic shapes: 100 boxes, 100 circles and 100 filled ring sectors drawn each
// frame through the debug lines and immediate drawing. The "allocs" counter gives the heap
// allocations per frame once warm; it should be 0.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/AllocationCounter.h"
#include "diagnostics/debug/DebugDraw.h"
#include "platform/engine/Engine.h"
#include "platform/render/DebugLines.h"
#include "platform/render/ImmediateDraw.h"

namespace {

using namespace platform;
using kelmo::bench::AllocationCounter;

/// A package holding only the debug-drawing shader.
std::string MakePackage() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelmo-debugdraw-bench-XXXXXX").string();
    // mkdtemp fills in the X characters of the pattern itself, which is why the string is not
    // const.
    const std::filesystem::path root = mkdtemp(pattern.data());
    std::filesystem::create_directories(root / "resources" / "shaders");
    std::ofstream(root / "resources" / "shaders" / "DebugDraw.json")
        << R"({"type": "platform.Shader", "fields": {"name": "DebugDrawShader", "passes": [{"name": "Unlit"}]}})";
    return root.string();
}

// Draws one of each shape at every whole x from 0 to 99, so a call makes 300 shapes. The same set
// is used for warming up and for timing, so the warm-up meets the same demand as the measured
// frames.
void DrawShapes() {
    for (int i = 0; i < 100; ++i) {
        const Vector3 at{static_cast<float>(i), 0.0f, 0.0f};
        DebugDraw::DrawBox(at, Vector3::one(), Color::red());
        DebugDraw::DrawCircle(at, 2.0f, 0.25f, Color::green());
        DebugDraw::DrawCircleSectorImmediate(at, Quaternion::identity(), 1.0f, 3.0f, 0.0f, 3.0f, 0.1f,
                                             Color{0.0f, 0.0f, 1.0f, 0.5f}, Color::white());
    }
}

void BM_DebugDrawFrameOfBoxesCirclesAndSectors(benchmark::State& state) {
    const std::string package = MakePackage();
    EngineConfig config;
    config.appPackageDir = package;
    config.logToStderr = false;
    {
        // The engine lives in its own block so that it is destroyed before the package folder is
        // removed.
        Engine engine(config);
        // A failed check marks the benchmark as skipped and bypasses the loop, but still falls
        // through to the folder's removal.
        if (!DebugDraw::CheckMaterial()) {
            state.SkipWithError("the debug-drawing shader did not load");
        } else {
            // Buffers that grow on first use do so here, before the allocation count starts.
            for (int warm = 0; warm < 3; ++warm) {
                engine.RunFrames(1);
                DrawShapes();
            }
            {
                // Counts from here to the end of its block, so neither the warm-up nor the
                // counters written below are included. The total is divided by the iterations: 50
                // allocations over 50 frames would show as 1.
                AllocationCounter allocations(state);
                for (auto _ : state) {
                    engine.RunFrames(1);
                    DrawShapes();
                }
            }
            // The loop ends with DrawShapes and not with a frame, so these sizes are read straight
            // after a draw; they are taken once, not averaged over the iterations.
            state.counters["lines"] = static_cast<double>(DebugLines::frameLines().size());
            state.counters["primitives"] = static_cast<double>(ImmediateDraw::framePrimitives().size());
        }
    }
    std::filesystem::remove_all(package);
}
BENCHMARK(BM_DebugDrawFrameOfBoxesCirclesAndSectors);

}  // namespace
