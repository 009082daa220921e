/*
 * Reports the failed condition on stderr and then aborts, so control never returns to the caller.
 */
#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace platform::detail {

void AssertFailed(const char* expr, const char* file, int line, const char* message) {
    std::fprintf(stderr, "KELMO_ASSERT failed: %s at %s:%d %s\n", expr, file, line, message);
    std::abort();
}

}  // namespace platform::detail
