/*
 * Supplies time readings through a static facade that forwards to the installed clock, or to a
 * lazily built system clock when none is installed. The system clock converts the host's readings
 * to ticks.
 */
#include "platform/core/DeviceClock.h"

#include <chrono>
#include <ctime>

namespace platform {

namespace {
DeviceClock* g_installed = nullptr;

SystemDeviceClock& SystemClock() {
    static SystemDeviceClock clock;
    return clock;
}
}  // namespace

// 2026-01-01 00:00:00 UTC is 1767225600 s after the Unix epoch.
SettableDeviceClock::SettableDeviceClock() : utcNow_(kUnixEpochTicks + 1'767'225'600LL * kTicksPerSecond) {}

Ticks SystemDeviceClock::UtcNowTicks() const {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    // One microsecond is 10 ticks of 100 ns.
    return kUnixEpochTicks + std::chrono::duration_cast<std::chrono::microseconds>(since).count() * 10;
}

Ticks SystemDeviceClock::TimeZoneOffsetTicks() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The offset is in seconds east of UTC, daylight saving included: UTC+2 gives 7200 s, or
    // 72,000,000,000 ticks.
    return static_cast<Ticks>(local.tm_gmtoff) * kTicksPerSecond;
}

std::int64_t SystemDeviceClock::TickCountMilliseconds() const {
    // A steady clock never jumps when the wall clock is changed.
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
}

void Clock::Install(DeviceClock* clock) {
    // The pointer is not owned; null restores the system clock.
    g_installed = clock;
}
DeviceClock& Clock::Current() {
    return g_installed ? *g_installed : SystemClock();
}
Ticks Clock::UtcNowTicks() {
    return Current().UtcNowTicks();
}
Ticks Clock::TimeZoneOffsetTicks() {
    return Current().TimeZoneOffsetTicks();
}
std::int64_t Clock::TickCountMilliseconds() {
    return Current().TickCountMilliseconds();
}

}  // namespace platform
