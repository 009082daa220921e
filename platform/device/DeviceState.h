#pragma once
// DeviceState: what the headless device keeps for one run (the opened addresses, the
// operating-system description, the vibrations, the native bridge). The engine owns one and
// installs it; without an engine a process-wide default serves.

#include <string>
#include <vector>

#include "platform/device/DeviceInfo.h"
#include "platform/device/NativeBridge.h"

namespace platform {

struct DeviceState {
    std::vector<std::string> openedUrls;
    std::string operatingSystem{DeviceInfo::kDefaultOperatingSystem};
    int vibrations = 0;
    int analyticsStarts = 0;
    NativeBridge bridge;

    static DeviceState& Current();
    /// The engine installs its state (null: back to the default).
    static void Install(DeviceState* state);
};

}  // namespace platform
