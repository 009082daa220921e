#pragma once
// VeskaDebugMenu_BuildInfo: the "BUILD INFO" debug page: fifteen lines of the build-information
// record (TolvakBuildInfo), each a label, the value and `NEW_LINE`; defaults where the record
// has no value.

#include <string>

#include "diagnostics/debug/VeskaDebugMenu.h"

class VeskaDebugMenu_BuildInfo : public VeskaDebugMenu {
public:
    explicit VeskaDebugMenu_BuildInfo(std::string menuName);

    static std::string GetDebugText();
};
