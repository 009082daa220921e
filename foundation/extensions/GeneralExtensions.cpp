/*
 * Small helpers that work on components, type records, colours and text. The delayed calls take
 * two routes: scaled-time calls are forwarded to the component's own timer methods, while
 * real-time and frame-count calls start a coroutine on the component that checks its clock once
 * per frame. Both coroutines skip the delegate if it is no longer callable when the wait ends. The
 * remaining functions keep no state and work only on their arguments.
 */
#include "foundation/extensions/GeneralExtensions.h"

#include <cmath>
#include <limits>

#include "platform/core/Time.h"

namespace Extensions {

namespace detail {

void LogMissingPrefab(std::string_view name) {
    platform::Log::Error(platform::Format("Couldn't load prefab \"{0}\" from resources", name));
}

void LogMissingComponent(const platform::SceneObject& instance, const std::string& componentType) {
    platform::Log::Error(platform::Format("Object \"{0}\" does not have component \"{1}\" attached",
                                          instance.ToString(), componentType));
}

}  // namespace detail

namespace {

// Clamps before casting because converting an out-of-range or NaN float to an integer is undefined
// in C++. The upper limit is compared as 2147483648, since a float cannot hold 2147483647 exactly.
std::int32_t TruncateToInt32(float value) {
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0f)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// A channel of 0.5 gives 127.5, which truncates to 127 and prints as "7F". Channels are not
// clamped to 1, so 2.0 gives 510 and the three digits "1FE".
std::string ChannelHex(float channel) {
    return platform::FormatNumber(TruncateToInt32(channel * 255.0f), "X2");
}

void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
    // The search resumes after the inserted text, so a replacement that contains `what` is not
    // replaced again.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

void CallIfAlive(const DInvokedFunction& method) {
    if (method.IsCallable())
        method();
}

}  // namespace

std::string ToRGBHash(platform::Color colour) {
    return "#" + ChannelHex(colour.r) + ChannelHex(colour.g) + ChannelHex(colour.b);
}

bool Is(const platform::TypeInfo& target, const platform::TypeInfo& type) {
    // Starts at the base, which is why a type is not its own base. Records are compared by
    // address, so both arguments must refer to the shared record of their type.
    for (const platform::TypeInfo* base = target.base; base; base = base->base) {
        if (base == &type)
            return true;
    }
    return false;
}

std::string PrintFormatXML(std::string_view xml) {
    std::string text(xml);
    // Neither replacement contains an angle bracket, so the second pass leaves the first one's
    // output intact. Ampersands are not escaped.
    ReplaceAll(text, "<", "&lt;");
    ReplaceAll(text, ">", "&gt;");
    return text;
}

void Invoke(platform::Component& mb, const DInvokedFunction& method, float time) {
    mb.Invoke(method, time);
}

void InvokeRepeating(platform::Component& mb, const DInvokedFunction& method, float time, float repeatRate) {
    mb.InvokeRepeating(method, time, repeatRate);
}

void InvokeRepeating(platform::Component& mb, const DInvokedFunction& method, float interval) {
    InvokeRepeating(mb, method, interval, interval);
}

void CancelInvoke(platform::Component& mb, const DInvokedFunction& method) {
    mb.CancelInvoke(method);
}

platform::RoutineHandle Invoke_TimeScaleIndependent(platform::Component& mb, DInvokedFunction method,
                                                    float time) {
    return mb.StartRoutine(_Invoke_TimeScaleIndependent(std::move(method), time));
}

platform::RoutineHandle Invoke_AfterFrames(platform::Component& mb, DInvokedFunction method, int frames) {
    return mb.StartRoutine(_Invoke_AfterFrames(std::move(method), frames));
}

// The delegate is taken by value so that it lives in the coroutine frame; a reference could dangle
// once the starting function has returned.
platform::Routine _Invoke_TimeScaleIndependent(DInvokedFunction method, float time) {
    const float start = platform::Time::realTime();
    for (;;) {
        // Tested before the first wait, so a time of 0 or less needs no extra frame.
        if (!(platform::Time::realTime() < start + time)) {
            CallIfAlive(method);
            co_return;
        }
        co_await platform::NextFrame();
    }
}

platform::Routine _Invoke_AfterFrames(DInvokedFunction method, int frames) {
    const std::int64_t start = platform::Time::frameCount();
    for (;;) {
        // Started at frame 100 with `frames` 2, this calls the delegate at frame 102.
        if (platform::Time::frameCount() >= start + frames) {
            CallIfAlive(method);
            co_return;
        }
        co_await platform::NextFrame();
    }
}

}  // namespace Extensions
