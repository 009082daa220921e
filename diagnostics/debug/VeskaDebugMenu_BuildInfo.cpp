/*
 * Fills a debug page with labelled build facts: the constructor registers `GetDebugText` with the
 * base page, and that function puts the text together from the static `TolvakBuildInfo` getters
 * each time it is called.
 */
#include "diagnostics/debug/VeskaDebugMenu_BuildInfo.h"

#include <utility>

#include "diagnostics/device/TolvakBuildInfo.h"
#include "platform/text/NumberText.h"

VeskaDebugMenu_BuildInfo::VeskaDebugMenu_BuildInfo(std::string menuName)
    : VeskaDebugMenu(std::move(menuName), false) {
    // The function itself is passed, not its result. It is static and so needs no pointer back to
    // this page.
    AddInfoTextFunction(&GetDebugText, false);
}

std::string VeskaDebugMenu_BuildInfo::GetDebugText() {
    std::string text;
    // The label becomes a `std::string` first because a string view cannot be joined to a string
    // with `+`.
    const auto line = [&text](std::string_view label, const std::string& value) {
        text += std::string(label) + value + NEW_LINE;
    };
    line("AppName: ", TolvakBuildInfo::_pAppName());
    line("BambooVersion: ", TolvakBuildInfo::_pBambooVersion());
    line("BuildDate: ", TolvakBuildInfo::_pBuildDate());
    line("BuildId: ", TolvakBuildInfo::_pBuildId());
    line("BundleId: ", TolvakBuildInfo::_pBundleId());
    line("BundleVersion: ", TolvakBuildInfo::_pBundleVersion());
    line("Certificate: ", TolvakBuildInfo::_pCertificate());
    line("Defines: ", TolvakBuildInfo::_pDefines());
    line("DeviceCapabilities: ", TolvakBuildInfo::_pDeviceCapabilities());
    line("OsVersion: ", TolvakBuildInfo::_pOsVersion());
    line("Platform: ", TolvakBuildInfo::_pPlatform());
    line("ProjectCode: ", TolvakBuildInfo::_pProjectCode());
    // This value is not text like the others, so it goes through `ToText`.
    line("SplitApk: ", platform::ToText(TolvakBuildInfo::_pSplitApk()));
    line("Title: ", TolvakBuildInfo::_pTitle());
    line("Version: ", TolvakBuildInfo::_pVersion());
    return text;
}
