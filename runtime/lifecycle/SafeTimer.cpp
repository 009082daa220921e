/*
 * Counts time in two parts: a stored total in the save group and an unsaved remainder in memory,
 * which the updater's frame tick grows and the save event folds in. Static functions walk one
 * shared list that the constructor and destructor maintain, so destroying the timer being visited
 * would break the walk. StaticInit has to run before frames and saves can reach the timers.
 */
#include "runtime/lifecycle/SafeTimer.h"

#include "foundation/utilities/Utils.h"
#include "platform/core/Delegate.h"
#include "platform/engine/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "runtime/lifecycle/AppOpenCloseEvents.h"
#include "runtime/startup/KeepFirstInstance.h"
#include "runtime/savedata/SaveDataFacade.h"

KELMO_REGISTER_TYPE(VeskaEngine::SafeTimer::Updater)

namespace VeskaEngine {

using SaveData::SaveDataFacade;

SafeTimer::SafeTimer(std::string timerID, bool paused, bool pauseForPopups)
    : _timerID(std::move(timerID)),
      _pauseForPopups(pauseForPopups),
      _savedTime(Utils::MakeSafeIDStr(_timerID), &SaveDataFacade::GetFloat, &SaveDataFacade::SetFloat, 0.0f,
                 SAVE_GROUP_ID, false),
      _isPaused(Utils::MakeSafeIDStr(_timerID) + PAUSED_KEY_SUFFIX, &SaveDataFacade::GetBool,
                &SaveDataFacade::SetBool, paused, SAVE_GROUP_ID, false) {
    // The entry's iterator is kept so that the destructor can remove exactly this timer without a
    // search, leaving the other timers' iterators valid.
    _timers.push_back(this);
    _entry = std::prev(_timers.end());
}

SafeTimer::~SafeTimer() {
    _timers.erase(_entry);
}

void SafeTimer::Reset(bool andPause) {
    ResetTime();
    _pIsPaused(andPause);
}

// Both parts must go: with 120 stored and 5 unsaved, clearing the total alone would still show 5.
void SafeTimer::ResetTime() {
    _pSavedTime(0);
    _timeSinceSave = 0;
}

// 120 stored plus 5.5 unsaved becomes 125.5 and 0, so the reported time is the same before and
// after.
void SafeTimer::SaveTime() {
    _pSavedTime(_pSavedTime() + _timeSinceSave);
    _timeSinceSave = 0;
}

void SafeTimer::StaticInit() {
    AppOpenCloseEvents::_pOnAppOpen().Subscribe(platform::Delegate<void()>(&SafeTimer::OnAppOpen));
    AppOpenCloseEvents::_pOnAppClose().Subscribe(platform::Delegate<void()>(&SafeTimer::OnAppClose));
    SaveDataFacade::_pOnSave().Subscribe(platform::Delegate<void()>(&SafeTimer::OnSave));
    platform::SceneObject::Create("SafeTimersUpdater")->AddComponent<Updater>();
}

void SafeTimer::IncrementTimers(float dt) {
    // OnAppOpen sets this flag and one tick uses it up, because that frame's delta may cover time
    // spent away.
    if (_wasAppJustResumed) {
        _wasAppJustResumed = false;
        return;
    }
    for (SafeTimer* timer : _timers) {
        if (!timer->_pIsPaused())
            timer->_timeSinceSave += dt;
    }
}

void SafeTimer::SaveTimers() {
    for (SafeTimer* timer : _timers)
        timer->SaveTime();
}

void SafeTimer::OnAppOpen() {
    _wasAppJustResumed = true;
    if (AppOpenCloseEvents::_pClosedForPopup()) {
        // Goes straight into the unsaved part, so the tick skipped after an open does not drop it.
        CheckAddClosedForPopupTime(
            static_cast<float>(AppOpenCloseEvents::_pAppClosedTimeSpan().totalSeconds()));
    }
}

void SafeTimer::CheckAddClosedForPopupTime(float closedForPopupTime) {
    for (SafeTimer* timer : _timers) {
        if (!timer->_pIsPaused() && !timer->_pauseForPopups)
            timer->_timeSinceSave += closedForPopupTime;
    }
}

void SafeTimer::Updater::OnWake() {
    KeepFirstInstance(_instance, *this, std::string(LOG_TAG) + "Updater: Singleton instance already exists");
}

void SafeTimer::Updater::OnFrame() {
    // Only the kept updater ticks; a second one would count the same frame twice.
    if (IsInstance())
        StaticUpdate(platform::Time::unscaledDeltaTime());
}

void SafeTimer::Updater::OnDestroy() {
    // A rejected duplicate must not clear the reference to the kept updater.
    if (IsInstance())
        _instance = nullptr;
}

}  // namespace VeskaEngine
