/*
 * Plays haptic feedback on Android through the native bridge and keeps the on/off setting in the
 * preferences. A feedback request checks the setting, maps its type to a single pulse or a
 * pattern, then uses either the older vibrate calls or a VibrationEffect, depending on the API
 * level. The bridge objects and the API level are looked up on first use and kept in static state
 * for later calls. The setting is checked only in the two request methods, not in the lower-level
 * vibrate and cancel calls.
 */
#include "ui/input/HapticManager.h"

#include <string>
#include <utility>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceInfo.h"
#include "platform/prefs/Prefs.h"
#include "platform/text/NumberParse.h"

using platform::BridgeClass;
using platform::BridgeObject;
using platform::BridgeValue;
using platform::NativeBridge;

// Android reads a waveform as alternating off and on times in milliseconds, starting with off. The
// leading 0 starts the first pulse at once, and 20 is the pause before the second.
const std::vector<std::int64_t> HapticManager::_successPattern = {0, _lightDuration, 20, _heavyDuration};
// Paired with the timings by index, with 0 for each off slot. Android rejects a waveform whose two
// lists differ in length, so change them together.
const std::vector<std::int32_t> HapticManager::_successPatternAmplitude = {0, _lightAmplitude, 0,
                                                                           _heavyAmplitude};
const std::vector<std::int64_t> HapticManager::_warningPattern = {0, _heavyDuration, 20, _mediumDuration};
const std::vector<std::int32_t> HapticManager::_warningPatternAmplitude = {0, _heavyAmplitude, 0,
                                                                           _mediumAmplitude};
const std::vector<std::int64_t> HapticManager::_failurePattern = {0,  _mediumDuration, 20, _mediumDuration,
                                                                  20, _heavyDuration,  20, _lightDuration};
const std::vector<std::int32_t> HapticManager::_failurePatternAmplitude = {
    0, _mediumAmplitude, 0, _mediumAmplitude, 0, _heavyAmplitude, 0, _lightAmplitude};

HapticManager::Handles HapticManager::_handles;

bool HapticManager::IsActive() {
    // Until a choice has been stored, the default setting applies.
    return platform::Prefs::GetInt(PREFS_KEY, IS_DEFAULT_ON ? 1 : 0) == 1;
}

void HapticManager::SetIsActive(bool isActive) {
    platform::Prefs::SetInt(PREFS_KEY, isActive ? 1 : 0);
}

void HapticManager::ToggleVibrate() {
    SetIsActive(!IsActive());
}

void HapticManager::DoHaptic(eHapticType type) {
    if (!IsActive())
        return;
    try {
        switch (type) {
            case eHapticType::SELECTION:
            case eHapticType::LIGHT_IMPACT:
                AndroidVibrate(_lightDuration, _lightAmplitude);
                break;
            case eHapticType::MEDIUM_IMPACT:
                AndroidVibrate(_mediumDuration, _mediumAmplitude);
                break;
            case eHapticType::HEAVY_IMPACT:
                AndroidVibrate(_heavyDuration, _heavyAmplitude);
                break;
            case eHapticType::SUCCESS:
                // A repeat index of -1 plays the pattern once; an index of 0 or more would loop
                // from that entry until cancelled.
                AndroidVibrate(_successPattern, _successPatternAmplitude, -1);
                break;
            case eHapticType::WARNING:
                AndroidVibrate(_warningPattern, _warningPatternAmplitude, -1);
                break;
            case eHapticType::FAILURE:
                AndroidVibrate(_failurePattern, _failurePatternAmplitude, -1);
                break;
        }
    } catch (const platform::Exception&) {
        // Feedback is optional: a device that cannot give it simply gives none.
    }
}

void HapticManager::DoVibrate() {
    if (!IsActive()) {
        platform::Log::Info(std::string(LOG_TAG) + "Vibrate DISABLED");
        return;
    }
    platform::Log::Info(std::string(LOG_TAG) + "Standard Vibrate");
    platform::DeviceInfo::Vibrate();
}

// Returns the cached vibrator handles, fetching them through the host activity when there are none
// yet or when the current bridge is not the one they came from.
HapticManager::Handles& HapticManager::Bridge() {
    NativeBridge& bridge = NativeBridge::Current();
    if (_handles.bridge == &bridge)
        return _handles;
    // Taken here rather than at start-up, so that a bridge failure is one of a call and the
    // next call tries again.
    Handles handles;
    const BridgeClass host = bridge.FindClass(NativeBridge::kHostActivityClass);
    handles.currentActivity = std::get<BridgeObject>(bridge.GetStaticField(host, "currentActivity"));
    handles.androidVibrator = std::get<BridgeObject>(
        bridge.Call(handles.currentActivity, "getSystemService", {std::string("vibrator")}));
    handles.bridge = &bridge;
    // Stored only once every lookup has succeeded, so a failure part-way leaves the former handles
    // untouched. Replacing the whole struct also replaces the effect class state tied to the
    // former bridge.
    _handles = std::move(handles);
    return _handles;
}

// Looked up only when an effect is needed, because the class does not exist on older Android
// versions. The flag is set after the lookup, so a failed one is tried again.
const BridgeClass& HapticManager::EffectClass(Handles& handles) {
    if (!handles.hasEffectClass) {
        handles.vibrationEffectClass = handles.bridge->FindClass(NativeBridge::kVibrationEffectClass);
        handles.hasEffectClass = true;
    }
    return handles.vibrationEffectClass;
}

void HapticManager::VibrateWithEffect(Handles& handles, BridgeValue effect) {
    // The handles keep a copy of the latest effect, taken before the original is moved into the
    // call.
    handles.vibrationEffect = effect;
    handles.bridge->Call(handles.androidVibrator, "vibrate", {std::move(effect)});
}

void HapticManager::AndroidVibrate(std::int64_t milliseconds) {
    Handles& handles = Bridge();
    handles.bridge->Call(handles.androidVibrator, "vibrate", {milliseconds});
}

void HapticManager::AndroidVibrate(std::int64_t milliseconds, std::int32_t amplitude) {
    // The older call has no strength argument, so at these API levels the amplitude is dropped and
    // only the duration counts.
    if (AndroidSDKVersion() <= kLegacyApiLevel) {
        AndroidVibrate(milliseconds);
        return;
    }
    Handles& handles = Bridge();
    BridgeValue effect =
        handles.bridge->CallStatic(EffectClass(handles), "createOneShot", {milliseconds, amplitude});
    VibrateWithEffect(handles, std::move(effect));
}

void HapticManager::AndroidVibrate(const std::vector<std::int64_t>& pattern, std::int32_t repeat) {
    const bool legacy = AndroidSDKVersion() <= kLegacyApiLevel;
    Handles& handles = Bridge();
    if (legacy) {
        handles.bridge->Call(handles.androidVibrator, "vibrate", {pattern, repeat});
        return;
    }
    BridgeValue effect =
        handles.bridge->CallStatic(EffectClass(handles), "createWaveform", {pattern, repeat});
    VibrateWithEffect(handles, std::move(effect));
}

void HapticManager::AndroidVibrate(const std::vector<std::int64_t>& pattern,
                                   const std::vector<std::int32_t>& amplitudes, std::int32_t repeat) {
    const bool legacy = AndroidSDKVersion() <= kLegacyApiLevel;
    Handles& handles = Bridge();
    // The older pattern call keeps the rhythm but ignores the amplitudes, so light and heavy
    // pulses differ only in length.
    if (legacy) {
        handles.bridge->Call(handles.androidVibrator, "vibrate", {pattern, repeat});
        return;
    }
    BridgeValue effect =
        handles.bridge->CallStatic(EffectClass(handles), "createWaveform", {pattern, amplitudes, repeat});
    VibrateWithEffect(handles, std::move(effect));
}

// Works even when haptics are switched off, so a vibration that is already running can still be
// stopped. Bridge errors are not caught here and reach the caller.
void HapticManager::AndroidCancelVibrations() {
    Handles& handles = Bridge();
    handles.bridge->Call(handles.androidVibrator, "cancel");
}

// Reads the API level from the three characters after the first dash in the system description, so
// "API-33 (x)" passes "33 " to the parser. A description with no dash, or with fewer than three
// characters after it, throws.
int HapticManager::AndroidSDKVersion() {
    if (_sdkVersion != -1)
        return _sdkVersion;
    const std::string& description = platform::DeviceInfo::operatingSystem();
    const std::size_t dash = description.find('-');
    if (dash == std::string::npos || description.size() - dash - 1 < 3)
        throw platform::FormatError("No API level in the operating-system description: " + description);
    const std::optional<std::int32_t> level =
        platform::TryParseInt32(std::string_view(description).substr(dash + 1, 3));
    if (!level)
        throw platform::FormatError("No API level in the operating-system description: " + description);
    // Cached only after a successful parse; a failure leaves -1, and the next call reads the
    // description again.
    _sdkVersion = *level;
    return _sdkVersion;
}
