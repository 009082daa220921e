#pragma once
// Command-line options of the engine host. The system itself reads no command line: these
// only choose how the host runs it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelmo::app {

struct HostOptions {
    /// Frames an autoplay session runs at most unless --frames says otherwise (200 s of game time).
    static constexpr int kAutoplayFrameCap = 12000;

    /// Frames to run headless before quitting; for an autoplay session the frame cap (the session
    /// ends earlier when its script is done), kAutoplayFrameCap unless --frames is given.
    int frames = 600;
    /// --autoplay: the bot plays the game's session through the input driver and narrates it;
    /// without --data-dir it plays over a fresh data folder made for the run.
    bool autoplay = false;
    /// The persistent data folder, when given with --data-dir.
    std::optional<std::string> dataDir;
    /// The content folder, when given with --assets.
    std::optional<std::string> assetsDir;
    /// A replay: the random generator seeded with this and the device clock from the fixed
    /// start 2026-01-01 00:00:00 UTC (offset zero). Without it the generator is seeded at random
    /// and the device clock starts at the system's wall time.
    std::optional<std::uint32_t> seed;
    /// An input script (--input FILE) that the input driver plays; its format is described in
    /// platform/input/InputScript.h and assets/input/README.md.
    std::optional<std::string> inputScript;
    bool showHelp = false;
};

/// The content folders tried, in order, when --assets is not given: the installed layout
/// beside the executable (`<bin>/../share/kelmo/assets`), then `developmentDir` (the source
/// tree's assets folder, compiled into development builds) when not empty.
std::vector<std::string> ContentFolderCandidates(const std::string& executablePath,
                                                 const std::string& developmentDir);

/// The content folder to run: `options.assetsDir` when given, else the first candidate that
/// holds content (a "scenes/index.json" file). Nothing, with `error` set, when the given folder
/// holds no content or no candidate does.
std::optional<std::string> ResolveContentFolder(const HostOptions& options,
                                                const std::vector<std::string>& candidates,
                                                std::string& error);

/// Parses the arguments after the program name; on a malformed argument returns nothing and
/// sets `error`.
std::optional<HostOptions> ParseHostOptions(const std::vector<std::string>& args, std::string& error);

std::string HostUsage();

}  // namespace kelmo::app
