#include "foundation/random/RandomWeightedOnProbability.h"

#include <atomic>

#include "platform/core/DeviceClock.h"

namespace VeskaEngine::detail {

std::uint32_t NextWeightedPickerSeed() {
    static std::atomic<std::uint32_t> sequence{0};
    const auto ticks = static_cast<std::uint32_t>(platform::Clock::TickCountMilliseconds());
    // The golden-ratio step spreads consecutive numbers over the whole seed range; the first
    // picker of a run is seeded with the tick count itself.
    return ticks + sequence.fetch_add(1, std::memory_order_relaxed) * 0x9E3779B9u;
}

}  // namespace VeskaEngine::detail
