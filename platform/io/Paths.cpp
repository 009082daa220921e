/*
 * Holds two process-wide folder paths as plain strings and works out a data folder from the
 * command line or the environment. Resolving creates the folder and returns its path but stores
 * nothing, so the persistent path stays as it was until its setter is called. The getters hand out
 * references to the stored strings, so a later set shows through them.
 */
#include "platform/io/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/Errors.h"

namespace platform {

namespace {

std::string& PersistentData() {
    static std::string path;
    return path;
}

std::string& AppPackage() {
    static std::string path;
    return path;
}

// A variable set to the empty text counts as unset, so the choice moves on to the next source.
std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) {
        return std::nullopt;
    }
    return std::string(value);
}

std::filesystem::path ChooseDataDir(const std::optional<std::string>& cliArg) {
    if (cliArg) {
        // An empty argument is refused here; it does not fall back to the environment.
        if (cliArg->empty()) {
            throw ArgumentError("The data folder given on the command line is empty.");
        }
        return *cliArg;
    }
    if (auto dir = Environment("KELMO_DATA_DIR")) {
        return *dir;
    }
    // The base-directory rules ignore a relative XDG_DATA_HOME.
    if (auto xdg = Environment("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
        return std::filesystem::path(*xdg) / "kelmo";
    }
    if (auto home = Environment("HOME")) {
        return std::filesystem::path(*home) / ".local" / "share" / "kelmo";
    }
    throw IOError("No data folder: neither KELMO_DATA_DIR, XDG_DATA_HOME nor HOME is set.");
}

}  // namespace

const std::string& Paths::persistentDataPath() {
    return PersistentData();
}
void Paths::SetPersistentDataPath(std::string path) {
    PersistentData() = std::move(path);
}
const std::string& Paths::appPackagePath() {
    return AppPackage();
}
void Paths::SetAppPackagePath(std::string path) {
    AppPackage() = std::move(path);
}

std::string Paths::ResolveDataDir(std::optional<std::string> cliArg) {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::absolute(ChooseDataDir(cliArg), ec);
    if (ec) {
        throw IOError("The data folder cannot be made absolute: " + ec.message());
    }
    // Works on the text alone: "/a/b/../c/" becomes "/a/c/", still with its final slash.
    dir = dir.lexically_normal();
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        throw IOError("The data folder \"" + dir.string() + "\" cannot be created" +
                      (ec ? ": " + ec.message() : std::string(": it is not a folder")));
    }
    std::string text = dir.string();
    // The length test keeps the root folder "/" whole.
    if (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    return text;
}

}  // namespace platform
