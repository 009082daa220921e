#pragma once
// FrameRateTracker: frames per second, measured about every `_measurePeriod` seconds of real
// time. The owner calls `Update` once per frame; once the period has ended, the frames counted
// since the last measurement (or since start-up, or `Reset`) are divided by the real time that
// passed meanwhile, so the figure is the true rate and not one off by the frame that ends the
// period. The first `Update` after construction measures at once (the period ends at 0).

namespace VeskaEngine {

class FrameRateTracker {
public:
    static constexpr float MEASURE_PERIOD_DEFAULT = 0.5f;

    FrameRateTracker() = default;
    /// A period of 0 or below becomes MEASURE_PERIOD_DEFAULT.
    explicit FrameRateTracker(float measurePeriod)
        : _measurePeriod(measurePeriod > 0.0f ? measurePeriod : MEASURE_PERIOD_DEFAULT) {}

    /// Counter and rate to 0; the period ends one period from now.
    void Reset();
    void Update();

    float _pCurrentFps() const { return _currentFps; }
    float _pMeasurePeriod() const { return _measurePeriod; }

private:
    float _measurePeriod = MEASURE_PERIOD_DEFAULT;
    int _frameCounter = 0;
    float _nextMeasureTime = 0.0f;
    /// Real time of the last measurement (start-up, or `Reset`).
    float _lastMeasureTime = 0.0f;
    float _currentFps = 0.0f;
};

}  // namespace VeskaEngine
