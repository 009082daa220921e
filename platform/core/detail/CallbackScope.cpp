/*
 * Keeps one process-wide pointer to the current keeper, which is null until Install sets it.
 */
#include "platform/core/detail/CallbackScope.h"

namespace platform::detail {

namespace {
CallbackKeeper* g_keeper = nullptr;
}  // namespace

CallbackKeeper* CallbackKeeper::Current() noexcept {
    return g_keeper;
}

void CallbackKeeper::Install(CallbackKeeper* keeper) noexcept {
    g_keeper = keeper;
}

}  // namespace platform::detail
