/*
 * Switches UI input off and on by disabling the current event system. Requests are collected in
 * one BooleanStateRequests object, which applies the result through SetInputBlocked and reads it
 * back through _pIsInputBlocked. The stored event system reference is both the blocked state and
 * the object to enable again.
 */
#include "ui/input/UiInputBlocker.h"

#include <string>

#include "platform/core/Log.h"

namespace VeskaEngine {

platform::Ref<platform::UiEventSystem> UiInputBlocker::_blockedEventSystem;

BooleanStateRequests& UiInputBlocker::BlockRequests() {
    static BooleanStateRequests requests(BooleanStateRequests::DSetState(&UiInputBlocker::SetInputBlocked),
                                         BooleanStateRequests::DGetState(&UiInputBlocker::_pIsInputBlocked),
                                         false, BooleanStateRequests::ERequestField::SOURCE);
    return requests;
}

bool UiInputBlocker::_pIsInputBlocked() {
    return static_cast<bool>(_blockedEventSystem);
}

void UiInputBlocker::RequestInputBlocked(bool wantBlocked, const BooleanStateRequests::Source& requester,
                                         int priority) {
    BlockRequests().RequestState(wantBlocked, requester, priority, true);
}

void UiInputBlocker::SetInputBlocked(bool wantBlocked) {
    if (wantBlocked) {
        platform::Ref<platform::UiEventSystem> current = platform::UiEventSystem::current();
        // Nothing is stored on this path, so a failed block is not reported as blocked.
        if (!current) {
            platform::Log::Error(std::string(LOG_TAG) + "SetInputBlocked: there is no current event system");
            return;
        }
        // Remembered because another event system may be current by the time of unblocking.
        _blockedEventSystem = current;
        current->SetEnabled(false);
        return;
    }
    // Also reached when the blocked event system was destroyed in the meantime, since its
    // reference then tests empty.
    if (!_blockedEventSystem) {
        platform::Log::Error(std::string(LOG_TAG) + "SetInputBlocked: there is no blocked event system");
        return;
    }
    _blockedEventSystem->SetEnabled(true);
    _blockedEventSystem = nullptr;
}

}  // namespace VeskaEngine
