#pragma once
// KELMO_ASSERT guards our own invariants only: it aborts in debug and test builds and is
// compiled out in release. Input, content and the system's reported errors never use it.

namespace platform::detail {
[[noreturn]] void AssertFailed(const char* expr, const char* file, int line, const char* message);
}

#ifdef KELMO_NO_ASSERT
#define KELMO_ASSERT(cond, ...) ((void)0)
#else
#define KELMO_ASSERT(cond, ...) \
    ((cond) ? (void)0 : ::platform::detail::AssertFailed(#cond, __FILE__, __LINE__, "" __VA_ARGS__))
#endif
