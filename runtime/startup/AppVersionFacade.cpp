/*
 * Asks the build information and parses its answer on every call; nothing is cached here.
 */
#include "runtime/startup/AppVersionFacade.h"

#include "diagnostics/device/TolvakBuildInfo.h"

std::string AppVersionFacade::_pAppVersionString() { return TolvakBuildInfo::_pBundleVersion(); }

std::optional<AppVersion> AppVersionFacade::_pAppVersion() { return AppVersion::Parse(_pAppVersionString()); }
