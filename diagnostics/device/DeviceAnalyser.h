#pragma once
// DeviceAnalyser: scores the device from its processor count, system memory and graphics
// memory (SystemInfo) against a fixed table of benchmark devices, in ascending order. Each
// measure is interpolated linearly between the two rows around it, scaled from zero below the
// first row and in proportion above the last (scores above the last row's are possible); the
// overall score is the mean of the three. All arithmetic is real: no figure is rounded before
// the end. Scores are 0 until `CalculateScores` runs.

#include <vector>

class DeviceAnalyser {
public:
    struct Benchmark {
        Benchmark(int benchmarkScore, int numProcessors, int systemMemory, int graphicsMemory)
            : _benchmarkScore(benchmarkScore),
              _numProcessors(numProcessors),
              _systemMemory(systemMemory),
              _graphicsMemory(graphicsMemory) {}

        int _benchmarkScore;
        int _numProcessors;
        /// Megabytes.
        int _systemMemory;
        /// Megabytes.
        int _graphicsMemory;
    };

    /// The table in use.
    static const std::vector<Benchmark> ANDROID_BENCHMARKS;
    /// Kept for the other mobile platform; not consulted here.
    static const std::vector<Benchmark> IOS_BENCHMARKS;

    /// Scores the current device against ANDROID_BENCHMARKS.
    void CalculateScores();
    /// Scores the given figures against `table`; an empty table leaves the scores as they are.
    void CalculateScores(const std::vector<Benchmark>& table, int numProcessors, int systemMemory,
                         int graphicsMemory);

    float _pOverallScore() const { return _overallScore; }
    float _pProcessorScore() const { return _processorScore; }
    float _pRAMScore() const { return _ramScore; }
    float _pGraphicsRAMScore() const { return _graphicsRamScore; }

private:
    float _overallScore = 0.0f;
    float _processorScore = 0.0f;
    float _ramScore = 0.0f;
    float _graphicsRamScore = 0.0f;
};
