/*
 * Asks Android for permission and notification states and derives a device identifier, all through
 * the native bridge. The public calls fetch the current activity, then the class or service they
 * need, and read the loosely typed answer by its expected type. A yes-or-no answer of another type
 * counts as no, and a missing text counts as empty. The identifier code relies on that: empty text
 * is what sends it on to its next source, and the first usable one is hashed.
 */
#include "diagnostics/device/AndroidUtils.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <variant>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/crypto/Digest.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/NativeBridge.h"

namespace VeskaEngine {

namespace {

using platform::BridgeObject;
using platform::BridgeValue;
using platform::NativeBridge;

// `std::get` throws if the field holds no object, so callers never go on with an empty activity.
BridgeObject CurrentActivity() {
    NativeBridge& bridge = NativeBridge::Current();
    return std::get<BridgeObject>(
        bridge.GetStaticField(bridge.FindClass(NativeBridge::kHostActivityClass), "currentActivity"));
}

// A missing (null) answer counts as empty text.
std::string TextOf(const BridgeValue& value) {
    const auto* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
}

// An absent setting comes back as empty text, which lets the caller fall through to the network
// card.
std::string SettingsIdentifier(const BridgeObject& activity) {
    NativeBridge& bridge = NativeBridge::Current();
    const auto secure = bridge.FindClass(NativeBridge::kSettingsSecureClass);
    const BridgeValue name = bridge.GetStaticField(secure, "ANDROID_ID");
    const BridgeValue resolver = bridge.Call(activity, "getContentResolver");
    return TextOf(bridge.CallStatic(secure, "getString", {resolver, name}));
}

// The first line of the network card's address file; 32 zeros when it cannot be opened, empty
// when it has no line.
std::string NetworkCardAddress() {
    std::ifstream in(platform::DeviceInfo::networkAddressFile(), std::ios::binary);
    if (!in)
        return std::string(32, '0');
    std::string line;
    if (!std::getline(in, line))
        return {};
    return line;
}

// What devices report in place of their own address: only zeros, or the fixed locally
// administered address 02:00:00:00:00:00 (colons already removed).
bool IsPlaceholderAddress(const std::string& address) {
    // Emptiness is tested on its own for clarity of the rule; `all_of` is also true for an empty
    // range.
    if (address.empty())
        return true;
    if (std::all_of(address.begin(), address.end(), [](char c) { return c == '0'; }))
        return true;
    return address == "020000000000";
}

}  // namespace

bool AndroidUtils::IsPermissionGranted(const std::string& perm) {
    const BridgeObject activity = CurrentActivity();
    NativeBridge& bridge = NativeBridge::Current();
    const BridgeValue answer = bridge.CallStatic(bridge.FindClass(NativeBridge::kContextCompatClass),
                                                 "checkSelfPermission", {activity, perm});
    const auto* result = std::get_if<std::int32_t>(&answer);
    // Android reports a granted permission as 0 and a denied one as -1, so a plain truth test
    // would read the answer backwards.
    return result && *result == 0;
}

void AndroidUtils::RequestPermissions(const std::vector<std::string>& perms, int requestId) {
    // The log line below reads `perms.front()`, which needs at least one element.
    if (perms.empty())
        throw platform::IndexOutOfRangeError("RequestPermissions needs at least one permission name");
    const BridgeObject activity = CurrentActivity();
    platform::Log::Info(std::string(LOG_TAG) + "Calling requestPermissions with " +
                        std::to_string(perms.size()) + " perms (" + perms.front() +
                        ", ...), and request ID " + std::to_string(requestId));
    // The bridge value is a variant, so the cast names the exact integer type it should hold.
    NativeBridge::Current().Call(activity, "requestPermissions",
                                 {perms, static_cast<std::int32_t>(requestId)});
}

bool AndroidUtils::AreNotificationsEnabled() {
    const BridgeObject activity = CurrentActivity();
    NativeBridge& bridge = NativeBridge::Current();
    const BridgeValue manager = bridge.CallStatic(
        bridge.FindClass(NativeBridge::kNotificationManagerCompatClass), "from", {activity});
    const BridgeValue answer = bridge.Call(std::get<BridgeObject>(manager), "areNotificationsEnabled");
    const auto* enabled = std::get_if<bool>(&answer);
    return enabled && *enabled;
}

std::string AndroidUtils::GetDeviceUniqueIdentifier_ReadPhoneState(bool oldBehaviour) {
    const BridgeObject activity = CurrentActivity();
    NativeBridge& bridge = NativeBridge::Current();
    const BridgeValue serviceName =
        bridge.GetStaticField(bridge.FindClass(NativeBridge::kContextClass), "TELEPHONY_SERVICE");
    const BridgeValue telephony = bridge.Call(activity, "getSystemService", {serviceName});

    std::string text;
    bool failed = false;
    try {
        text = TextOf(bridge.Call(std::get<BridgeObject>(telephony), "getDeviceId"));
    } catch (const platform::NativeBridgeError&) {
        // Typically the missing phone-state permission.
        failed = true;
    }
    // If the read failed, the settings id is tried only with `oldBehaviour` false; if it gave
    // empty text, only with it true. In the other two empty cases the network card comes next. A
    // device can therefore get different identifiers for the two flag values, and changing this
    // order would change identifiers already in use.
    const bool trySettings = failed ? !oldBehaviour : (text.empty() && oldBehaviour);
    if (trySettings)
        text = SettingsIdentifier(activity);
    // This also catches a settings id that came back empty.
    if (text.empty()) {
        text = NetworkCardAddress();
        // The placeholder test expects no colons: 02:00:00:00:00:00 becomes "020000000000". The 32
        // zeros of an unreadable file are caught by the same test.
        text.erase(std::remove(text.begin(), text.end(), ':'), text.end());
        // One digest of a placeholder would name many devices as one: no identifier instead.
        if (IsPlaceholderAddress(text))
            return {};
    }
    return GetMd5Hash(text);
}

std::string AndroidUtils::GetMd5Hash(std::string_view input) {
    // Empty input stays empty, so "no identifier" is not turned into a valid-looking digest.
    if (input.empty())
        return {};
    return platform::Digest::Md5Hex(input);
}

}  // namespace VeskaEngine
