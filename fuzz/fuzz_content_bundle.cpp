// Content files: arbitrary bytes are opened as a scene bundle in a fresh headless engine, each
// of its scenes (a few at most) is loaded additively, the engine runs a few frames and quits.
// Whatever the content names (any registered type, field or reference), it must be refused
// with an error or run; nothing may crash, hang or touch freed memory.
//
// The engine's HTTP client would send what content asks for, so every request goes to a
// proxy address where nothing listens: no fuzz input reaches the network.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/Resources.h"
#include "platform/content/SceneLoadQueue.h"
#include "platform/engine/Engine.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kelmo::fuzz::QuietLog();
    for (const char* variable :
         {"ALL_PROXY", "all_proxy", "HTTP_PROXY", "http_proxy", "HTTPS_PROXY", "https_proxy"}) {
        setenv(variable, "http://127.0.0.1:9", 1);
    }
    unsetenv("NO_PROXY");
    unsetenv("no_proxy");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    platform::EngineConfig config;
    config.settableClock = true;
    config.logToStderr = false;
    config.appPackageDir = KELMO_SOURCE_DIR "/assets";
    {
        platform::Engine engine(config);
        platform::Ref<platform::AssetBundle> bundle = platform::AssetBundle::FromBytes(bytes);
        if (bundle) {
            const std::vector<std::string> scenes = bundle->ScenePaths();
            for (std::size_t i = 0; i < scenes.size() && i < 4; ++i) {
                platform::Scenes::LoadScene(scenes[i], platform::SceneLoadMode::Additive);
            }
            engine.RunFrames(4);
            if (bundle)
                bundle->Unload(false);
            engine.RunFrames(1);
        }
        engine.Quit();
    }
    return 0;
}
