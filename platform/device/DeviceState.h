#pragma once
// DeviceState: what the headless device keeps for one run (the opened addresses, the
// operating-system description and the other system facts, the vibrations, the native bridge,
// the quality level, the target frame rate). The engine owns one and
// installs it; without an engine a process-wide default serves.

#include <string>
#include <vector>

#include "platform/device/Application.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/NativeBridge.h"
#include "platform/device/QualitySettings.h"
#include "platform/device/SystemInfo.h"

namespace platform {

struct DeviceState {
    std::vector<std::string> openedUrls;
    std::string operatingSystem{DeviceInfo::kDefaultOperatingSystem};
    std::string networkAddressFile{DeviceInfo::kDefaultNetworkAddressFile};
    int vibrations = 0;
    int analyticsStarts = 0;
    NativeBridge bridge;
    SystemFacts system;
    struct Quality {
        std::vector<std::string> names;
        int level = -1;
        std::vector<QualityChange> changes;
    } quality;
    int targetFrameRate = Application::kPlatformDefaultFrameRate;

    static DeviceState& Current();
    /// The engine installs its state (null: back to the default).
    static void Install(DeviceState* state);
};

}  // namespace platform
