// Cost of content: loading a scene of 1,000 objects, and instantiating a 20-object template
// 1,000 times.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/content/Instantiate.h"
#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"

namespace {

// The scene and template JSON refer to this component by the string "Bench.Floater", and to its
// fields by the names given in Reflect, so a rename has to be made in ObjectJson too.
class Floater : public platform::Component {
    KELMO_OBJECT(Floater, platform::Component, "Bench.Floater")
public:
    float _speed = 1.0f;
    platform::Ref<platform::Transform> _anchor;
    static void Reflect(platform::TypeBuilder<Floater>& t) {
        t.Field("_speed", &Floater::_speed, platform::kSerialized);
        t.Field("_anchor", &Floater::_anchor, platform::kSerialized);
    }
};

// Builds one object with its children, recursing a single level because children are asked for
// with none of their own. A child's id is id * 100 + i + 1: root 1 gets 101 to 109 and root 100
// gets 10001 to 10009, clear of the root ids 1 to 100. More than 100 children per root would run
// into the next root's range. The _anchor reference holds the object's own id.
std::string ObjectJson(int id, int children) {
    std::string s = "{\"id\":" + std::to_string(id) + ",\"name\":\"O" + std::to_string(id) +
                    "\",\"transform\":{\"position\":{\"x\":" + std::to_string(id % 17) +
                    ",\"y\":0,\"z\":1}},\"components\":[{\"type\":\"Bench.Floater\",\"fields\":{\"_speed\":2.5,"
                    "\"_anchor\":{\"ref\":" + std::to_string(id) + "}}}]";
    if (children > 0) {
        s += ",\"children\":[";
        for (int i = 0; i < children; ++i) {
            if (i) s += ",";
            s += ObjectJson(id * 100 + i + 1, 0);
        }
        s += "]";
    }
    return s + "}";
}

// A package folder with a 1,000-object scene and a 20-object template.
std::string MakePackage() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kelmo-content-bench-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the string's writable buffer rather
    // than c_str().
    const std::filesystem::path root = mkdtemp(pattern.data());
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "resources");
    std::ofstream(root / "scenes" / "index.json") << R"({"scenes":["Big"]})";
    std::string scene = "{\"objects\":[";
    for (int i = 0; i < 100; ++i) {
        if (i) scene += ",";
        scene += ObjectJson(i + 1, 9);  // 100 roots with 9 children each: 1,000 objects
    }
    // The temporary stream closes at the end of the statement, so the file is complete before an
    // engine reads it.
    std::ofstream(root / "scenes" / "Big.json") << scene << "]}";
    std::ofstream(root / "resources" / "Raft.json") << "{\"root\":" << ObjectJson(1, 19) << "}";
    return root.string();
}

platform::EngineConfig Config(const std::string& package) {
    platform::EngineConfig config;
    config.appPackageDir = package;
    config.logToStderr = true;
    return config;
}

void BM_LoadSceneOfThousandObjects(benchmark::State& state) {
    const std::string package = MakePackage();
    platform::Engine engine(Config(package));
    // A first frame before the loop keeps its cost out of the timing.
    engine.RunFrame();
    for (auto _ : state) {
        platform::Scenes::LoadScene("Big");
        // Timed together with the load, so work that the load leaves for the frame is counted as
        // well.
        engine.RunFrame();
    }
    state.counters["objects"] = static_cast<double>(engine.liveObjectCount());
    std::filesystem::remove_all(package);
}
BENCHMARK(BM_LoadSceneOfThousandObjects)->Unit(benchmark::kMillisecond);

void BM_InstantiateTwentyObjectTemplateThousandTimes(benchmark::State& state) {
    const std::string package = MakePackage();
    platform::Engine engine(Config(package));
    engine.RunFrame();
    // Loaded once ahead of the loop, so the timing covers instantiation and not reading the
    // template.
    platform::Ref<platform::SceneObject> raft = platform::Resources::Load<platform::SceneObject>("Raft");
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) platform::Instantiate(raft);
        // Clearing up, including the frame run after the Destroy calls, is kept off the clock.
        // Without it each iteration would leave another 1,000 * 20 = 20,000 objects behind and
        // later ones would run in an ever fuller scene.
        state.PauseTiming();
        for (auto& r : platform::Scenes::activeScene().GetRootObjects()) platform::Destroy(r);
        engine.RunFrame();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(package);
}
BENCHMARK(BM_InstantiateTwentyObjectTemplateThousandTimes)->Unit(benchmark::kMillisecond);

}  // namespace

KELMO_REGISTER_TYPE(Floater)
