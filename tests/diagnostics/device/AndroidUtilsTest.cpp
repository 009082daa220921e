/*
 * Checks permission requests, the notification query and the device identifier against a bridge
 * whose answers are scripted and whose calls are recorded. The tests that touch the bridge build
 * an EngineHarness first, then set answers, call AndroidUtils and compare the result, the log or
 * the recorded calls. The identifier test also plants a network address file, because the last of
 * the identifier's sources is read from disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics/device/AndroidUtils.h"
#include "platform/core/Errors.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/NativeBridge.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TempFolder.h"

using namespace platform;
using VeskaEngine::AndroidUtils;

namespace {

constexpr const char* kCamera = "android.permission.CAMERA";
constexpr const char* kMicrophone = "android.permission.RECORD_AUDIO";

// Keeps the order in which the bridge recorded the calls, so back() is the latest one. On an empty
// record back() would be undefined, so call it only after something has reached the bridge.
std::vector<std::string> CallTexts() {
    std::vector<std::string> out;
    for (const BridgeCall& call : NativeBridge::Current().calls())
        out.push_back(call.ToString());
    return out;
}

TEST(AndroidUtils, PermissionsAreDeniedUntilGrantedAndARequestIsLoggedAndMade) {
    kelmo::test::EngineHarness h;
    EXPECT_FALSE(AndroidUtils::IsPermissionGranted(kCamera));
    AndroidUtils::RequestPermissions({kCamera, kMicrophone}, 7);
    // The log shortens the list to its first permission and an ellipsis, while the bridge call
    // checked next must carry both names in full.
    EXPECT_TRUE(h.log().Contains(LogType::Log,
                                 "[AndroidUtils] Calling requestPermissions with 2 perms "
                                 "(android.permission.CAMERA, ...), and request ID 7"))
        << h.log().Dump();
    EXPECT_EQ(CallTexts().back(),
              "HostActivity#1.requestPermissions([\"android.permission.CAMERA\", "
              "\"android.permission.RECORD_AUDIO\"], 7)");
    NativeBridge::Current().GrantPermission(kCamera);
    EXPECT_TRUE(AndroidUtils::IsPermissionGranted(kCamera));
    // The microphone was requested too, but a request alone grants nothing.
    EXPECT_FALSE(AndroidUtils::IsPermissionGranted(kMicrophone));
}

TEST(AndroidUtils, RequestingNoPermissionThrowsBeforeAnyCall) {
    kelmo::test::EngineHarness h;
    // The log message names the first permission, which an empty list does not have. The checks
    // below pin that the error comes before both the log line and the bridge call.
    EXPECT_THROW(AndroidUtils::RequestPermissions({}, 1), IndexOutOfRangeError);
    EXPECT_TRUE(NativeBridge::Current().calls().empty());
    EXPECT_EQ(h.log().Count(LogType::Log), 0u);
}

TEST(AndroidUtils, NotificationsAreEnabledUnlessTheDeviceSaysOtherwise) {
    kelmo::test::EngineHarness h;
    EXPECT_TRUE(AndroidUtils::AreNotificationsEnabled());
    NativeBridge::Current().SetAnswer("areNotificationsEnabled", false);
    EXPECT_FALSE(AndroidUtils::AreNotificationsEnabled());
}

// The identifier's sources, in order: the telephony device id, the settings id, the network
// card's address; the expected digests are MD5 of the chosen text, worked out beforehand.
TEST(AndroidUtils, TheDeviceIdentifierComesFromTheFirstSourceThatGivesOne) {
    constexpr const char* kTelephony = "af2d48f2495881aed1737bb21017f9b6";  // "356938035643809"
    constexpr const char* kSettings = "5178d2142ebba06c43a4a7776c587425";   // the settings id
    constexpr const char* kCard = "d6ce01d2e191f83c4396ee41eed4e076";       // "aabbccddeeff"
    // An absent optional leaves the bridge's own behaviour in place: the device id is refused, and
    // the settings id is the one behind kSettings. BridgeValue() is different, being an answer
    // that is null.
    struct Case {
        const char* what;
        std::optional<BridgeValue> deviceId;  // none: the device refuses it
        std::optional<BridgeValue> settingsId;
        std::optional<std::string> cardFile;  // none: no such file
        bool oldBehaviour;
        std::string expected;
    };
    const std::string card = "aa:bb:cc:dd:ee:ff\n";
    // The flag changes where a failed device id leads. Without it a refusal goes on to the
    // settings id and an empty id to the card; with it a refusal goes to the card and an empty or
    // null id to the settings id. An unusable card gives an empty result, not a digest.
    const std::vector<Case> cases = {
        {"device id", BridgeValue(std::string("356938035643809")), {}, card, false, kTelephony},
        {"device id, old", BridgeValue(std::string("356938035643809")), {}, card, true, kTelephony},
        {"refused: settings id", {}, {}, card, false, kSettings},
        {"refused, old: the card", {}, {}, card, true, kCard},
        {"empty, old: settings id", BridgeValue(std::string()), {}, card, true, kSettings},
        {"null, old: settings id", BridgeValue(), {}, card, true, kSettings},
        {"empty: the card", BridgeValue(std::string()), {}, card, false, kCard},
        {"no settings id: the card", {}, BridgeValue(), card, false, kCard},
        {"card without a line end", {}, BridgeValue(), std::string("aa:bb:cc:dd:ee:ff"), false, kCard},
        {"no card file", {}, BridgeValue(), std::nullopt, false, ""},
        {"card file without a line", {}, BridgeValue(), std::string(), false, ""},
        {"zero address", {}, BridgeValue(), std::string("00:00:00:00:00:00\n"), false, ""},
        {"placeholder address", {}, BridgeValue(), std::string("02:00:00:00:00:00\n"), false, ""},
    };
    kelmo::test::TempFolder folder("kelmo-android-");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new harness for each case drops the answers scripted by the one before; otherwise the
        // refused rows would still see a device id.
        kelmo::test::EngineHarness h;
        NativeBridge& bridge = NativeBridge::Current();
        if (c.deviceId)
            bridge.SetAnswer("getDeviceId", *c.deviceId);
        if (c.settingsId)
            bridge.SetAnswer("getString", *c.settingsId);
        const std::filesystem::path file = std::filesystem::path(folder.path()) / "address";
        // The path is shared by the cases, so the previous file must go or "no card file" would
        // find one.
        std::filesystem::remove(file);
        // Binary mode keeps the line end as one byte, and the temporary stream closes at the end
        // of the statement, so the text is on disk before it is read.
        if (c.cardFile)
            std::ofstream(file, std::ios::binary) << *c.cardFile;
        DeviceInfo::SetNetworkAddressFile(file.string());
        EXPECT_EQ(AndroidUtils::GetDeviceUniqueIdentifier_ReadPhoneState(c.oldBehaviour), c.expected);
    }
}

TEST(AndroidUtils, TheDigestOfNothingIsNothing) {
    // Plain MD5 does have a digest for empty input; this function returns an empty string instead.
    EXPECT_EQ(AndroidUtils::GetMd5Hash(""), "");
    EXPECT_EQ(AndroidUtils::GetMd5Hash("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
