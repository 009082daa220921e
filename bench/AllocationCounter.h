#pragma once
// Heap allocations made by the benchmark executable: AllocationCounter.cpp replaces the global
// operator new/delete (once per executable) and counts every allocation.

#include <benchmark/benchmark.h>

#include <cstdint>

namespace kelmo::bench {

/// Allocations made so far by the whole process.
std::uint64_t AllocationCount();

/// Counts the allocations made during its life and reports them per iteration as the counter
/// "allocs". Wrap the timed loop in one.
class AllocationCounter {
public:
    explicit AllocationCounter(benchmark::State& state) : state_(state), start_(AllocationCount()) {}
    ~AllocationCounter() {
        const double made = static_cast<double>(AllocationCount() - start_);
        state_.counters["allocs"] = benchmark::Counter(made, benchmark::Counter::kAvgIterations);
    }
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

private:
    benchmark::State& state_;
    std::uint64_t start_;
};

}  // namespace kelmo::bench
