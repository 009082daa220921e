/*
 * Reads and sets the clock values in the installed TimeState; nothing here advances them. Values
 * are stored as doubles and mostly narrowed to float on return.
 */
#include "platform/core/Time.h"

#include <string>

#include "platform/core/Log.h"

namespace platform {

float Time::unscaledDeltaTime() {
    const TimeState& s = State();
    return static_cast<float>(s.inPhysicsStep ? s.fixedStep : s.unscaledDeltaTime);
}
float Time::time() {
    // At 131,072 seconds a float can only step by 1/64 second, about a frame at 60 Hz;
    // timeAsDouble() avoids that loss.
    return static_cast<float>(timeAsDouble());
}
double Time::timeAsDouble() {
    const TimeState& s = State();
    return s.inPhysicsStep ? s.fixedTime : s.time;
}
float Time::unscaledTime() {
    // Unlike time(), this does not switch to the fixed time inside a physics step.
    return static_cast<float>(State().unscaledTime);
}
double Time::unscaledTimeAsDouble() {
    return State().unscaledTime;
}
float Time::realTime() {
    return static_cast<float>(State().realTime);
}
double Time::realTimeAsDouble() {
    return State().realTime;
}
float Time::timeScale() {
    return static_cast<float>(State().timeScale);
}
void Time::SetTimeScale(float scale) {
    // The negated test also refuses NaN, for which every ordered comparison is false.
    if (!(scale >= 0.0f)) {
        Log::Error("Time scale must be zero or positive: " + std::to_string(scale));
        return;
    }
    State().timeScale = scale;
}
std::int64_t Time::frameCount() {
    return State().frameCount;
}
float Time::fixedStep() {
    return static_cast<float>(State().fixedStep);
}
void Time::SetFixedStep(float step) {
    if (!(step > 0.0f)) {
        Log::Error("Fixed step must be positive: " + std::to_string(step));
        return;
    }
    State().fixedStep = step;
}
float Time::fixedTime() {
    return static_cast<float>(State().fixedTime);
}
bool Time::inPhysicsStep() {
    return State().inPhysicsStep;
}

}  // namespace platform
