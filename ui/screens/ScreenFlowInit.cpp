/*
 * Asks the facade for one named screen during start-up, unless a static flag shared by all these
 * jobs is set. Requesters change that flag through one common request set, which works on it
 * through SetDisableAll and GetDisableAll; startInitialising reads only the flag.
 */
#include "ui/screens/ScreenFlowInit.h"

#include "platform/core/Log.h"
#include "runtime/startup/Facades.h"
#include "ui/screens/ScreenFacade.h"

KELMO_REGISTER_TYPE(ScreenFlowInit)

void ScreenFlowInit::Reflect(platform::TypeBuilder<ScreenFlowInit>& t) {
    t.Field("_screenName", &ScreenFlowInit::_screenName, platform::kSerialized);
    t.Field("_screenTemplateEditorOnly", &ScreenFlowInit::_screenTemplateEditorOnly, platform::kSerialized);
    t.Field("_doClearHistory", &ScreenFlowInit::_doClearHistory, platform::kSerialized);
}

BooleanStateRequests& ScreenFlowInit::DisableAddRequests() {
    // Built on first use, so a requester can call in before any job exists.
    static BooleanStateRequests requests(BooleanStateRequests::DSetState(&ScreenFlowInit::SetDisableAll),
                                         BooleanStateRequests::DGetState(&ScreenFlowInit::GetDisableAll),
                                         false, BooleanStateRequests::ERequestField::SOURCE);
    return requests;
}

void ScreenFlowInit::DisableAll(const BooleanStateRequests::Source& requester) {
    DisableAddRequests().RequestState(true, requester, 0, true);
}

void ScreenFlowInit::ReenableAll(const BooleanStateRequests::Source& requester) {
    DisableAddRequests().RequestState(false, requester, 0, true);
}

void ScreenFlowInit::startInitialising() {
    _currentState = InitialisationState::INITIALISING;
    // The flag is read once, at the start; a disable request that arrives later does not take back
    // a show.
    if (!_isDisableAll) {
        platform::Ref<ScreenFacade> facade = Facades<ScreenFacade>::Instance();
        if (!facade) {
            // Finishing anyway keeps start-up from waiting forever on a screen that cannot show.
            platform::Log::Error(std::string(LOG_TAG) + "Screen Facade not found!");
        } else {
            // A flow ignores the add flag when it clears its history, so the fixed true matters
            // only while _doClearHistory is false.
            facade->ShowScreen(_screenName, _doClearHistory, true);
        }
    }
    _currentState = InitialisationState::FINISHED;
}
