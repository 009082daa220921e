#pragma once
// Sequential integer ids from 0: action queues number their actions with one, debug-menu pages
// their buttons.

#include <cstdint>

namespace VeskaEngine {

class SimpleIntegerIdGenerator {
public:
    SimpleIntegerIdGenerator() = default;

    /// The next id (0, 1, 2, ...). Past the largest 32-bit value it wraps to the smallest.
    std::int32_t _pNew() {
        const std::int32_t id = _next;
        _next = static_cast<std::int32_t>(static_cast<std::uint32_t>(_next) + 1u);
        return id;
    }

    /// The next id is 0 again.
    void Reset() { _next = 0; }

private:
    std::int32_t _next = 0;
};

}  // namespace VeskaEngine
