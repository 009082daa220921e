// The engine host: boots the engine, runs a bounded headless session with the fixed-step
// clock and prints what ran.

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "app/HostOptions.h"
#include "app/StartUpReport.h"
#include "platform/engine/Engine.h"
#include "platform/core/Time.h"
#include "platform/io/Paths.h"
#include "platform/scene/Scene.h"
#include "runtime/lifecycle/LoadHooks.h"

namespace {
volatile std::sig_atomic_t g_stopRequested = 0;

void RequestStop(int) { g_stopRequested = 1; }
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = kelmo::app::ParseHostOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "kelmo: %s\n%s", error.c_str(), kelmo::app::HostUsage().c_str());
        return 2;
    }
    if (options->showHelp) {
        std::printf("%s", kelmo::app::HostUsage().c_str());
        return 0;
    }

    platform::EngineConfig config;
    try {
        config.dataDir = platform::Paths::ResolveDataDir(options->dataDir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kelmo: cannot use the data folder: %s\n", e.what());
        return 1;
    }
    config.appPackageDir = KELMO_ASSETS_DIR;
    platform::Engine engine(config);
    VeskaEngine::RegisterLoadHooks(engine);
    engine.Boot();
    if (platform::Scenes::sceneCountInBuildSettings() == 0) {
        std::fprintf(stderr, "kelmo: the build's scene list (assets/scenes/index.json) is empty\n");
        return 1;
    }
    kelmo::app::ReportStartUpJobs();
    platform::Scenes::LoadScene(0);
    // SIGINT and SIGTERM end the session between frames through the normal quit path, so what
    // the application saves on quitting reaches the store.
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    for (int frame = 0; frame < options->frames && !g_stopRequested; ++frame) engine.RunFrame();
    const std::string sceneName = platform::Scenes::activeScene().name();
    if (g_stopRequested) std::printf("kelmo: stopped by a signal, quitting\n");
    const std::size_t objectsAtEnd = engine.liveObjectCount();
    const std::size_t componentsAtEnd = engine.wokenComponentCount();
    engine.Quit();

    auto& log = engine.log();
    std::printf("kelmo: ran %lld frames (%.2f s of game time), %zu objects with %zu woken components at the end\n",
                static_cast<long long>(platform::Time::frameCount()), platform::Time::timeAsDouble(), objectsAtEnd,
                componentsAtEnd);
    std::printf("scene: %s\n", sceneName.c_str());
    std::printf("data folder: %s\n", config.dataDir.c_str());
    std::printf("log: %llu messages, %llu warnings, %llu errors, %llu exceptions\n",
                static_cast<unsigned long long>(log.CountOf(platform::LogType::Log)),
                static_cast<unsigned long long>(log.CountOf(platform::LogType::Warning)),
                static_cast<unsigned long long>(log.CountOf(platform::LogType::Error)),
                static_cast<unsigned long long>(log.CountOf(platform::LogType::Exception)));
    return 0;
}
