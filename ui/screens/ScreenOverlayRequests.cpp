/*
 * Turns boolean requests into showing or ending one popup overlay. The base class gets two
 * accessors bound to the overlay at construction, and the state is read from the screen itself
 * each time, so an overlay closed by other means is seen as not showing.
 */
#include "ui/screens/ScreenOverlayRequests.h"

#include <string>

#include "platform/core/Log.h"
#include "runtime/startup/Facades.h"
#include "ui/screens/ScreenFacade.h"

namespace VeskaEngine {

namespace {
// Keys of the two accessors; the overlay's instance id tells the request sets apart.
constexpr std::uint64_t kSetKey = 0x5343524e53455400ull;
constexpr std::uint64_t kGetKey = 0x5343524e47455400ull;
}  // namespace

// Request sets made for the same overlay get equal keys. The cast to 32 unsigned bits keeps a
// negative id out of the key's upper half: -1 becomes 0xFFFFFFFF.
ScreenOverlayRequests::ScreenOverlayRequests(const platform::Ref<ScreenBase<>>& overlay,
                                             ERequestField requestIdFields)
    : BooleanStateRequests(DSetState::Keyed(kSetKey ^ static_cast<std::uint32_t>(overlay.InstanceId()),
                                            [overlay](bool state) { SetOverlayState(overlay, state); }),
                           DGetState::Keyed(kGetKey ^ static_cast<std::uint32_t>(overlay.InstanceId()),
                                            [overlay] { return GetOverlayState(overlay); }),
                           false, requestIdFields) {}

void ScreenOverlayRequests::SetOverlayState(const platform::Ref<ScreenBase<>>& overlay, bool wantShowing) {
    if (!overlay)
        return;
    const bool showing = overlay->_pIsShowing();
    // Acts only when the wanted and actual states differ, so a repeated request does not ask for a
    // second flow.
    if (!showing && wantShowing) {
        platform::Ref<ScreenFacade> facade = Facades<ScreenFacade>::Instance();
        if (!facade) {
            platform::Log::Error(std::string(LOG_TAG) + "SetOverlayState: Screen Facade not found");
            return;
        }
        // The result is not used: if no flow is free, the overlay stays hidden and GetOverlayState
        // keeps returning false.
        facade->ShowPopupOverlay(overlay, {}, {});
    } else if (showing && !wantShowing) {
        overlay->EndFlow();
    }
}

bool ScreenOverlayRequests::GetOverlayState(const platform::Ref<ScreenBase<>>& overlay) {
    return overlay && overlay->_pIsShowing();
}

}  // namespace VeskaEngine
