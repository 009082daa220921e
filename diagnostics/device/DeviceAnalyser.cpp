/*
 * Turns three hardware figures into scores by placing each one on a benchmark table. The
 * parameterless `CalculateScores` reads the device's facts and hands them to the overload, which
 * runs `Score` once per column and stores the results and their mean. `Score` picks the column
 * through a member pointer, so one routine serves all three measures.
 */
#include "diagnostics/device/DeviceAnalyser.h"

#include "platform/device/SystemInfo.h"

const std::vector<DeviceAnalyser::Benchmark> DeviceAnalyser::ANDROID_BENCHMARKS = {
    {250, 2, 500, 128},
    {500, 4, 2000, 512},
    {1000, 8, 3000, 1024},
};

const std::vector<DeviceAnalyser::Benchmark> DeviceAnalyser::IOS_BENCHMARKS = {
    {250, 1, 500, 128},
    {1000, 2, 1000, 250},
};

namespace {

using Column = int DeviceAnalyser::Benchmark::*;

// Real arithmetic throughout: the table's figures are integers, and dividing them as integers
// would flatten every fraction to 0.
double Score(const std::vector<DeviceAnalyser::Benchmark>& table, Column column, int value) {
    const double v = value;
    const auto& first = table.front();
    if (v <= first.*column)
        return v / (first.*column) * first._benchmarkScore;
    for (std::size_t i = 1; i < table.size(); ++i) {
        const auto& low = table[i - 1];
        const auto& high = table[i];
        if (v <= high.*column) {
            // The earlier rows have been ruled out, so low < v <= high and the divisor is above
            // zero. With 6 processors on the Android table: (6 - 4) / (8 - 4) = 0.5, giving 500 +
            // 0.5 * 500 = 750.
            const double fraction =
                (v - low.*column) / (static_cast<double>(high.*column) - static_cast<double>(low.*column));
            return low._benchmarkScore + fraction * (high._benchmarkScore - low._benchmarkScore);
        }
    }
    const auto& last = table.back();
    // No upper cap: 16 processors against the last row's 8 give 2000.
    return v / (last.*column) * last._benchmarkScore;
}

}  // namespace

void DeviceAnalyser::CalculateScores() {
    const platform::SystemFacts& facts = platform::SystemInfo::facts();
    CalculateScores(ANDROID_BENCHMARKS, facts.processorCount, facts.systemMemoryMB, facts.graphicsMemoryMB);
}

void DeviceAnalyser::CalculateScores(const std::vector<Benchmark>& table, int numProcessors, int systemMemory,
                                     int graphicsMemory) {
    // `Score` reads the front and back rows, which an empty table does not have.
    if (table.empty())
        return;
    const double processor = Score(table, &Benchmark::_numProcessors, numProcessors);
    const double ram = Score(table, &Benchmark::_systemMemory, systemMemory);
    const double graphicsRam = Score(table, &Benchmark::_graphicsMemory, graphicsMemory);
    _processorScore = static_cast<float>(processor);
    _ramScore = static_cast<float>(ram);
    _graphicsRamScore = static_cast<float>(graphicsRam);
    _overallScore = static_cast<float>((processor + ram + graphicsRam) / 3.0);
}
