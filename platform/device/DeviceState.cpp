/*
 * Chooses the state in use: the installed one, which must outlive its installation, or a lazily
 * built static.
 */
#include "platform/device/DeviceState.h"

namespace platform {

namespace {
DeviceState* g_installed = nullptr;
}  // namespace

DeviceState& DeviceState::Current() {
    if (g_installed)
        return *g_installed;
    static DeviceState fallback;
    return fallback;
}

void DeviceState::Install(DeviceState* state) {
    g_installed = state;
}

}  // namespace platform
