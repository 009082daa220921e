/*
 * Turns the command line into HostOptions and picks the content folder to run. The host parses
 * first, builds the list of candidate folders, then resolves one of them against the options.
 * Failures come back as an empty optional with the reason in `error`; nothing is printed here, so
 * the caller chooses the stream and the exit code.
 */
#include "app/HostOptions.h"

#include <charconv>
#include <filesystem>
#include <system_error>

namespace kelmo::app {

namespace {
// The whole text must be the number: from_chars stops at the first character it cannot use, so
// "60x" leaves ptr short of the end and fails. "-5" parses but fails the range test, and a number
// too large for int sets ec. `out` changes only on success.
bool ParsePositiveInt(const std::string& text, int& out) {
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || value <= 0)
        return false;
    out = value;
    return true;
}
// Unlike a frame count, a seed may be 0. from_chars takes no minus sign for an unsigned type, so
// "-1" is refused instead of wrapping round to 4294967295.
bool ParseSeed(const std::string& text, std::uint32_t& out) {
    std::uint32_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size())
        return false;
    out = value;
    return true;
}

// The error_code overload makes a folder that cannot be examined count as one without content,
// where the other overload would throw.
bool HoldsContent(const std::filesystem::path& folder) {
    std::error_code ec;
    return std::filesystem::is_regular_file(folder / "scenes" / "index.json", ec);
}
}  // namespace

std::optional<HostOptions> ParseHostOptions(const std::vector<std::string>& args, std::string& error) {
    HostOptions options;
    // Needed because --frames 600 leaves the same number in options.frames as no --frames at all.
    bool framesGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves the loop's own `i` on to the value, so the next round starts after it. The
        // following argument is taken as it stands, even when it begins with dashes.
        auto value = [&](const char* name) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a malformed argument later in the line still ends in
            // an error and not in the help text.
            options.showHelp = true;
        } else if (arg == "--frames") {
            const std::string* v = value("--frames");
            if (!v)
                return std::nullopt;
            if (!ParsePositiveInt(*v, options.frames)) {
                error = "--frames takes a positive whole number, not '" + *v + "'";
                return std::nullopt;
            }
            framesGiven = true;
        } else if (arg == "--autoplay") {
            options.autoplay = true;
        } else if (arg == "--data-dir") {
            const std::string* v = value("--data-dir");
            if (!v)
                return std::nullopt;
            if (v->empty()) {
                error = "--data-dir takes a folder";
                return std::nullopt;
            }
            options.dataDir = *v;
        } else if (arg == "--assets") {
            const std::string* v = value("--assets");
            if (!v)
                return std::nullopt;
            if (v->empty()) {
                error = "--assets takes a folder";
                return std::nullopt;
            }
            options.assetsDir = *v;
        } else if (arg == "--input") {
            const std::string* v = value("--input");
            if (!v)
                return std::nullopt;
            if (v->empty()) {
                error = "--input takes a script file";
                return std::nullopt;
            }
            options.inputScript = *v;
        } else if (arg == "--seed") {
            const std::string* v = value("--seed");
            if (!v)
                return std::nullopt;
            std::uint32_t seed = 0;
            if (!ParseSeed(*v, seed)) {
                error = "--seed takes a whole number from 0 to 4294967295, not '" + *v + "'";
                return std::nullopt;
            }
            options.seed = seed;
        } else {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    // Decided after the loop so that the order of the options does not matter: "--autoplay
    // --frames 900" and "--frames 900 --autoplay" both give 900, and --autoplay alone gives 12000.
    if (options.autoplay && !framesGiven)
        options.frames = HostOptions::kAutoplayFrameCap;
    return options;
}

std::vector<std::string> ContentFolderCandidates(const std::string& executablePath,
                                                 const std::string& developmentDir) {
    std::vector<std::string> candidates;
    if (!executablePath.empty()) {
        const std::filesystem::path bin = std::filesystem::path(executablePath).parent_path();
        // For /usr/bin/kelmo this gives /usr/share/kelmo/assets. The ".." is removed from the text
        // alone, without following links on disk.
        candidates.push_back((bin / ".." / "share" / "kelmo" / "assets").lexically_normal().string());
    }
    if (!developmentDir.empty())
        candidates.push_back(developmentDir);
    return candidates;
}

std::optional<std::string> ResolveContentFolder(const HostOptions& options,
                                                const std::vector<std::string>& candidates,
                                                std::string& error) {
    // A folder named by the user is used or refused; it does not fall back to the candidates,
    // which would run other content than was asked for.
    if (options.assetsDir) {
        if (!HoldsContent(*options.assetsDir)) {
            error =
                "--assets: the folder \"" + *options.assetsDir + "\" holds no content (no scenes/index.json)";
            return std::nullopt;
        }
        return options.assetsDir;
    }
    for (const std::string& candidate : candidates) {
        if (HoldsContent(candidate))
            return candidate;
    }
    error = "no content found (a folder with scenes/index.json); looked in:";
    for (const std::string& candidate : candidates)
        error += " \"" + candidate + "\"";
    error += "; name one with --assets DIR";
    return std::nullopt;
}

// The defaults quoted here are plain text: a change to HostOptions::frames or kAutoplayFrameCap
// has to be repeated in it. The text ends with a newline, which the host relies on when it prints
// it.
std::string HostUsage() {
    return "usage: kelmo [--frames N] [--data-dir DIR] [--assets DIR] [--seed N] [--input FILE] "
           "[--autoplay]\n"
           "  --frames N      run N frames headless at 60 frames per second, then quit (default 600; with\n"
           "                  --autoplay the most the session may take, default 12000)\n"
           "  --data-dir DIR  the persistent data folder (default: $KELMO_DATA_DIR, else the user's data "
           "folder)\n"
           "  --assets DIR    the content folder (default: share/kelmo/assets beside the installed program,\n"
           "                  else the source tree's assets folder)\n"
           "  --seed N        replay: seed the random generator with N and start the device clock at\n"
           "                  2026-01-01 00:00:00 UTC, so two runs with one seed repeat exactly\n"
           "  --input FILE    play the input script FILE (timed touches, keys, text, axes; see\n"
           "                  assets/input/README.md), logging each action as it is applied\n"
           "  --autoplay      a bot plays the game's session on screen (stick and buttons) and narrates\n"
           "                  it; it quits when its script is done, over a fresh data folder of its own\n"
           "                  (its path printed) unless --data-dir is given\n";
}

}  // namespace kelmo::app
