/*
 * Names the device enums and passes device facts to and from the current DeviceState. The facts
 * live there, so they go with the engine's state, while the operating system text comes from
 * DeviceInfo.
 */
#include "platform/device/SystemInfo.h"

#include <utility>

#include "platform/device/DeviceInfo.h"
#include "platform/device/DeviceState.h"

namespace platform {

std::string_view NameOf(DeviceKind kind) {
    switch (kind) {
        case DeviceKind::Handheld:
            return "Handheld";
        case DeviceKind::Console:
            return "Console";
        case DeviceKind::Desktop:
            return "Desktop";
        case DeviceKind::Unknown:
            break;
    }
    // Reached by Unknown and by a value outside the enumerators, so every input gets a name.
    return "Unknown";
}

std::string_view NameOf(GraphicsInterface graphicsInterface) {
    switch (graphicsInterface) {
        case GraphicsInterface::Headless:
            return "Headless";
        case GraphicsInterface::OpenGLES:
            return "OpenGLES";
        case GraphicsInterface::Vulkan:
            return "Vulkan";
        case GraphicsInterface::None:
            break;
    }
    return "None";
}

std::string_view NameOf(TextureSupport support) {
    switch (support) {
        case TextureSupport::Restricted:
            return "Restricted";
        case TextureSupport::Full:
            return "Full";
        case TextureSupport::None:
            break;
    }
    return "None";
}

// The reference points into the current DeviceState: SetFacts changes what it shows, and it must
// not be kept past the engine.
const SystemFacts& SystemInfo::facts() {
    return DeviceState::Current().system;
}

// To change one fact, copy facts(), edit the copy and pass it back; a fresh SystemFacts would
// reset the others to their defaults.
void SystemInfo::SetFacts(SystemFacts facts) {
    DeviceState::Current().system = std::move(facts);
}

const std::string& SystemInfo::operatingSystem() {
    return DeviceInfo::operatingSystem();
}

}  // namespace platform
