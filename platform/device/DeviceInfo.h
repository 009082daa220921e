#pragma once
// DeviceInfo: what the device tells about itself, and its default vibration. Headless, the
// operating-system description is a setting (tests change it); it starts as
// `kDefaultOperatingSystem`, whose API level (the number after its first "-") is 34. A
// vibration is recorded, not felt.

#include <string>
#include <string_view>

namespace platform {

class DeviceInfo {
public:
    static constexpr std::string_view kDefaultOperatingSystem = "Kelmo headless / API-34 (stand-in device)";

    static const std::string& operatingSystem();
    static void SetOperatingSystem(std::string description);

    static constexpr std::string_view kDefaultNetworkAddressFile = "/sys/class/net/wlan0/address";
    /// The file that holds the network card's address (a device setting; tests point it at a
    /// file of their own).
    static const std::string& networkAddressFile();
    static void SetNetworkAddressFile(std::string path);

    /// The device's default short vibration.
    static void Vibrate();
    /// How many default vibrations ran.
    static int vibrationCount();
};

}  // namespace platform
