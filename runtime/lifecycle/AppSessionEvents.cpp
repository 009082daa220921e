/*
 * Turns the application's open and close events into sessions and keeps their lengths in the
 * preferences store. The component's wake subscribes it to both events of AppOpenCloseEvents; an
 * open goes to _openTime together with the close limit, and a close adds the period's open time to
 * the stored current length. The static length readers go through the single _instance and answer
 * zero when no component lives.
 */
#include "runtime/lifecycle/AppSessionEvents.h"

#include "platform/content/Instantiate.h"
#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "runtime/lifecycle/AppOpenCloseEvents.h"
#include "runtime/startup/KeepFirstInstance.h"
#include "runtime/savedata/LocalPrefsUtils.h"

KELMO_REGISTER_TYPE(VeskaEngine::AppSessionEvents)

namespace VeskaEngine {

namespace {

LocalPrefsValue<float> FloatValue(const char* key) {
    return LocalPrefsValue<float>(
        key, [](const std::string& k, float d) { return platform::Prefs::GetFloat(k, d); },
        [](const std::string& k, float v) { platform::Prefs::SetFloat(k, v); }, 0.0f, true);
}

}  // namespace

// The flag defaults to true, so a store with no entry yet reads as a new session.
AppSessionEvents::AppSessionEvents()
    : _isNewSession(
          IS_NEW_SESSION_KEY, [](const std::string& k, bool d) { return LocalPrefsUtils::GetBool(k, d); },
          [](const std::string& k, bool v) { LocalPrefsUtils::SetBool(k, v); }, true, true),
      _currSessionLength(FloatValue(CURR_SESSION_LENGTH_KEY)),
      _prevSessionsLength(FloatValue(PREV_SESSIONS_LENGTH_KEY)) {}

void AppSessionEvents::SessionEvent::Subscribe(Handler handler) {
    EnsureInstance();
    _event.Subscribe(std::move(handler));
}

AppSessionEvents::SessionEvent& AppSessionEvents::_pOnBeginSession() {
    static SessionEvent event;
    return event;
}

AppSessionEvents::SessionEvent& AppSessionEvents::_pOnEndSession() {
    static SessionEvent event;
    return event;
}

AppSessionEvents::SessionEvent& AppSessionEvents::_pOnResumeSession() {
    static SessionEvent event;
    return event;
}

bool AppSessionEvents::_pHasAlreadyBegunNewSession() {
    return AppOpenCloseEvents::_pHasHandledAppOpen() && _instance && _instance->_isNewSession._pValue();
}

bool AppSessionEvents::_pHasAlreadyResumedOldSession() {
    return AppOpenCloseEvents::_pHasHandledAppOpen() && _instance && !_instance->_isNewSession._pValue();
}

// A close moves the running period into the stored part, so the sum carries over: 100 s stored
// plus 20 s running becomes 120 s stored once the period is taken.
float AppSessionEvents::_pSessionLength() {
    if (!_instance)
        return 0;
    return _instance->_currSessionLength._pValue() + _instance->_openTime._pRunning();
}

float AppSessionEvents::_pAllSessionsLength() {
    if (!_instance)
        return 0;
    return _instance->_prevSessionsLength._pValue() + _pSessionLength();
}

// Leaves the running period out. A handler of the end event can still read the ended session's
// length here, because BeginSession clears it only afterwards.
float AppSessionEvents::_pEndSessionLength() {
    return _instance ? _instance->_currSessionLength._pValue() : 0.0f;
}

void AppSessionEvents::EnsureInstance() {
    if (_instance)
        return;
    const auto asset = platform::Resources::Load<platform::SceneObject>(RESOURCE_NAME);
    if (!asset) {
        platform::SceneObject::Create(RESOURCE_NAME)->AddComponent<AppSessionEvents>();
        return;
    }
    const auto copy = platform::Instantiate(asset);
    if (!copy) {
        platform::Log::Info(std::string(LOG_TAG) +
                            "EnsureInstance: Failed to instantiate asset: " + asset->ToString());
        // Leaves _instance unset, so the next subscription tries again.
        return;
    }
    copy->SetName(RESOURCE_NAME);
    copy->SetActive(true);
}

void AppSessionEvents::OnAppOpened() {
    if (AppOpenCloseEvents::_pClosedForPopup())
        return;
    _openTime.HandleOpen(*this, _appClosedLengthMaxSecs);
}

void AppSessionEvents::OnAppClosed() {
    if (AppOpenCloseEvents::_pClosedForPopup())
        return;
    _currSessionLength._pValue(_currSessionLength._pValue() + _openTime.Take());
    _openTime.EndPeriod();
}

// The current length must join the earlier total before it is cleared: 300 s earlier and 120 s
// current end as 420 and 0. The event is raised last, so its handlers read the new flag and
// lengths.
void AppSessionEvents::BeginSession() {
    _isNewSession._pValue(true);
    _prevSessionsLength._pValue(_prevSessionsLength._pValue() + _currSessionLength._pValue());
    _currSessionLength._pValue(0);
    _pOnBeginSession()._event.Raise();
}

void AppSessionEvents::EndSession() {
    _pOnEndSession()._event.Raise();
}

void AppSessionEvents::ResumeSession() {
    _isNewSession._pValue(false);
    _pOnResumeSession()._event.Raise();
}

void AppSessionEvents::OnWake() {
    if (!VeskaEngine::KeepFirstInstance(_instance, *this, std::string(LOG_TAG) + "Singleton instance already exists")) {
        // A rejected duplicate must not subscribe, or it would handle the same opens and closes
        // and write to the same keys.
        return;
    }
    AppOpenCloseEvents::_pOnAppOpen() += platform::Bind(*this, &AppSessionEvents::OnAppOpened);
    AppOpenCloseEvents::_pOnAppClose() += platform::Bind(*this, &AppSessionEvents::OnAppClosed);
}

void AppSessionEvents::OnStart() {
    if (IsInstance() && AppOpenCloseEvents::_pHasHandledAppOpen() && !_openTime._pHasHandledOpen()) {
        OnAppOpened();
    }
}

void AppSessionEvents::OnDestroy() {
    // A duplicate being destroyed must leave the surviving component registered.
    if (IsInstance())
        _instance = nullptr;
}

}  // namespace VeskaEngine
