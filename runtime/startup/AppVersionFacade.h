#pragma once
// AppVersionFacade: the application's version from the build information.

#include <optional>
#include <string>

#include "runtime/startup/AppVersion.h"

class AppVersionFacade {
public:
    static constexpr const char* LOG_TAG = "[AppVersionFacade] ";

    /// The build information's bundle version ("0" when it has none).
    static std::string _pAppVersionString();
    /// The bundle version parsed as a version; empty when it is not one (such as "0").
    static std::optional<AppVersion> _pAppVersion();
};
