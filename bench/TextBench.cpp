// Cost of the default text of doubles and of parsing it back, 100,000 values per run.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/text/NumberParse.h"
#include "platform/text/NumberText.h"

namespace {

// Measures number formatting and parsing over one shared kind of input: a vector of doubles of
// widely varying magnitude, generated before the timer starts. Two benchmarks turn the values into
// text, by default and with two fixed decimals, and the third parses text that the default
// formatter produced.
constexpr int kCount = 100'000;

std::vector<double> Values() {
    // The fixed seed gives the engine the same sequence in each call, so runs can be compared.
    std::mt19937_64 random(12345);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-8, 12);
    std::vector<double> values;
    values.reserve(kCount);
    for (int i = 0; i < kCount; ++i) {
        // Scaling by a random power of ten varies the length of the text: a mantissa of -0.5 with
        // exponent 3 gives -500, with -8 it gives -0.000000005.
        values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
    }
    return values;
}

void BM_FormatDoubles(benchmark::State& state) {
    const auto values = Values();
    for (auto _ : state) {
        for (double v : values) {
            benchmark::DoNotOptimize(platform::ToText(v));
        }
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_FormatDoubles)->Unit(benchmark::kMillisecond);

void BM_FormatDoublesFixedTwo(benchmark::State& state) {
    const auto values = Values();
    for (auto _ : state) {
        for (double v : values) {
            benchmark::DoNotOptimize(platform::FormatNumber(v, "F2"));
        }
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_FormatDoublesFixedTwo)->Unit(benchmark::kMillisecond);

void BM_ParseDoubles(benchmark::State& state) {
    std::vector<std::string> texts;
    for (double v : Values()) {
        // The texts are made ahead of the loop, so formatting is not counted as parsing time.
        texts.push_back(platform::ToText(v));
    }
    for (auto _ : state) {
        for (const auto& text : texts) {
            benchmark::DoNotOptimize(platform::TryParseDouble(text));
        }
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ParseDoubles)->Unit(benchmark::kMillisecond);

}  // namespace
