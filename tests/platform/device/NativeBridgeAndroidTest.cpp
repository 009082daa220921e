// The native bridge's answers to the Android calls of the device services, as a current phone
// gives them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/NativeBridge.h"
#include "tests/support/EngineHarness.h"

using namespace platform;

namespace {

// The harness is declared before the bridge reference, so it already exists when
// NativeBridge::Current() is asked for the bridge. Activity and Static shorten the class lookup
// that comes before a static read or call.
class NativeBridgeAndroid : public testing::Test {
protected:
    BridgeObject Activity() {
        // std::get throws if the field holds anything but an object, so a wrong answer fails the
        // test here.
        return std::get<BridgeObject>(
            bridge.GetStaticField(bridge.FindClass(NativeBridge::kHostActivityClass), "currentActivity"));
    }
    BridgeValue Static(std::string_view type, std::string_view method, std::vector<BridgeValue> args) {
        return bridge.CallStatic(bridge.FindClass(type), method, std::move(args));
    }

    kelmo::test::EngineHarness h;
    NativeBridge& bridge = NativeBridge::Current();
};

TEST_F(NativeBridgeAndroid, PermissionsAreDeniedUntilGranted) {
    const BridgeObject activity = Activity();
    const std::string camera = "android.permission.CAMERA";
    auto check = [&] {
        // The answer is an Android int: -1 for denied and 0 for granted. A fresh lookup on each
        // call lets the same check run before and after the grant.
        return std::get<std::int32_t>(
            Static(NativeBridge::kContextCompatClass, "checkSelfPermission", {activity, camera}));
    };
    EXPECT_EQ(check(), -1);
    // The arguments are the list of permissions and a request code. The call returns before the
    // user decides, so it grants nothing by itself.
    bridge.Call(activity, "requestPermissions", {std::vector<std::string>{camera}, std::int32_t{3}});
    EXPECT_EQ(check(), -1);  // the user has not answered
    bridge.GrantPermission(camera);
    EXPECT_EQ(check(), 0);
    // In the recorded text an object appears as its type and number, and a string in quotes.
    EXPECT_EQ(bridge.calls().back().ToString(),
              "android.support.v4.content.ContextCompat.checkSelfPermission(HostActivity#1, "
              "\"android.permission.CAMERA\")");
    // A request for no permissions is refused, and so is a check without the activity as its first
    // argument.
    EXPECT_THROW(bridge.Call(activity, "requestPermissions", {std::vector<std::string>{}, std::int32_t{3}}),
                 NativeBridgeError);
    EXPECT_THROW(Static(NativeBridge::kContextCompatClass, "checkSelfPermission", {camera}),
                 NativeBridgeError);
}

TEST_F(NativeBridgeAndroid, NotificationsAreEnabled) {
    const BridgeValue manager = Static(NativeBridge::kNotificationManagerCompatClass, "from", {Activity()});
    // The call needs the manager object that the static from call returned for the activity.
    EXPECT_EQ(std::get<bool>(bridge.Call(std::get<BridgeObject>(manager), "areNotificationsEnabled")), true);
}

TEST_F(NativeBridgeAndroid, TheDeviceIdIsRefusedAndTheSettingsIdIsFixed) {
    const BridgeObject activity = Activity();
    // The service name is read from the Context class and passed on as it came, the way Android
    // code would do it.
    const BridgeValue service =
        bridge.GetStaticField(bridge.FindClass(NativeBridge::kContextClass), "TELEPHONY_SERVICE");
    EXPECT_EQ(std::get<std::string>(service), "phone");
    const BridgeObject telephony =
        std::get<BridgeObject>(bridge.Call(activity, "getSystemService", {service}));
    // Written as try and catch because the message is checked too. ADD_FAILURE records a missing
    // exception but lets the rest of the test run.
    try {
        bridge.Call(telephony, "getDeviceId");
        ADD_FAILURE() << "getDeviceId answered";
    } catch (const NativeBridgeError& e) {
        EXPECT_NE(std::string(e.what()).find("Security error"), std::string::npos) << e.what();
    }

    const BridgeValue name =
        bridge.GetStaticField(bridge.FindClass(NativeBridge::kSettingsSecureClass), "ANDROID_ID");
    EXPECT_EQ(std::get<std::string>(name), "android_id");
    const BridgeValue resolver = bridge.Call(activity, "getContentResolver");
    // The settings id is read with the activity's content resolver and the name read above, and is
    // a fixed constant.
    EXPECT_EQ(
        std::get<std::string>(Static(NativeBridge::kSettingsSecureClass, "getString", {resolver, name})),
        NativeBridge::kSettingsId);
    // A setting without a value comes back as null, held as std::monostate, and is not an error.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(
        Static(NativeBridge::kSettingsSecureClass, "getString", {resolver, std::string("bluetooth_name")})));
}

TEST_F(NativeBridgeAndroid, TestsScriptAnswersAndFailures) {
    const BridgeObject activity = Activity();
    const BridgeObject telephony =
        std::get<BridgeObject>(bridge.Call(activity, "getSystemService", {std::string("phone")}));
    // A scripted answer replaces the security error that getDeviceId raises otherwise. It stays in
    // force for the method name until it is set again.
    bridge.SetAnswer("getDeviceId", std::string("356938035643809"));
    EXPECT_EQ(std::get<std::string>(bridge.Call(telephony, "getDeviceId")), "356938035643809");
    // A default BridgeValue stands for a Java null.
    bridge.SetAnswer("getDeviceId", BridgeValue());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(bridge.Call(telephony, "getDeviceId")));
    // The failure is used up by one call, so the same call succeeds right after.
    bridge.FailNextCall("getContentResolver", "no resolver");
    EXPECT_THROW(bridge.Call(activity, "getContentResolver"), NativeBridgeError);
    EXPECT_NO_THROW(bridge.Call(activity, "getContentResolver"));
    EXPECT_EQ(bridge.calls().back().ToString(), "HostActivity#1.getContentResolver()");
}

}  // namespace
