#pragma once
// The program's data folders: the persistent data folder (writable, kept between runs) and the
// app package (the read-only `assets/` folder). The host sets both before the engine starts;
// until then they are empty.

#include <optional>
#include <string>

namespace platform {

class Paths {
public:
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path);
    static const std::string& appPackagePath();
    static void SetAppPackagePath(std::string path);
    /// The folder of files shipped with the app that are read as plain files (bundles under
    /// "Android/"): the app package folder.
    static const std::string& streamingAssetsPath() { return appPackagePath(); }

    /// The host's choice of data folder, made absolute and created when missing: `cliArg` (the
    /// value of --data-dir) when given, else $KELMO_DATA_DIR when set and not empty, else
    /// $XDG_DATA_HOME/kelmo when that is an absolute path, else $HOME/.local/share/kelmo.
    /// Throws ArgumentError for an empty `cliArg`, IOError when no folder can be determined or
    /// created (or the path names something that is not a folder).
    static std::string ResolveDataDir(std::optional<std::string> cliArg);
};

}  // namespace platform
