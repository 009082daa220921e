#pragma once
// Command-line options of the engine host. The system itself reads no command line: these
// only choose how the host runs it.

#include <optional>
#include <string>
#include <vector>

namespace kelmo::app {

struct HostOptions {
    /// Frames to run headless before quitting.
    int frames = 600;
    /// The persistent data folder, when given with --data-dir.
    std::optional<std::string> dataDir;
    bool showHelp = false;
};

/// Parses the arguments after the program name; on a malformed argument returns nothing and
/// sets `error`.
std::optional<HostOptions> ParseHostOptions(const std::vector<std::string>& args, std::string& error);

std::string HostUsage();

}  // namespace kelmo::app
