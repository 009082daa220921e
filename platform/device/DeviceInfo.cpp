/*
 * Reads and writes device facts in the current DeviceState, so a value set under one state is not
 * seen under another. The getters return references into that state, which show later changes and
 * must not outlive it.
 */
#include "platform/device/DeviceInfo.h"

#include <utility>

#include "platform/device/DeviceState.h"

namespace platform {

const std::string& DeviceInfo::operatingSystem() {
    return DeviceState::Current().operatingSystem;
}

void DeviceInfo::SetOperatingSystem(std::string description) {
    DeviceState::Current().operatingSystem = std::move(description);
}

const std::string& DeviceInfo::networkAddressFile() {
    return DeviceState::Current().networkAddressFile;
}

void DeviceInfo::SetNetworkAddressFile(std::string path) {
    DeviceState::Current().networkAddressFile = std::move(path);
}

void DeviceInfo::Vibrate() {
    ++DeviceState::Current().vibrations;
}

int DeviceInfo::vibrationCount() {
    return DeviceState::Current().vibrations;
}

}  // namespace platform
