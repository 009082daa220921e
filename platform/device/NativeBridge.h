#pragma once
// NativeBridge: calls into the device's native code by name: classes, their static fields and
// static methods, and methods of the objects they hand out. Headless it is a stand-in that
// answers what the game's services ask of the device and records every field read and call
// with its arguments, so tests see exactly what was asked:
// - class `kHostActivityClass`, static field "currentActivity": the running activity;
// - activity."getSystemService"("vibrator"): the vibrator;
// - vibrator."vibrate"(long milliseconds), ."vibrate"(long[] pattern, int repeat),
//   ."vibrate"(effect), ."cancel"();
// - class `kVibrationEffectClass`: "createOneShot"(long milliseconds, int amplitude),
//   "createWaveform"(long[] timings, int repeat), "createWaveform"(long[] timings,
//   int[] amplitudes, int repeat): a new effect;
// - class `kContextCompatClass`: "checkSelfPermission"(activity, String permission): 0 when
//   granted, -1 when denied; every permission is denied until a test grants it
//   (`GrantPermission`), as on a fresh install;
// - activity."requestPermissions"(String[] permissions, int requestId): the request is recorded;
//   the user's answer never comes by itself;
// - class `kNotificationManagerCompatClass`: "from"(activity): the notification manager;
//   manager."areNotificationsEnabled"(): true;
// - class `kContextClass`, static field "TELEPHONY_SERVICE": "phone";
//   activity."getSystemService"("phone"): the telephony manager; telephony."getDeviceId"():
//   fails with a security error, as a current phone refuses it to ordinary apps;
// - class `kSettingsSecureClass`, static field "ANDROID_ID": "android_id";
//   activity."getContentResolver"(): the content resolver; "getString"(resolver, "android_id"):
//   `kSettingsId` (null for another setting).
// Anything else (an unknown class, field, method or service, arguments of the wrong kinds)
// raises NativeBridgeError, as do the values the device refuses: a one-shot of no time, an
// amplitude outside 1..255 (or -1, the device's default), a waveform whose amplitudes do not
// match its timings, negative timings, amplitudes outside 0..255, a repeat index outside
// -1..count-1. A test can make the next call of a name fail (`FailNextCall`) or script the
// answer of every call of a name (`SetAnswer`).

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/Errors.h"

namespace platform {

/// A failure inside the bridge or the native code it calls.
class NativeBridgeError : public Exception {
public:
    using Exception::Exception;
    const char* TypeName() const noexcept override { return "NativeBridgeError"; }
};

/// A native class, found by name.
struct BridgeClass {
    std::string name;
    friend bool operator==(const BridgeClass&, const BridgeClass&) = default;
};

/// A native object the bridge handed out; id 0 is the null object.
struct BridgeObject {
    std::int64_t id = 0;
    std::string className;
    bool isNull() const { return id == 0; }
    friend bool operator==(const BridgeObject&, const BridgeObject&) = default;
};

/// An argument or result: nothing, a boolean, an int, a long, a string, a long or int array, an
/// object, or a string array.
using BridgeValue =
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, std::string, std::vector<std::int64_t>,
                 std::vector<std::int32_t>, BridgeObject, std::vector<std::string>>;

/// "null", "true", "7", "40L", "\"vibrator\"", "[0L, 20L]", "[0, 40]", "VibrationEffect#3",
/// "[\"a\", \"b\"]".
std::string DescribeBridgeValue(const BridgeValue& value);

enum class BridgeCallKind { StaticField, StaticCall, Call };

struct BridgeCall {
    BridgeCallKind kind = BridgeCallKind::Call;
    /// The class name (static field or call) or the object's text ("Vibrator#2").
    std::string target;
    std::string member;
    std::vector<BridgeValue> args;

    /// "kelmo.platform.HostActivity.currentActivity", "Vibrator#2.vibrate(40L)".
    std::string ToString() const;
};

class NativeBridge {
public:
    static constexpr std::string_view kHostActivityClass = "kelmo.platform.HostActivity";
    static constexpr std::string_view kVibrationEffectClass = "android.os.VibrationEffect";
    static constexpr std::string_view kContextCompatClass = "android.support.v4.content.ContextCompat";
    static constexpr std::string_view kNotificationManagerCompatClass =
        "android.support.v4.app.NotificationManagerCompat";
    static constexpr std::string_view kContextClass = "android.content.Context";
    static constexpr std::string_view kSettingsSecureClass = "android.provider.Settings$Secure";
    /// The device's settings identifier ("android_id").
    static constexpr std::string_view kSettingsId = "5f3c1e9a7b2d4c80";

    NativeBridge() = default;
    NativeBridge(const NativeBridge&) = delete;
    NativeBridge& operator=(const NativeBridge&) = delete;

    /// The engine's bridge (a process default when no engine runs).
    static NativeBridge& Current();

    /// The class of that name; NativeBridgeError when the device has none.
    BridgeClass FindClass(std::string_view name) const;
    BridgeValue GetStaticField(const BridgeClass& type, std::string_view field);
    BridgeValue CallStatic(const BridgeClass& type, std::string_view method,
                           std::vector<BridgeValue> args = {});
    BridgeValue Call(const BridgeObject& object, std::string_view method, std::vector<BridgeValue> args = {});

    /// Every field read and call so far, in order (those that failed too).
    const std::vector<BridgeCall>& calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    /// The next field read or call of `member` raises NativeBridgeError with `message`.
    void FailNextCall(std::string member, std::string message = "the native call failed");
    /// Every later read of the static fields above, or call of "checkSelfPermission",
    /// "getString", "getDeviceId" or "areNotificationsEnabled", named `member` and accepted by
    /// the device, answers `answer` instead of the stand-in's own answer.
    void SetAnswer(std::string member, BridgeValue answer);
    /// The user granted `permission`.
    void GrantPermission(std::string permission);

private:
    BridgeObject Make(std::string className);
    void Record(BridgeCallKind kind, std::string target, std::string_view member,
                const std::vector<BridgeValue>& args);
    BridgeValue CallVibrator(std::string_view method, const std::vector<BridgeValue>& args);
    BridgeValue CallEffectClass(std::string_view method, const std::vector<BridgeValue>& args);
    BridgeValue CallActivity(std::string_view method, const std::vector<BridgeValue>& args);
    BridgeValue CallAndroidStatic(const BridgeClass& type, std::string_view method,
                                  const std::vector<BridgeValue>& args);
    /// The scripted answer of `member`, when there is one.
    const BridgeValue* ScriptedAnswer(std::string_view member) const;
    bool Owns(const BridgeObject& object) const;

    std::vector<BridgeCall> calls_;
    std::vector<BridgeObject> objects_;
    BridgeObject activity_;
    BridgeObject vibrator_;
    BridgeObject telephony_;
    BridgeObject contentResolver_;
    BridgeObject notificationManager_;
    std::vector<std::string> granted_;
    std::vector<std::pair<std::string, BridgeValue>> answers_;
    std::int64_t nextId_ = 1;
    std::vector<std::pair<std::string, std::string>> failNext_;
};

}  // namespace platform
