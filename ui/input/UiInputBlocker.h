#pragma once
// UiInputBlocker: lets any number of parties switch off all UI input for a while. Each party
// holds a request under its own identity; while at least one is held the event system that was
// current when the first request came in is disabled, and it is enabled again once the last
// request is withdrawn. An event system that becomes current meanwhile is left alone.

#include <string_view>

#include "foundation/requests/BooleanStateRequests.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiEventSystem.h"

namespace VeskaEngine {

class UiInputBlocker {
public:
    static constexpr std::string_view LOG_TAG = "[UiInputBlocker] ";

    UiInputBlocker() = delete;

    /// True while the event system this blocker disabled is alive.
    static bool _pIsInputBlocked();
    /// `wantBlocked`: adds (or updates) the request of `requester`; otherwise withdraws it,
    /// whatever its priority.
    static void RequestInputBlocked(bool wantBlocked, const BooleanStateRequests::Source& requester,
                                    int priority);
    /// Applies the state directly (the requests' setter).
    static void SetInputBlocked(bool wantBlocked);

private:
    static BooleanStateRequests& BlockRequests();

    static platform::Ref<platform::UiEventSystem> _blockedEventSystem;
};

}  // namespace VeskaEngine
