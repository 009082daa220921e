#pragma once
// ScreenOverlayRequests: prioritised on/off requests that show or end one popup overlay. The
// highest-priority request decides; a disagreeing tie, and no request at all, give the default
// state (false: the overlay is ended). Shows go through the registered screen facade.

#include "foundation/requests/BooleanStateRequests.h"
#include "platform/core/Ref.h"
#include "ui/screens/ScreenBase.h"

namespace VeskaEngine {

class ScreenOverlayRequests : public BooleanStateRequests {
public:
    static constexpr const char* LOG_TAG = "[ScreenOverlayRequests] ";

    ScreenOverlayRequests(const platform::Ref<ScreenBase<>>& overlay, ERequestField requestIdFields);
    ScreenOverlayRequests(DSetState setState, DGetState getState, bool defaultState,
                          ERequestField requestIdFields)
        : BooleanStateRequests(std::move(setState), std::move(getState), defaultState, requestIdFields) {}

    /// Shows a hidden overlay as a popup (an error without a facade) or ends a showing one.
    static void SetOverlayState(const platform::Ref<ScreenBase<>>& overlay, bool wantShowing);
    static bool GetOverlayState(const platform::Ref<ScreenBase<>>& overlay);
};

}  // namespace VeskaEngine
