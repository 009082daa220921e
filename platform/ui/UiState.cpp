/*
 * Holds the pointer to the installed state; it is never null, as installing null selects the
 * default.
 */
#include "platform/ui/UiState.h"

namespace platform {

namespace {
UiState g_default;
UiState* g_current = &g_default;
}  // namespace

UiState& UiState::Current() {
    return *g_current;
}

void UiState::Install(UiState* state) {
    g_current = state ? state : &g_default;
}

}  // namespace platform
