/*
 * Sorts each application open into a new or a resumed session and keeps the flag and length in the
 * save store. An open reaches OnAppOpened, where the shared open-time helper decides and calls
 * back BeginSession, EndSession or ResumeSession; saves and closes run AddOpenTime. OnWake has to
 * come first, since it creates the stored values that the handlers dereference without a check.
 */
#include "runtime/lifecycle/SessionFacade.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "runtime/lifecycle/AppOpenCloseEvents.h"
#include "runtime/startup/KeepFirstInstance.h"
#include "runtime/savedata/SaveDataFacade.h"

KELMO_REGISTER_TYPE(VeskaEngine::SessionFacade)

namespace VeskaEngine {

using SaveData::SaveDataFacade;
using SaveData::SaveDataValue;

platform::Event<>& SessionFacade::_OnBeginSession() {
    // Built on the first call, so code that runs during static initialisation can subscribe too.
    static platform::Event<> event;
    return event;
}

platform::Event<>& SessionFacade::_OnEndSession() {
    static platform::Event<> event;
    return event;
}

platform::Event<>& SessionFacade::_OnResumeSession() {
    static platform::Event<> event;
    return event;
}

bool SessionFacade::_pHasAlreadyBegunNewSession() {
    // The order of the tests matters: until the open is handled the stored flag may still describe
    // the previous run, and without an instance there is no flag to read.
    return AppOpenCloseEvents::_pHasHandledAppOpen() && _instance && _instance->_isNewSession->_pValue();
}

bool SessionFacade::_pHasAlreadyResumedOldSession() {
    return AppOpenCloseEvents::_pHasHandledAppOpen() && _instance && !_instance->_isNewSession->_pValue();
}

float SessionFacade::_pEndSessionLength() {
    return _instance ? _instance->_sessionLength->_pValue() : 0.0f;
}

void SessionFacade::OnAppOpened() {
    _openTime.HandleOpen(*this, _appClosedLengthMaxSecs);
}

void SessionFacade::OnAppClosed() {
    // Must come before EndPeriod: once the period has ended Take returns 0, and the seconds since
    // the last save would be lost.
    AddOpenTime();
    _openTime.EndPeriod();
}

void SessionFacade::AddOpenTime() {
    // Take moves the mark, so its result has to be used here. 40 stored and 12.5 taken gives 52.5;
    // a zero skips the write.
    const float added = _openTime.Take();
    if (added > 0)
        _sessionLength->_pValue(_sessionLength->_pValue() + added);
}

void SessionFacade::BeginSession() {
    // Both values are set before the event, so its handlers already see the new flag and a length
    // of 0.
    _isNewSession->_pValue(true);
    _sessionLength->_pValue(0);
    _OnBeginSession().Raise();
}

void SessionFacade::EndSession() {
    // HandleOpen calls this before BeginSession zeroes the length, so handlers can still read the
    // ended session's total through _pEndSessionLength.
    _OnEndSession().Raise();
}

void SessionFacade::ResumeSession() {
    _isNewSession->_pValue(false);
    _OnResumeSession().Raise();
}

void SessionFacade::startInitialising() {
    _currentState = InitialisationState::INITIALISING;
}

InitialisationState SessionFacade::updateInitialisation() {
    if (AppOpenCloseEvents::_pHasHandledAppOpen())
        _currentState = InitialisationState::FINISHED;
    return _currentState;
}

void SessionFacade::OnWake() {
    // A duplicate leaves before subscribing; otherwise two components would both add open time to
    // the same stored length.
    if (!VeskaEngine::KeepFirstInstance(_instance, *this, std::string(LOG_TAG) + "Singleton instance already exists")) {
        return;
    }
    InitialisationObject::OnWake();
    const auto group = SaveDataFacade::FindOrCreateSaveDataGroup(SAVE_DATA_GROUP_ID);
    _isNewSession.emplace(
        IS_NEW_SESSION_KEY,
        [](const std::string& k, bool d, SaveData::ISaveDataGroup* g) {
            return SaveDataFacade::GetBool(k, d, g);
        },
        [](const std::string& k, bool v, SaveData::ISaveDataGroup* g) { SaveDataFacade::SetBool(k, v, g); },
        true, group, false);
    _sessionLength.emplace(
        SESSION_LENGTH_KEY,
        [](const std::string& k, float d, SaveData::ISaveDataGroup* g) {
            return SaveDataFacade::GetFloat(k, d, g);
        },
        [](const std::string& k, float v, SaveData::ISaveDataGroup* g) { SaveDataFacade::SetFloat(k, v, g); },
        0.0f, group, false);
    AppOpenCloseEvents::_pOnAppOpen() += platform::Bind(*this, &SessionFacade::OnAppOpened);
    AppOpenCloseEvents::_pOnAppClose() += platform::Bind(*this, &SessionFacade::OnAppClosed);
    // The save event comes before the groups flush, also at a close, whose handlers run after it.
    SaveDataFacade::_pOnSave() += platform::Bind(*this, &SessionFacade::AddOpenTime);
}

void SessionFacade::OnStart() {
    // Without the last test, an open heard between wake and start would be handled again here and
    // raise its session event twice.
    if (IsInstance() && AppOpenCloseEvents::_pHasHandledAppOpen() && !_openTime._pHasHandledOpen()) {
        OnAppOpened();
    }
}

void SessionFacade::OnDestroy() {
    // A duplicate skipped the base class's OnWake, so it skips the matching OnDestroy too and
    // leaves the kept instance's reference alone.
    if (!IsInstance())
        return;
    InitialisationObject::OnDestroy();
    _instance = nullptr;
}

}  // namespace VeskaEngine
