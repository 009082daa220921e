/*
 * Turns the start, pause, focus, quit and destroy callbacks into alternating open and close
 * events, and measures how long the app is open. OnAppOpened and OnAppClosed share two flags, so
 * several callbacks reporting the same change raise one event. Each handled close stores its time;
 * the open length gathers in memory frame by frame and joins the saved total on the save event.
 * The callbacks act only on the instance, which the first subscription creates if there is none.
 */
#include "runtime/lifecycle/AppOpenCloseEvents.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "runtime/lifecycle/InternetTime.h"
#include "runtime/startup/KeepFirstInstance.h"
#include "runtime/lifecycle/LocalPrefsValue.h"
#include "runtime/savedata/LocalPrefsUtils.h"
#include "runtime/savedata/SaveDataFacade.h"

KELMO_REGISTER_TYPE(VeskaEngine::AppOpenCloseEvents)

namespace VeskaEngine {

namespace {

LocalPrefsValue<platform::DateTime>& AppClosedTime() {
    static LocalPrefsValue<platform::DateTime> value(
        AppOpenCloseEvents::APP_CLOSED_TIME_KEY,
        [](const std::string& key, platform::DateTime d) { return LocalPrefsUtils::GetDateTime(key, d); },
        [](const std::string& key, platform::DateTime v) { LocalPrefsUtils::SetDateTime(key, v); },
        AppOpenCloseEvents::INVALID_APP_CLOSED_TIME, false);
    return value;
}

LocalPrefsValue<float>& SavedAppOpenLength() {
    static LocalPrefsValue<float> value(
        AppOpenCloseEvents::SAVED_APP_OPEN_LENGTH_KEY,
        [](const std::string& key, float d) { return platform::Prefs::GetFloat(key, d); },
        [](const std::string& key, float v) { platform::Prefs::SetFloat(key, v); }, 0.0f, true);
    return value;
}

}  // namespace

void AppOpenCloseEvents::LifecycleEvent::Subscribe(Handler handler) {
    EnsureInstance();
    _event.Subscribe(std::move(handler));
}

AppOpenCloseEvents::LifecycleEvent& AppOpenCloseEvents::_pOnAppOpen() {
    static LifecycleEvent event;
    return event;
}

AppOpenCloseEvents::LifecycleEvent& AppOpenCloseEvents::_pOnAppClose() {
    static LifecycleEvent event;
    return event;
}

bool AppOpenCloseEvents::_pHasAppClosedTime() {
    return _pAppClosedTime() != INVALID_APP_CLOSED_TIME;
}

platform::DateTime AppOpenCloseEvents::_pAppClosedTime() {
    return AppClosedTime()._pValue();
}

// Without a stored closing time this counts from INVALID_APP_CLOSED_TIME, so ask
// `_pHasAppClosedTime` first.
platform::TimeSpan AppOpenCloseEvents::_pAppClosedTimeSpan() {
    return InternetTime::_pFallbackNow() - _pAppClosedTime();
}

platform::TimeSpan AppOpenCloseEvents::_pAppOpenTimeSpan() {
    return platform::TimeSpan::FromMilliseconds(static_cast<double>(_pAppOpenLength()) * 1000.0);
}

float AppOpenCloseEvents::_pSavedAppOpenLength() {
    return SavedAppOpenLength()._pValue();
}

void AppOpenCloseEvents::_pSavedAppOpenLength(float seconds) {
    SavedAppOpenLength()._pValue(seconds);
}

void AppOpenCloseEvents::EnsureInstance() {
    if (_instance)
        return;
    // The wake runs inside AddComponent: the tracker is live, and on the save event, before
    // the subscription that asked for it is added.
    platform::SceneObject::Create("AppOpenCloseEvents")->AddComponent<AppOpenCloseEvents>();
}

void AppOpenCloseEvents::OnAppOpened(bool checkPopup) {
    if (_hasHandledAppOpen)
        return;
    _wasJustResumed = true;
    // After a pause or focus change the popup flag stays readable while the open handlers run, and
    // is cleared after them; at the start it is cleared before.
    if (!checkPopup)
        _isClosedForPopup = false;
    _pOnAppOpen()._event.Raise();
    _isClosedForPopup = false;
    _hasHandledAppOpen = true;
    _hasHandledAppClose = false;
}

void AppOpenCloseEvents::OnAppClosed(bool checkPopup) {
    if (_hasHandledAppClose)
        return;
    _isClosedForPopup = checkPopup && CheckClosingForPopup();
    // Stored before the event, so close handlers read the new time; handlers of the next open
    // still find it and can tell how long the app was away.
    AppClosedTime()._pValue(InternetTime::_pFallbackNow());
    _pOnAppClose()._event.Raise();
    _hasHandledAppClose = true;
    _hasHandledAppOpen = false;
}

void AppOpenCloseEvents::UpdateAppOpenLength(float dt) {
    // The first frame after an open is left out, as its delta may include the time away.
    if (_wasJustResumed) {
        _wasJustResumed = false;
        return;
    }
    _appOpenLengthSinceSave += dt;
}

void AppOpenCloseEvents::OnSave() {
    // With 100 seconds saved and 20 gathered, 120 is stored; the reset below keeps the next save
    // from adding the 20 again.
    _pSavedAppOpenLength(_pSavedAppOpenLength() + _appOpenLengthSinceSave);
    _appOpenLengthSinceSave = 0;
}

void AppOpenCloseEvents::OnWake() {
    // A duplicate stops here, before it subscribes to the save event.
    if (!KeepFirstInstance(_instance, *this, std::string(LOG_TAG) + "Singleton instance already exists"))
        return;
    SaveData::SaveDataFacade::_pOnSave().Subscribe(platform::Delegate<void()>(&AppOpenCloseEvents::OnSave));
}

void AppOpenCloseEvents::OnStart() {
    if (IsInstance())
        OnAppOpened(false);
}

void AppOpenCloseEvents::OnFrame() {
    if (IsInstance())
        UpdateAppOpenLength(platform::Time::unscaledDeltaTime());
}

void AppOpenCloseEvents::OnDestroy() {
    if (!IsInstance())
        return;
    _instance = nullptr;
    // When a quit has already been handled as a close, this call finds the flag set and raises
    // nothing.
    OnAppClosed(false);
}

void AppOpenCloseEvents::OnAppPause(bool paused) {
    if (!IsInstance())
        return;
    if (paused) {
        OnAppClosed(true);
    } else {
        OnAppOpened(true);
    }
}

void AppOpenCloseEvents::OnAppFocus(bool focused) {
    if (!IsInstance())
        return;
    // A switch away may be reported as both a pause and a focus loss; the first to arrive does the
    // work, popup check included.
    if (focused) {
        OnAppOpened(true);
    } else {
        OnAppClosed(true);
    }
}

void AppOpenCloseEvents::OnAppQuit() {
    // Passing false skips the popup check, so a quit does not count as closing for a popup.
    if (IsInstance())
        OnAppClosed(false);
}

}  // namespace VeskaEngine
