#pragma once
// AndroidUtils: a few calls of the Android application interfaces through the native bridge:
// run-time permissions, whether notifications are enabled, and a stable device identifier.
// Every call starts from the current activity. Failures of the bridge (NativeBridgeError)
// reach the caller, except that of reading the telephony device id, which chooses another
// source.

#include <string>
#include <string_view>
#include <vector>

namespace VeskaEngine {

class AndroidUtils {
public:
    static constexpr const char* LOG_TAG = "[AndroidUtils] ";

    AndroidUtils() = delete;

    /// The device answers that `perm` is granted.
    static bool IsPermissionGranted(const std::string& perm);
    /// Asks the user for `perms` (logged); the answer arrives through the platform's
    /// permission-result callback. An empty list throws IndexOutOfRangeError before any call.
    static void RequestPermissions(const std::vector<std::string>& perms, int requestId);
    static bool AreNotificationsEnabled();

    /// The lower-case hex MD5 of the telephony device id, else the settings id, else the network
    /// card's address without its colons (see the source for the order). Empty when no source
    /// gives one: a network-card file without a line or with a placeholder address (only zeros,
    /// or 02:00:00:00:00:00, what devices report in place of their own) gives no identifier
    /// rather than one digest shared by many devices.
    static std::string GetDeviceUniqueIdentifier_ReadPhoneState(bool oldBehaviour);

    /// "" for "", else the lower-case hex MD5 of the UTF-8 bytes (32 digits).
    static std::string GetMd5Hash(std::string_view input);
};

}  // namespace VeskaEngine
