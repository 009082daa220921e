/*
 * Counts starts in the current DeviceState and logs only when the count was zero before the
 * increment.
 */
#include "platform/device/Analytics.h"

#include "platform/core/Log.h"
#include "platform/device/DeviceState.h"

namespace platform {

void Analytics::Start() {
    DeviceState& state = DeviceState::Current();
    if (state.analyticsStarts++ == 0)
        Log::Info("Analytics started (stand-in: nothing is sent)");
}

int Analytics::startCount() {
    return DeviceState::Current().analyticsStarts;
}

}  // namespace platform
