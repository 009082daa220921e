#pragma once
// The device's wall clock: UTC now, the local time-zone offset and a millisecond tick count.
// Headless runs use the settable clock, which advances only when told (the engine advances
// it with its frames), so every run repeats; a real-time host reads the system clock.

#include <cstdint>
#include <memory>

namespace platform {

/// 100-nanosecond ticks, counted from 0001-01-01 00:00:00.
using Ticks = std::int64_t;

class DeviceClock {
public:
    static constexpr Ticks kTicksPerMillisecond = 10'000;
    static constexpr Ticks kTicksPerSecond = 10'000'000;
    /// Ticks of 1970-01-01 00:00:00 UTC.
    static constexpr Ticks kUnixEpochTicks = 621'355'968'000'000'000;

    virtual ~DeviceClock() = default;
    /// Current UTC time in ticks since 0001-01-01.
    virtual Ticks UtcNowTicks() const = 0;
    /// Offset of local time from UTC (local = UTC + offset).
    virtual Ticks TimeZoneOffsetTicks() const = 0;
    /// Milliseconds since the device started (wraps like a 32-bit tick count would not: 64-bit).
    virtual std::int64_t TickCountMilliseconds() const = 0;
};

/// A clock that reads what it was set to; `Advance` moves every reading forward.
class SettableDeviceClock final : public DeviceClock {
public:
    /// Starts at 2026-01-01 00:00:00 UTC, offset zero, tick count zero.
    SettableDeviceClock();
    Ticks UtcNowTicks() const override { return utcNow_; }
    Ticks TimeZoneOffsetTicks() const override { return offset_; }
    std::int64_t TickCountMilliseconds() const override { return tickCount_ / kTicksPerMillisecond; }

    void SetUtcNowTicks(Ticks utc) { utcNow_ = utc; }
    void SetTimeZoneOffsetTicks(Ticks offset) { offset_ = offset; }
    void SetTickCountMilliseconds(std::int64_t ms) { tickCount_ = ms * kTicksPerMillisecond; }
    void Advance(Ticks delta) {
        utcNow_ += delta;
        tickCount_ += delta;
    }

private:
    Ticks utcNow_;
    Ticks offset_ = 0;
    Ticks tickCount_ = 0;
};

/// The host's real clocks.
class SystemDeviceClock final : public DeviceClock {
public:
    Ticks UtcNowTicks() const override;
    Ticks TimeZoneOffsetTicks() const override;
    std::int64_t TickCountMilliseconds() const override;
};

/// Static access to the current engine's device clock (the system clock when no engine runs).
class Clock {
public:
    static Ticks UtcNowTicks();
    static Ticks LocalNowTicks() { return UtcNowTicks() + TimeZoneOffsetTicks(); }
    static Ticks TimeZoneOffsetTicks();
    static std::int64_t TickCountMilliseconds();

    /// The clock the facade forwards to; the engine installs its own and removes it when it ends.
    static void Install(DeviceClock* clock);
    static DeviceClock& Current();
};

}  // namespace platform
