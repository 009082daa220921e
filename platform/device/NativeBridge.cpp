/*
 * Plays an Android-like device in memory, answering class, field and method requests. A caller
 * finds a class, reads currentActivity, asks that activity for services and then calls methods on
 * the handles it gets. Field reads and calls first go through Record, which logs them and throws
 * if a failure is queued for the member, and then reach the branch for their class or object. Make
 * issues the handles and keeps them in objects_. Requests that match no branch end in Refuse,
 * which throws NativeBridgeError.
 */
#include "platform/device/NativeBridge.h"

#include <algorithm>
#include <utility>

#include "platform/device/DeviceState.h"

namespace platform {

namespace {
constexpr std::string_view kActivityClassName = "HostActivity";
constexpr std::string_view kVibratorClassName = "Vibrator";
constexpr std::string_view kEffectClassName = "VibrationEffect";
constexpr std::string_view kTelephonyClassName = "TelephonyManager";
constexpr std::string_view kContentResolverClassName = "ContentResolver";
constexpr std::string_view kNotificationManagerClassName = "NotificationManagerCompat";
constexpr std::string_view kTelephonyService = "phone";
constexpr std::string_view kSettingsIdName = "android_id";
constexpr std::int32_t kPermissionGranted = 0;
constexpr std::int32_t kPermissionDenied = -1;

std::string ObjectText(const BridgeObject& object) {
    return object.isNull() ? "null" : object.className + "#" + std::to_string(object.id);
}

// The suffix follows each number, so the values 0 and 200 with "L" read "[0L, 200L]".
template <class T>
std::string ArrayText(const std::vector<T>& values, const char* suffix) {
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            out += ", ";
        out += std::to_string(values[i]) + suffix;
    }
    return out + "]";
}

// The kinds of the arguments, for matching a call against the signatures the device has.
template <class... Kinds>
bool Takes(const std::vector<BridgeValue>& args) {
    // The count is checked first because the fold below indexes args once per expected kind. With
    // no kinds, only an empty list matches.
    if (args.size() != sizeof...(Kinds))
        return false;
    std::size_t i = 0;
    // A fold over && runs left to right and stops at the first mismatch, so i++ pairs each kind
    // with its own argument. Kinds must match exactly: an int32 is not accepted where an int64 is
    // expected.
    return (std::holds_alternative<Kinds>(args[i++]) && ...);
}

// Being noreturn, it can stand as the last statement of functions that return a value.
[[noreturn]] void Refuse(std::string message) {
    throw NativeBridgeError(std::move(message));
}

// Builds a temporary BridgeCall so that error texts read like logged calls. The kind Call makes
// the parentheses appear even without arguments.
std::string Signature(std::string_view target, std::string_view method,
                      const std::vector<BridgeValue>& args) {
    BridgeCall call{BridgeCallKind::Call, std::string(target), std::string(method), args};
    return call.ToString();
}
}  // namespace

// The text keeps the integer widths apart: 50 as an int32 reads "50", as an int64 "50L". Strings
// are quoted but not escaped. std::visit needs an overload for every alternative of BridgeValue,
// so a new alternative needs one here too.
std::string DescribeBridgeValue(const BridgeValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int32_t v) const { return std::to_string(v); }
        std::string operator()(std::int64_t v) const { return std::to_string(v) + "L"; }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(const std::vector<std::int64_t>& v) const { return ArrayText(v, "L"); }
        std::string operator()(const std::vector<std::int32_t>& v) const { return ArrayText(v, ""); }
        std::string operator()(const BridgeObject& o) const { return ObjectText(o); }
        std::string operator()(const std::vector<std::string>& v) const {
            std::string out = "[";
            for (std::size_t i = 0; i < v.size(); ++i)
                out += (i > 0 ? ", \"" : "\"") + v[i] + "\"";
            return out + "]";
        }
    };
    return std::visit(Visitor{}, value);
}

std::string BridgeCall::ToString() const {
    std::string out = target + "." + member;
    // A field read has no argument list, so it ends here as "Type.FIELD", while a call without
    // arguments reads "Type.method()".
    if (kind == BridgeCallKind::StaticField)
        return out;
    out += "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0)
            out += ", ";
        out += DescribeBridgeValue(args[i]);
    }
    return out + ")";
}

// The bridge belongs to the current DeviceState, so installing another state also switches
// handles, log and scripted answers.
NativeBridge& NativeBridge::Current() {
    return DeviceState::Current().bridge;
}

// Only known names give a BridgeClass. The lookup itself is not recorded, so it neither shows in
// the log nor uses up a queued failure.
BridgeClass NativeBridge::FindClass(std::string_view name) const {
    if (name != kHostActivityClass && name != kVibrationEffectClass && name != kContextCompatClass &&
        name != kNotificationManagerCompatClass && name != kContextClass && name != kSettingsSecureClass)
        Refuse("No native class named " + std::string(name));
    return BridgeClass{std::string(name)};
}

// Failures queue up: two entries for one member fail its next two uses, in the order they were
// added. The match is by member name alone, whatever the class or object.
void NativeBridge::FailNextCall(std::string member, std::string message) {
    failNext_.emplace_back(std::move(member), std::move(message));
}

void NativeBridge::SetAnswer(std::string member, BridgeValue answer) {
    // Replacing an existing entry keeps one answer per member, so the latest one is what
    // ScriptedAnswer finds.
    for (auto& [name, value] : answers_) {
        if (name == member) {
            value = std::move(answer);
            return;
        }
    }
    answers_.emplace_back(std::move(member), std::move(answer));
}

void NativeBridge::GrantPermission(std::string permission) {
    if (std::find(granted_.begin(), granted_.end(), permission) == granted_.end())
        granted_.push_back(std::move(permission));
}

// Returns a pointer into answers_, good only until that list changes. Null means that nothing is
// scripted, which differs from a scripted answer whose value is itself null.
const BridgeValue* NativeBridge::ScriptedAnswer(std::string_view member) const {
    for (const auto& [name, value] : answers_) {
        if (name == member)
            return &value;
    }
    return nullptr;
}

void NativeBridge::Record(BridgeCallKind kind, std::string target, std::string_view member,
                          const std::vector<BridgeValue>& args) {
    // Logged before the failure check, so a call that is made to fail still appears in the log.
    calls_.push_back(BridgeCall{kind, std::move(target), std::string(member), args});
    auto failing =
        std::find_if(failNext_.begin(), failNext_.end(), [&](const auto& f) { return f.first == member; });
    if (failing != failNext_.end()) {
        // The message is moved out before erase destroys its entry, and the entry is erased before
        // the throw, so each failure strikes once.
        std::string message = std::move(failing->second);
        failNext_.erase(failing);
        Refuse(std::move(message));
    }
}

// Every object gets the next id and is remembered, which is how Owns later recognises handles this
// bridge issued.
BridgeObject NativeBridge::Make(std::string className) {
    objects_.push_back(BridgeObject{nextId_++, std::move(className)});
    return objects_.back();
}

bool NativeBridge::Owns(const BridgeObject& object) const {
    return !object.isNull() && std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

BridgeValue NativeBridge::GetStaticField(const BridgeClass& type, std::string_view field) {
    // Recording comes first, so a queued failure wins over a scripted answer.
    Record(BridgeCallKind::StaticField, type.name, field, {});
    const BridgeValue* answer = ScriptedAnswer(field);
    if (type.name == kHostActivityClass && field == "currentActivity") {
        // The activity is created on the first read and reused after that. This happens even when
        // a scripted answer is returned in its place, so activity_ is set from then on.
        if (activity_.isNull())
            activity_ = Make(std::string(kActivityClassName));
        return answer ? *answer : BridgeValue(activity_);
    }
    if (type.name == kContextClass && field == "TELEPHONY_SERVICE")
        return answer ? *answer : BridgeValue(std::string(kTelephonyService));
    if (type.name == kSettingsSecureClass && field == "ANDROID_ID")
        return answer ? *answer : BridgeValue(std::string(kSettingsIdName));
    // A scripted answer does not make an unknown field readable; the class and field must match a
    // branch above.
    Refuse("No static field " + type.name + "." + std::string(field));
}

BridgeValue NativeBridge::CallStatic(const BridgeClass& type, std::string_view method,
                                     std::vector<BridgeValue> args) {
    Record(BridgeCallKind::StaticCall, type.name, method, args);
    if (type.name == kVibrationEffectClass)
        return CallEffectClass(method, args);
    return CallAndroidStatic(type, method, args);
}

BridgeValue NativeBridge::CallAndroidStatic(const BridgeClass& type, std::string_view method,
                                            const std::vector<BridgeValue>& args) {
    // Takes must stand before std::get in this condition: it proves the count and the kinds,
    // without which args[0] could be out of range or std::get could throw.
    if (type.name == kContextCompatClass && method == "checkSelfPermission" &&
        Takes<BridgeObject, std::string>(args) && std::get<BridgeObject>(args[0]) == activity_) {
        // A scripted answer overrides the granted list for every permission, since it is keyed by
        // the method name only.
        if (const BridgeValue* answer = ScriptedAnswer(method))
            return *answer;
        const auto& permission = std::get<std::string>(args[1]);
        const bool granted = std::find(granted_.begin(), granted_.end(), permission) != granted_.end();
        return granted ? kPermissionGranted : kPermissionDenied;
    }
    // The manager is made once and shared by later calls. Scripted answers are not consulted for
    // this method.
    if (type.name == kNotificationManagerCompatClass && method == "from" && Takes<BridgeObject>(args) &&
        std::get<BridgeObject>(args[0]) == activity_) {
        if (notificationManager_.isNull())
            notificationManager_ = Make(std::string(kNotificationManagerClassName));
        return notificationManager_;
    }
    // contentResolver_ is null until getContentResolver has run on the activity. The isNull test
    // keeps a null argument from matching it before then.
    if (type.name == kSettingsSecureClass && method == "getString" &&
        Takes<BridgeObject, std::string>(args) && std::get<BridgeObject>(args[0]) == contentResolver_ &&
        !contentResolver_.isNull()) {
        if (const BridgeValue* answer = ScriptedAnswer(method))
            return *answer;
        if (std::get<std::string>(args[1]) == kSettingsIdName)
            return std::string(kSettingsId);
        // Other setting names give a default BridgeValue instead of an error.
        return {};
    }
    Refuse("No static method " + Signature(type.name, method, args));
}

// The order of the checks matters. Handles not yet created are null, so a null object could equal
// one of them; refusing null and unknown objects first means that a match below is a real handle.
// Objects with no branch here, such as vibration effects, have no callable methods and reach the
// final refusal.
BridgeValue NativeBridge::Call(const BridgeObject& object, std::string_view method,
                               std::vector<BridgeValue> args) {
    Record(BridgeCallKind::Call, ObjectText(object), method, args);
    if (object.isNull())
        Refuse("Method " + std::string(method) + " called on the null object");
    if (!Owns(object))
        Refuse("Unknown native object " + ObjectText(object));
    if (object == activity_)
        return CallActivity(method, args);
    if (object == vibrator_)
        return CallVibrator(method, args);
    // Reading the device id is refused by default; scripting an answer for getDeviceId is what
    // makes it succeed.
    if (object == telephony_ && method == "getDeviceId" && args.empty()) {
        if (const BridgeValue* answer = ScriptedAnswer(method))
            return *answer;
        Refuse("Security error: reading the device id is not permitted to this application");
    }
    if (object == notificationManager_ && method == "areNotificationsEnabled" && args.empty()) {
        if (const BridgeValue* answer = ScriptedAnswer(method))
            return *answer;
        return true;
    }
    Refuse("No method " + Signature(ObjectText(object), method, args));
}

// Services and the content resolver are created on first request and kept, so repeated requests
// return the same handle, which Call then compares against. Scripted answers are not consulted
// here.
BridgeValue NativeBridge::CallActivity(std::string_view method, const std::vector<BridgeValue>& args) {
    if (method == "getSystemService" && Takes<std::string>(args)) {
        const auto& service = std::get<std::string>(args[0]);
        if (service == "vibrator") {
            if (vibrator_.isNull())
                vibrator_ = Make(std::string(kVibratorClassName));
            return vibrator_;
        }
        if (service == kTelephonyService) {
            if (telephony_.isNull())
                telephony_ = Make(std::string(kTelephonyClassName));
            return telephony_;
        }
        Refuse("No system service named " + service);
    }
    if (method == "getContentResolver" && args.empty()) {
        if (contentResolver_.isNull())
            contentResolver_ = Make(std::string(kContentResolverClassName));
        return contentResolver_;
    }
    // Only the arguments are checked. Nothing is granted by the request; checkSelfPermission
    // changes its result through GrantPermission or a scripted answer.
    if (method == "requestPermissions" && Takes<std::vector<std::string>, std::int32_t>(args)) {
        if (std::get<std::vector<std::string>>(args[0]).empty())
            Refuse("requestPermissions needs at least one permission");
        return {};
    }
    Refuse("No method " + Signature(ObjectText(activity_), method, args));
}

// Accepts cancel and three forms of vibrate: a duration, a pattern with a repeat index, or an
// effect object. Valid calls return a default value, and their only trace is the entry that Record
// made.
BridgeValue NativeBridge::CallVibrator(std::string_view method, const std::vector<BridgeValue>& args) {
    if (method == "cancel" && args.empty())
        return {};
    if (method == "vibrate") {
        if (Takes<std::int64_t>(args))
            return {};
        if (Takes<std::vector<std::int64_t>, std::int32_t>(args)) {
            const auto& pattern = std::get<std::vector<std::int64_t>>(args[0]);
            const std::int32_t repeat = std::get<std::int32_t>(args[1]);
            // For a pattern of three timings, -1 to 2 pass while -2 and 3 are refused; an empty
            // pattern allows only -1. The cast keeps the comparison signed: against an unsigned
            // size, -1 would turn into a huge number and be refused.
            if (repeat < -1 || repeat >= static_cast<std::int32_t>(pattern.size()))
                Refuse("The repeat index " + std::to_string(repeat) + " lies outside the pattern");
            return {};
        }
        if (Takes<BridgeObject>(args)) {
            const auto& effect = std::get<BridgeObject>(args[0]);
            // The handle must come from this bridge and be an effect, so passing the activity or
            // the vibrator itself is refused.
            if (!Owns(effect) || effect.className != kEffectClassName)
                Refuse("vibrate takes a vibration effect, not " + ObjectText(effect));
            return {};
        }
    }
    Refuse("No method " + Signature(ObjectText(vibrator_), method, args));
}

// Checks the arguments before calling Make, so a refused effect uses up no id. Unlike the
// services, each successful call creates a new object.
BridgeValue NativeBridge::CallEffectClass(std::string_view method, const std::vector<BridgeValue>& args) {
    if (method == "createOneShot" && Takes<std::int64_t, std::int32_t>(args)) {
        const std::int64_t milliseconds = std::get<std::int64_t>(args[0]);
        const std::int32_t amplitude = std::get<std::int32_t>(args[1]);
        if (milliseconds <= 0)
            Refuse("A one-shot vibration needs a positive duration, not " + std::to_string(milliseconds));
        // -1 is let through as a special value outside the range. Zero is refused here, although a
        // waveform accepts it as an amplitude.
        if (amplitude != -1 && (amplitude < 1 || amplitude > 255))
            Refuse("The amplitude " + std::to_string(amplitude) + " lies outside 1..255");
        return Make(std::string(kEffectClassName));
    }
    if (method == "createWaveform") {
        // These pointers bring both signatures to one set of checks. They borrow from args and
        // copy nothing. If timings stays null, neither signature matched and the call falls
        // through to the refusal at the end; if only amplitudes is null, the form without
        // amplitudes was used.
        const std::vector<std::int64_t>* timings = nullptr;
        const std::vector<std::int32_t>* amplitudes = nullptr;
        std::int32_t repeat = 0;
        if (Takes<std::vector<std::int64_t>, std::int32_t>(args)) {
            timings = &std::get<std::vector<std::int64_t>>(args[0]);
            repeat = std::get<std::int32_t>(args[1]);
        } else if (Takes<std::vector<std::int64_t>, std::vector<std::int32_t>, std::int32_t>(args)) {
            timings = &std::get<std::vector<std::int64_t>>(args[0]);
            amplitudes = &std::get<std::vector<std::int32_t>>(args[1]);
            repeat = std::get<std::int32_t>(args[2]);
        }
        if (timings) {
            // Zero timings pass; only negative ones are refused.
            if (std::any_of(timings->begin(), timings->end(), [](std::int64_t t) { return t < 0; }))
                Refuse("A waveform's timings must not be negative");
            if (amplitudes) {
                if (amplitudes->size() != timings->size())
                    Refuse("A waveform needs one amplitude per timing");
                if (std::any_of(amplitudes->begin(), amplitudes->end(),
                                [](std::int32_t a) { return a < 0 || a > 255; }))
                    Refuse("A waveform's amplitudes must lie within 0..255");
            }
            // The same rule as for a vibrate pattern: -1 or an index into the timings, so four
            // timings allow -1 to 3.
            if (repeat < -1 || repeat >= static_cast<std::int32_t>(timings->size()))
                Refuse("The repeat index " + std::to_string(repeat) + " lies outside the waveform");
            return Make(std::string(kEffectClassName));
        }
    }
    Refuse("No static method " + Signature(kVibrationEffectClass, method, args));
}

}  // namespace platform
