/*
 * Follows the vibration calls through the bridge and compares the recorded calls, as text, with
 * the exact sequence expected. The fixture fetches the activity and the vibrator first, so those
 * two entries open the record unless a test clears it. Other tests check which names and values
 * the bridge refuses and how a failure is scripted. The last one covers the device description and
 * the vibration counter, without the fixture.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/device/DeviceInfo.h"
#include "platform/device/NativeBridge.h"
#include "platform/text/NumberParse.h"
#include "tests/support/EngineHarness.h"

using namespace platform;

namespace {

// Turns the whole record into text, so one comparison checks the calls, their arguments, their
// order and that there are no extra ones.
std::vector<std::string> CallTexts(const NativeBridge& bridge) {
    std::vector<std::string> out;
    for (const BridgeCall& call : bridge.calls())
        out.push_back(call.ToString());
    return out;
}

// What the haptics service does at start-up: the current activity, then its vibrator.
class NativeBridgeVibrator : public testing::Test {
protected:
    // The field read and the getSystemService call are recorded; finding a class is not. They also
    // hand out the first object numbers: HostActivity#1 and Vibrator#2.
    void SetUp() override {
        BridgeClass host = bridge.FindClass(NativeBridge::kHostActivityClass);
        activity = std::get<BridgeObject>(bridge.GetStaticField(host, "currentActivity"));
        vibrator =
            std::get<BridgeObject>(bridge.Call(activity, "getSystemService", {std::string("vibrator")}));
        effects = bridge.FindClass(NativeBridge::kVibrationEffectClass);
    }

    kelmo::test::EngineHarness h;
    NativeBridge& bridge = NativeBridge::Current();
    BridgeObject activity, vibrator;
    BridgeClass effects;
};

TEST_F(NativeBridgeVibrator, OneShotEffectIsRecordedWithItsArguments) {
    // The widths matter: the duration is a Java long and prints as 40L, the amplitude an int and
    // prints as 120.
    BridgeValue effect = bridge.CallStatic(effects, "createOneShot", {std::int64_t{40}, std::int32_t{120}});
    ASSERT_TRUE(std::holds_alternative<BridgeObject>(effect));
    // The effect is the third object handed out, hence VibrationEffect#3 in the record.
    bridge.Call(vibrator, "vibrate", {effect});
    EXPECT_EQ(CallTexts(bridge), (std::vector<std::string>{
                                     "kelmo.platform.HostActivity.currentActivity",
                                     "HostActivity#1.getSystemService(\"vibrator\")",
                                     "android.os.VibrationEffect.createOneShot(40L, 120)",
                                     "Vibrator#2.vibrate(VibrationEffect#3)",
                                 }));
    // The same activity and vibrator every time.
    BridgeClass host = bridge.FindClass(NativeBridge::kHostActivityClass);
    EXPECT_EQ(std::get<BridgeObject>(bridge.GetStaticField(host, "currentActivity")), activity);
}

TEST_F(NativeBridgeVibrator, WaveformsAndLegacyCallsAreRecorded) {
    // Drops the two SetUp calls from the record. Object numbers are not restarted, so the next
    // effect is still #3.
    bridge.ClearCalls();
    // Timings alternate between off and on, starting with off: no wait, 20 ms on, 20 ms off, 80 ms
    // on. The amplitudes below match them one for one, with 0 in the silent parts.
    const std::vector<std::int64_t> timings{0, 20, 20, 80};
    BridgeValue effect = bridge.CallStatic(
        effects, "createWaveform", {timings, std::vector<std::int32_t>{0, 40, 0, 255}, std::int32_t{-1}});
    bridge.Call(vibrator, "vibrate", {effect});
    // The form without amplitudes. The last argument is the index to repeat from: 0 loops the
    // whole pattern, -1 plays it once.
    bridge.CallStatic(effects, "createWaveform", {timings, std::int32_t{0}});
    // The older calls pass a pattern or a single duration straight to the vibrator, with no effect
    // object.
    bridge.Call(vibrator, "vibrate", {timings, std::int32_t{-1}});
    bridge.Call(vibrator, "vibrate", {std::int64_t{40}});
    bridge.Call(vibrator, "cancel");
    EXPECT_EQ(CallTexts(bridge),
              (std::vector<std::string>{
                  "android.os.VibrationEffect.createWaveform([0L, 20L, 20L, 80L], [0, 40, 0, 255], -1)",
                  "Vibrator#2.vibrate(VibrationEffect#3)",
                  "android.os.VibrationEffect.createWaveform([0L, 20L, 20L, 80L], 0)",
                  "Vibrator#2.vibrate([0L, 20L, 20L, 80L], -1)",
                  "Vibrator#2.vibrate(40L)",
                  "Vibrator#2.cancel()",
              }));
    EXPECT_EQ(bridge.calls()[0].kind, BridgeCallKind::StaticCall);
    EXPECT_EQ(bridge.calls()[1].kind, BridgeCallKind::Call);
}

TEST_F(NativeBridgeVibrator, UnknownNamesAndRefusedValuesRaiseBridgeErrors) {
    using Args = std::vector<BridgeValue>;
    EXPECT_THROW(bridge.FindClass("kelmo.platform.Nothing"), NativeBridgeError);
    EXPECT_THROW(bridge.GetStaticField(effects, "currentActivity"), NativeBridgeError);
    EXPECT_THROW(bridge.Call(activity, "getSystemService", Args{std::string("camera")}), NativeBridgeError);
    // Methods are looked up by name on the object's type, so an unknown one is an error and not a
    // silent no-op.
    EXPECT_THROW(bridge.Call(vibrator, "buzz"), NativeBridgeError);
    EXPECT_THROW(bridge.Call(vibrator, "vibrate", Args{std::int32_t{40}}),
                 NativeBridgeError);  // an int, not a long
    // Neither an empty object nor one with a number the bridge never gave out can receive a call.
    EXPECT_THROW(bridge.Call(BridgeObject{}, "vibrate", Args{std::int64_t{40}}), NativeBridgeError);
    EXPECT_THROW(bridge.Call(BridgeObject{99, "Vibrator"}, "cancel"), NativeBridgeError);
    EXPECT_THROW(bridge.Call(vibrator, "vibrate", Args{activity}), NativeBridgeError);
    // A one-shot needs a duration above 0 and an amplitude other than 0. The last check shows that
    // -1, Android's default amplitude, is accepted.
    EXPECT_THROW(bridge.CallStatic(effects, "createOneShot", Args{std::int64_t{0}, std::int32_t{40}}),
                 NativeBridgeError);
    EXPECT_THROW(bridge.CallStatic(effects, "createOneShot", Args{std::int64_t{20}, std::int32_t{0}}),
                 NativeBridgeError);
    // Two timings with one amplitude: the lists must have the same length.
    EXPECT_THROW(bridge.CallStatic(
                     effects, "createWaveform",
                     Args{std::vector<std::int64_t>{0, 20}, std::vector<std::int32_t>{0}, std::int32_t{-1}}),
                 NativeBridgeError);
    // With two timings the repeat index can be 0 or 1, so 2 is out of range.
    EXPECT_THROW(
        bridge.CallStatic(effects, "createWaveform", Args{std::vector<std::int64_t>{0, 20}, std::int32_t{2}}),
        NativeBridgeError);
    EXPECT_NO_THROW(bridge.CallStatic(effects, "createOneShot", Args{std::int64_t{20}, std::int32_t{-1}}));
}

TEST_F(NativeBridgeVibrator, ATestCanFailTheNextCallOfAName) {
    bridge.FailNextCall("vibrate", "vibrator busy");
    try {
        bridge.Call(vibrator, "vibrate", {std::int64_t{40}});
        FAIL() << "the call should have failed";
    } catch (const NativeBridgeError& e) {
        // The scripted text reaches the caller unchanged as the exception's message.
        EXPECT_STREQ(e.what(), "vibrator busy");
    }
    EXPECT_NO_THROW(bridge.Call(vibrator, "vibrate", {std::int64_t{40}}));  // only the next one
    EXPECT_EQ(CallTexts(bridge).back(), "Vibrator#2.vibrate(40L)");
    EXPECT_EQ(bridge.calls().size(), 4u);  // the two of SetUp, the failed call and the next
}

TEST(DeviceInfo, DefaultDescriptionCarriesAnApiLevelAboveTwentyFive) {
    kelmo::test::EngineHarness h;
    // The haptics service's rule: the three characters after the first "-", blanks allowed.
    const std::string& description = DeviceInfo::operatingSystem();
    const std::size_t dash = description.find('-');
    // Must stop the test here: npos + 1 wraps to 0, and the code below would parse the first three
    // characters of the text instead.
    ASSERT_NE(dash, std::string::npos);
    // For example, "API-25 (legacy)" gives "25 " after the dash, which parses as 25 despite the
    // blank.
    const std::optional<std::int32_t> level = TryParseInt32(description.substr(dash + 1, 3));
    ASSERT_TRUE(level.has_value()) << description;
    EXPECT_GT(*level, 25);

    // The new description replaces the default one and is returned exactly as given.
    DeviceInfo::SetOperatingSystem("Test OS 7 / API-25 (legacy)");
    EXPECT_EQ(DeviceInfo::operatingSystem(), "Test OS 7 / API-25 (legacy)");

    // The counter starts at 0 under a new harness and goes up by one with each Vibrate call.
    EXPECT_EQ(DeviceInfo::vibrationCount(), 0);
    DeviceInfo::Vibrate();
    DeviceInfo::Vibrate();
    EXPECT_EQ(DeviceInfo::vibrationCount(), 2);
}

}  // namespace
