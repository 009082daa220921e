#pragma once
// HapticManager: haptic feedback through the device's vibrator, over the native bridge. Seven
// kinds of feedback become one-shot vibrations (duration and amplitude) or fixed waveforms.
// Devices at API level 25 or lower get the legacy calls (duration or pattern only); newer ones
// get vibration effects with amplitudes. The user's preference "vibrate" (1 on, 0 off; a missing
// key counts as on) gates `DoHaptic` and `DoVibrate`. The iOS members do nothing in this build.
//
// The activity and vibrator handles are taken from the bridge at the first call that needs them
// (again when the engine's bridge is another one); a failure there is a bridge failure like any
// other. `DoHaptic` drops every failure; the other calls let NativeBridgeError (bridge) or
// FormatError (an operating-system description without an API level) reach their caller. The
// API level is cached only once it parsed.
//
// Pattern timings are segment lengths in milliseconds starting with an off segment; the
// amplitude arrays give each segment's strength (0 to 255, 0 for the pauses).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/device/NativeBridge.h"

class HapticManager {
public:
    static constexpr const char* LOG_TAG = "[HapticManager] ";
    static constexpr bool IS_DEFAULT_ON = true;
    static constexpr const char* PREFS_KEY = "vibrate";

    enum class eHapticType : std::int32_t {
        SELECTION = 0,
        SUCCESS = 1,
        WARNING = 2,
        FAILURE = 3,
        LIGHT_IMPACT = 4,
        MEDIUM_IMPACT = 5,
        HEAVY_IMPACT = 6,
    };

    HapticManager() = delete;

    static constexpr std::int64_t _lightDuration = 20;
    static constexpr std::int64_t _mediumDuration = 40;
    static constexpr std::int64_t _heavyDuration = 80;
    static constexpr std::int32_t _lightAmplitude = 40;
    static constexpr std::int32_t _mediumAmplitude = 120;
    static constexpr std::int32_t _heavyAmplitude = 255;
    static const std::vector<std::int64_t> _successPattern;
    static const std::vector<std::int32_t> _successPatternAmplitude;
    static const std::vector<std::int64_t> _warningPattern;
    static const std::vector<std::int32_t> _warningPatternAmplitude;
    static const std::vector<std::int64_t> _failurePattern;
    static const std::vector<std::int32_t> _failurePatternAmplitude;

    static bool IsActive();
    /// Stores 1 or 0 under "vibrate" (not flushed).
    static void SetIsActive(bool isActive);
    static void ToggleVibrate();

    /// The feedback of `type` when haptics are on; any failure is dropped.
    static void DoHaptic(eHapticType type);
    /// The device's default vibration when haptics are on (an info line either way).
    static void DoVibrate();

    static void AndroidVibrate(std::int64_t milliseconds);
    static void AndroidVibrate(std::int64_t milliseconds, std::int32_t amplitude);
    static void AndroidVibrate(const std::vector<std::int64_t>& pattern, std::int32_t repeat);
    static void AndroidVibrate(const std::vector<std::int64_t>& pattern,
                               const std::vector<std::int32_t>& amplitudes, std::int32_t repeat);
    static void AndroidCancelVibrations();
    /// The API level: the three characters after the first "-" of the operating-system
    /// description, as a decimal number (blanks around it allowed). FormatError when they do
    /// not parse; nothing is cached then.
    static int AndroidSDKVersion();

    static bool IsAndroid() { return true; }
    static bool IsiOS() { return false; }
    static bool IsHapticsSupported() { return false; }
    /// None on this platform.
    static const std::string* iOSSDKVersion() { return nullptr; }
    static void InstantiateFeedbackGenerators() {}
    static void ReleaseFeedbackGenerators() {}
    static void SelectionHaptic() {}
    static void SuccessHaptic() {}
    static void WarningHaptic() {}
    static void FailureHaptic() {}
    static void LightImpactHaptic() {}
    static void MediumImpactHaptic() {}
    static void HeavyImpactHaptic() {}
    static void iOSInitializeHaptics() {}
    static void iOSReleaseHaptics() {}
    static void iOSTriggerHaptics(eHapticType type) { (void)type; }

private:
    static constexpr int kLegacyApiLevel = 25;

    struct Handles {
        platform::NativeBridge* bridge = nullptr;
        platform::BridgeObject currentActivity;
        platform::BridgeObject androidVibrator;
        platform::BridgeClass vibrationEffectClass;
        bool hasEffectClass = false;
        platform::BridgeValue vibrationEffect;
    };
    /// The bridge's activity and vibrator, taken on first use.
    static Handles& Bridge();
    static const platform::BridgeClass& EffectClass(Handles& handles);
    static void VibrateWithEffect(Handles& handles, platform::BridgeValue effect);

    static Handles _handles;
    static inline int _sdkVersion = -1;
};
