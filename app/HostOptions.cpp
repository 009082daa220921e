#include "app/HostOptions.h"

#include <charconv>

namespace kelmo::app {

namespace {
bool ParsePositiveInt(const std::string& text, int& out) {
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || value <= 0) return false;
    out = value;
    return true;
}
}  // namespace

std::optional<HostOptions> ParseHostOptions(const std::vector<std::string>& args, std::string& error) {
    HostOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](const char* name) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            options.showHelp = true;
        } else if (arg == "--frames") {
            const std::string* v = value("--frames");
            if (!v) return std::nullopt;
            if (!ParsePositiveInt(*v, options.frames)) {
                error = "--frames takes a positive whole number, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (arg == "--data-dir") {
            const std::string* v = value("--data-dir");
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "--data-dir takes a folder";
                return std::nullopt;
            }
            options.dataDir = *v;
        } else {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    return options;
}

std::string HostUsage() {
    return "usage: kelmo [--frames N] [--data-dir DIR]\n"
           "  --frames N      run N frames headless at 60 frames per second, then quit (default 600)\n"
           "  --data-dir DIR  the persistent data folder (default: $KELMO_DATA_DIR, else the user's data "
           "folder)\n";
}

}  // namespace kelmo::app
