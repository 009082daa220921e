// The engine host: boots the engine, runs a bounded headless session with the fixed-step
// clock and prints what ran.
//
// Exit codes: 0 when the session ran (also when a signal ended it, through the close path, or
// stopped it before start-up), 1 when it cannot start (the data folder or its store cannot be
// used, no content, a boot scene that does not load), 2 for a malformed command line (an input
// script that cannot be read or has a malformed line included).

#include <signal.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "app/BotHands.h"
#include "app/BotSteps.h"
#include "app/GameReport.h"
#include "app/HostOptions.h"
#include "app/Narration.h"
#include "app/ScreenReport.h"
#include "app/SessionScript.h"
#include "app/StartUpReport.h"
#include "platform/content/AssetDatabase.h"
#include "platform/content/SceneLoadQueue.h"
#include "platform/core/Time.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputDriver.h"
#include "platform/input/InputScript.h"
#include "platform/io/Paths.h"
#include "platform/scene/Scene.h"
#include "runtime/lifecycle/LoadHooks.h"

namespace {
volatile std::sig_atomic_t g_stopRequested = 0;

void RequestStop(int) {
    g_stopRequested = 1;
}

// SIGINT and SIGTERM only set a flag: the host checks it between the steps of start-up and
// between frames, so a session that has booted ends through the normal quit path (what the
// application saves on quitting reaches the store) and one that has not simply ends.
void InstallStopHandlers() {
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int StoppedBeforeStartUp() {
    std::fprintf(stderr, "kelmo: stopped by a signal before start-up\n");
    return 0;
}

bool g_bootSceneLoaded = false;

void SceneLoaded(platform::Scene& scene, platform::SceneLoadMode) {
    if (scene.buildIndex() == 0)
        g_bootSceneLoaded = true;
}

// A data folder of an autoplay session's own, so that it never touches a player's saved game and
// plays the same every time; kept after the run for a look at what it stored.
std::optional<std::string> MakeFreshDataFolder(std::string& error) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    std::string pattern = (base / "kelmo-autoplay-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    return pattern;
}

std::string ExecutablePath() {
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.string();
}
}  // namespace

int main(int argc, char** argv) {
    InstallStopHandlers();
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
    std::optional<platform::InputScript> inputScript;
    if (options->inputScript) {
        inputScript = platform::InputScript::Load(*options->inputScript, error);
        if (!inputScript) {
            std::fprintf(stderr, "kelmo: --input: %s\n", error.c_str());
            return 2;
        }
    }
    auto content = kelmo::app::ResolveContentFolder(
        *options, kelmo::app::ContentFolderCandidates(ExecutablePath(), KELMO_ASSETS_DIR), error);
    if (!content) {
        std::fprintf(stderr, "kelmo: %s\n", error.c_str());
        return options->assetsDir ? 2 : 1;
    }

    if (options->autoplay && !options->dataDir) {
        auto fresh = MakeFreshDataFolder(error);
        if (!fresh) {
            std::fprintf(stderr, "kelmo: cannot make a data folder for the autoplay session: %s\n",
                         error.c_str());
            return 1;
        }
        std::printf("kelmo: autoplay over a fresh data folder: %s\n", fresh->c_str());
        std::fflush(stdout);
        options->dataDir = *fresh;
    }

    platform::EngineConfig config;
    try {
        config.dataDir = platform::Paths::ResolveDataDir(options->dataDir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kelmo: cannot use the data folder: %s\n", e.what());
        return 1;
    }
    config.appPackageDir = *content;
    config.randomSeed = options->seed ? *options->seed : std::random_device{}();
    config.clockStartsAtWallTime = !options->seed;
    if (g_stopRequested)
        return StoppedBeforeStartUp();

    // The engine claims the data folder and opens its store: either may refuse, before any frame.
    std::unique_ptr<platform::Engine> engine;
    try {
        engine = std::make_unique<platform::Engine>(config);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kelmo: cannot start: %s\n", e.what());
        return 1;
    }
    if (g_stopRequested)
        return StoppedBeforeStartUp();
    if (engine->assets().settingsRefused()) {
        std::fprintf(
            stderr,
            "kelmo: the content's project settings (project.json) were refused; see the error above\n");
        return 1;
    }
    const auto& bootScenes = engine->assets().buildScenes();
    if (bootScenes.empty()) {
        std::fprintf(stderr, "kelmo: the build's scene list (assets/scenes/index.json) is empty\n");
        return 1;
    }
    const std::string bootScene = bootScenes.front();

    if (inputScript)
        engine->inputDriver().Play(std::move(*inputScript));
    VeskaEngine::RegisterLoadHooks(*engine);
    engine->Boot();
    kelmo::app::ReportStartUpJobs();
    kelmo::app::ReportScreens();
    kelmo::app::SessionNarrator narrator;
    narrator.Attach();
    kelmo::app::BotHands hands(engine->inputDriver());
    kelmo::app::BotSteps script;
    kelmo::app::SessionScript session(hands);
    if (options->autoplay)
        session.AddSteps(script);
    platform::Scenes::sceneLoaded().Subscribe(&SceneLoaded);
    platform::Scenes::LoadScene(0);
    for (int frame = 0; frame < options->frames && !g_stopRequested; ++frame) {
        if (options->autoplay) {
            script.Tick();
            if (!script.running())
                break;
        }
        engine->RunFrame();
        narrator.Poll();
        // The boot scene loads at the end of the first frame; its loader has logged why it did not.
        if (frame == 0 && !g_bootSceneLoaded) {
            engine->Quit();
            std::fprintf(stderr, "kelmo: stopping: the boot scene '%s' did not load\n", bootScene.c_str());
            return 1;
        }
    }
    const std::string sceneName = platform::Scenes::activeScene().name();
    if (g_stopRequested)
        std::printf("kelmo: stopped by a signal, quitting\n");
    const std::size_t objectsAtEnd = engine->liveObjectCount();
    const std::size_t componentsAtEnd = engine->wokenComponentCount();
    const std::string fidelity = kelmo::app::FidelitySummary();
    const std::optional<std::string> game = kelmo::app::GameSummary();
    engine->Quit();
    const std::string stored = narrator.StoredSummary(engine->prefs());

    auto& log = engine->log();
    std::printf(
        "kelmo: ran %lld frames (%.2f s of game time), %zu objects with %zu woken components at the end\n",
        static_cast<long long>(platform::Time::frameCount()), platform::Time::timeAsDouble(), objectsAtEnd,
        componentsAtEnd);
    std::printf("scene: %s\n", sceneName.c_str());
    std::printf("content: %s\n", config.appPackageDir.c_str());
    std::printf("data folder: %s\n", config.dataDir.c_str());
    std::printf("%s\n", fidelity.c_str());
    if (game)
        std::printf("%s\n", game->c_str());
    if (options->autoplay)
        std::printf("autoplay: %s\n", script.Summary().c_str());
    std::printf("%s", stored.c_str());
    std::printf("log: %llu messages, %llu warnings, %llu errors, %llu exceptions\n",
                static_cast<unsigned long long>(log.CountOf(platform::LogType::Log)),
                static_cast<unsigned long long>(log.CountOf(platform::LogType::Warning)),
                static_cast<unsigned long long>(log.CountOf(platform::LogType::Error)),
                static_cast<unsigned long long>(log.CountOf(platform::LogType::Exception)));
    return 0;
}
