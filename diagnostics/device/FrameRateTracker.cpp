#include "diagnostics/device/FrameRateTracker.h"

#include "platform/core/Time.h"

namespace VeskaEngine {

void FrameRateTracker::Reset() {
    const float now = platform::Time::realTime();
    _frameCounter = 0;
    _currentFps = 0.0f;
    _lastMeasureTime = now;
    _nextMeasureTime = now + _measurePeriod;
}

void FrameRateTracker::Update() {
    ++_frameCounter;
    const float now = platform::Time::realTime();
    if (now <= _nextMeasureTime)
        return;
    // Divided by the time that really passed: the nominal period would count one frame too
    // many (the frame that ends the period lies beyond it).
    const float elapsed = now - _lastMeasureTime;
    if (elapsed > 0.0f)
        _currentFps = static_cast<float>(_frameCounter) / elapsed;
    _frameCounter = 0;
    _lastMeasureTime = now;
    _nextMeasureTime = now + _measurePeriod;
}

}  // namespace VeskaEngine
