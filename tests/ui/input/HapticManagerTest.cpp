/*
 * Runs HapticManager on a headless device and compares the native bridge calls it records, as
 * text, with the calls a phone should receive. The fixture puts an API level into the
 * operating-system description, and that level decides between a VibrationEffect and the older
 * vibrate call. The tests also pin down the stored on/off preference, which errors DoHaptic
 * swallows, and what is tried again after a failure. Handles and the parsed level outlive a single
 * call, so the order of steps inside a test matters.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/device/DeviceInfo.h"
#include "platform/device/NativeBridge.h"
#include "platform/prefs/Prefs.h"
#include "tests/support/EngineHarness.h"
#include "ui/input/HapticManager.h"

using namespace platform;
using Haptic = HapticManager::eHapticType;

namespace {

struct HapticFixture {
    explicit HapticFixture(const char* apiLevel = "34") {
        // The harness member is built before this body runs, so the description is set on a live
        // engine. It must be in place before the first haptic, because the level is kept once it
        // has been parsed.
        DeviceInfo::SetOperatingSystem(std::string("Android OS 14 / API-") + apiLevel + " (headless)");
    }
    std::vector<std::string> Calls() const {
        std::vector<std::string> out;
        for (const BridgeCall& call : NativeBridge::Current().calls())
            out.push_back(call.ToString());
        return out;
    }
    kelmo::test::EngineHarness h;
};

const std::string kActivity = "kelmo.platform.HostActivity.currentActivity";
// The number after # identifies a returned handle: the activity is 1, the vibrator 2 and the first
// effect 3. Extra or reordered calls that return handles would shift these numbers.
const std::string kVibrator = "HostActivity#1.getSystemService(\"vibrator\")";

TEST(HapticManager, ThePreferenceGatesTheFeedbackAndAMissingKeyMeansOn) {
    HapticFixture f;
    EXPECT_FALSE(Prefs::HasKey("vibrate"));
    EXPECT_TRUE(HapticManager::IsActive());
    HapticManager::ToggleVibrate();
    // The default of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(Prefs::GetInt("vibrate", -1), 0);
    EXPECT_FALSE(HapticManager::IsActive());
    HapticManager::DoHaptic(Haptic::HEAVY_IMPACT);
    HapticManager::DoVibrate();
    // Both entry points must check the preference before they touch the bridge, so not even the
    // activity is looked up.
    EXPECT_TRUE(f.Calls().empty());
    EXPECT_EQ(DeviceInfo::vibrationCount(), 0);
    EXPECT_TRUE(f.h.log().Contains(LogType::Log, "[HapticManager] Vibrate DISABLED"));

    HapticManager::ToggleVibrate();
    EXPECT_EQ(Prefs::GetInt("vibrate", -1), 1);
    HapticManager::DoVibrate();
    EXPECT_EQ(DeviceInfo::vibrationCount(), 1);
    EXPECT_TRUE(f.h.log().Contains(LogType::Log, "[HapticManager] Standard Vibrate"));
}

// The API level is read once per run, so each case runs in a process of its own.
struct HapticCase {
    const char* name;
    const char* api;
    Haptic type;
    std::vector<std::string> calls;  // after the activity and vibrator reads
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HapticCase.
void PrintTo(const HapticCase& c, std::ostream* out) {
    *out << c.name;
}

class HapticKinds : public testing::TestWithParam<HapticCase> {};

TEST_P(HapticKinds, EachKindBecomesItsEffectOrItsLegacyCall) {
    const HapticCase& c = GetParam();
    HapticFixture f(c.api);
    HapticManager::DoHaptic(c.type);
    // The whole list is compared, so a call too many fails the case just as a missing one does.
    std::vector<std::string> expected = {kActivity, kVibrator};
    expected.insert(expected.end(), c.calls.begin(), c.calls.end());
    EXPECT_EQ(f.Calls(), expected);
    EXPECT_EQ(HapticManager::AndroidSDKVersion(), std::stoi(c.api));
}

// Levels 25 and 26 sit on either side of the switch to VibrationEffect. In the success pattern,
// times [0, 20, 20, 80] pair with strengths [0, 40, 0, 255]: no wait, 20 ms at 40, a 20 ms pause,
// then 80 ms at 255, with -1 for no repeat. The legacy calls carry the times alone, since they
// have no argument for strength.
INSTANTIATE_TEST_SUITE_P(
    HapticManager, HapticKinds,
    testing::Values(
        HapticCase{"Api26Success",
                   "26",
                   Haptic::SUCCESS,
                   {"android.os.VibrationEffect.createWaveform([0L, 20L, 20L, 80L], [0, 40, 0, 255], -1)",
                    "Vibrator#2.vibrate(VibrationEffect#3)"}},
        HapticCase{"Api34Failure",
                   "34",
                   Haptic::FAILURE,
                   {"android.os.VibrationEffect.createWaveform([0L, 40L, 20L, 40L, 20L, 80L, 20L, 20L], "
                    "[0, 120, 0, 120, 0, 255, 0, 40], -1)",
                    "Vibrator#2.vibrate(VibrationEffect#3)"}},
        HapticCase{
            "Api26Selection",
            "26",
            Haptic::SELECTION,
            {"android.os.VibrationEffect.createOneShot(20L, 40)", "Vibrator#2.vibrate(VibrationEffect#3)"}},
        HapticCase{
            "Api26HeavyImpact",
            "26",
            Haptic::HEAVY_IMPACT,
            {"android.os.VibrationEffect.createOneShot(80L, 255)", "Vibrator#2.vibrate(VibrationEffect#3)"}},
        HapticCase{"Api25MediumImpact", "25", Haptic::MEDIUM_IMPACT, {"Vibrator#2.vibrate(40L)"}},
        HapticCase{"Api25Warning", "25", Haptic::WARNING, {"Vibrator#2.vibrate([0L, 80L, 20L, 40L], -1)"}}),
    [](const testing::TestParamInfo<HapticCase>& param) { return std::string(param.param.name); });

TEST(HapticManager, AFailingBridgeIsDroppedByDoHapticAndReachesOtherCallers) {
    HapticFixture f;
    NativeBridge& bridge = NativeBridge::Current();
    // The handles themselves: taken at the first use, taken again after a failure.
    bridge.FailNextCall("getSystemService");
    EXPECT_NO_THROW(HapticManager::DoHaptic(Haptic::LIGHT_IMPACT));
    // The failed lookup must not be remembered as a vibrator, or this second attempt could not
    // reach vibrate.
    HapticManager::DoHaptic(Haptic::LIGHT_IMPACT);
    EXPECT_EQ(f.Calls().back(), "Vibrator#2.vibrate(VibrationEffect#3)");

    bridge.FailNextCall("createOneShot");
    EXPECT_NO_THROW(HapticManager::DoHaptic(Haptic::LIGHT_IMPACT));
    bridge.FailNextCall("createOneShot");
    // The same failure that DoHaptic drops comes out of the direct calls, so their callers have to
    // handle it.
    EXPECT_THROW(HapticManager::AndroidVibrate(20, 40), NativeBridgeError);
    bridge.FailNextCall("cancel");
    EXPECT_THROW(HapticManager::AndroidCancelVibrations(), NativeBridgeError);
    HapticManager::AndroidCancelVibrations();
    EXPECT_EQ(f.Calls().back(), "Vibrator#2.cancel()");
}

TEST(HapticManager, AnUnparsableDescriptionIsParsedAgainNextTime) {
    HapticFixture f;
    // The three texts have no marker, nothing after the marker, and a non-digit after it.
    for (const char* description : {"no level here", "API-", "API-x1"}) {
        SCOPED_TRACE(description);
        DeviceInfo::SetOperatingSystem(description);
        EXPECT_THROW(HapticManager::AndroidSDKVersion(), FormatError);
        EXPECT_NO_THROW(HapticManager::DoHaptic(Haptic::SUCCESS));
    }
    EXPECT_TRUE(f.Calls().empty());
    // A failed parse must leave no level behind, otherwise 25 would not be read here. The trailing
    // space also shows that the number ends at the first character that is not a digit.
    DeviceInfo::SetOperatingSystem("Android / API-25 ");
    HapticManager::DoHaptic(Haptic::SUCCESS);
    EXPECT_EQ(HapticManager::AndroidSDKVersion(), 25);
    EXPECT_EQ(f.Calls().back(), "Vibrator#2.vibrate([0L, 20L, 20L, 80L], -1)");
}

}  // namespace
