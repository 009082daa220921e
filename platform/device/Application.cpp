/*
 * Reads and writes the target frame rate in the current DeviceState, storing the number as given.
 */
#include "platform/device/Application.h"

#include "platform/device/DeviceState.h"

namespace platform {

int Application::targetFrameRate() {
    return DeviceState::Current().targetFrameRate;
}

void Application::SetTargetFrameRate(int framesPerSecond) {
    DeviceState::Current().targetFrameRate = framesPerSecond;
}

}  // namespace platform
