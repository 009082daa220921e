#pragma once
// Frame time. `deltaTime` and `time` are scaled by `timeScale`; inside a physics step they
// read the fixed step and the fixed time. `realTime` is the time since start-up on the
// host's clock (> 0 from the first frame); with the fixed-step clock it advances by one frame
// step per frame, so headless runs repeat.

#include <cstdint>

namespace platform {

struct TimeState {
    double frameStep = 1.0 / 60.0;  // fixed-step clock: real seconds per frame
    double fixedStep = 0.02;
    double timeScale = 1.0;
    double deltaTime = 0.0;
    double unscaledDeltaTime = 0.0;
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double realTime = 0.0;
    std::int64_t frameCount = 0;
    bool inPhysicsStep = false;
};

class Time {
public:
    // Inline: most per-frame callbacks read it.
    static float deltaTime() {
        const TimeState& s = State();
        return static_cast<float>(s.inPhysicsStep ? s.fixedStep : s.deltaTime);
    }
    static float unscaledDeltaTime();
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    static float realTime();
    static double realTimeAsDouble();
    static float timeScale();
    /// Negative scales are refused (logged) and leave the scale unchanged.
    static void SetTimeScale(float scale);
    static std::int64_t frameCount();
    static float fixedStep();
    static void SetFixedStep(float step);
    static float fixedTime();
    static bool inPhysicsStep();

    static TimeState& State() { return *installed_; }
    /// Makes `state` the one read; null goes back to the default state, read while no engine runs.
    static void Install(TimeState* state) { installed_ = state ? state : &defaultState_; }

private:
    // Constant initialised, so that State() needs no check: every per-frame callback reads it.
    static inline constinit TimeState defaultState_{};
    static inline constinit TimeState* installed_ = &defaultState_;
};

}  // namespace platform
