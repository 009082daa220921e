#pragma once
// SafeTimer: a named stopwatch of the time the application is open, on the engine's unscaled
// frame clock, whose total and paused flag live in the save group "SAFETIMER" (keys: the id
// made safe, every character outside ASCII letters, digits and "_" becoming "_"; and that key
// followed by "_PAUSED"), so it goes on from its saved total after a restart. Time while the
// application is closed is not counted, nor are device clock changes.
//
// - Every live timer is advanced once per frame by the one `Updater` component (none, no
//   advance); the frame right after an application open adds nothing.
// - Unsaved time is folded into the stored totals on every save of the save store (in the save
//   event, which the same save then flushes); time counted after the last save is lost when
//   the application ends without a close.
// - Stored values are read lazily; the constructor's `paused` is the default of a timer whose
//   flag was never stored.
// - `StaticInit` is the static load hook that wires the timers into the lifecycle: open and
//   close events, the save event, and the updater object "SafeTimersUpdater".
//
// Whoever creates a timer owns it; the static list only refers to the live ones. Not copyable:
// a timer's list entry is itself.

#include <list>
#include <string>

#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/text/TimeSpan.h"
#include "runtime/savedata/SaveDataValue.h"

namespace VeskaEngine {

class SafeTimer {
public:
    static constexpr const char* LOG_TAG = "[SafeTimer] ";
    static constexpr const char* SAVE_GROUP_ID = "SAFETIMER";
    static constexpr const char* PAUSED_KEY_SUFFIX = "_PAUSED";

    /// The component that advances every timer once per frame; the first one is kept, a later
    /// one logs an error and destroys itself.
    class Updater : public platform::Component {
        KELMO_OBJECT(Updater, platform::Component, "VeskaEngine.SafeTimer.Updater")
    public:
        static platform::Ref<Updater> _pInstance() { return _instance; }

    protected:
        void OnWake() override;
        void OnFrame() override;
        void OnDestroy() override;

    private:
        bool IsInstance() const { return _instance == platform::Ref<Updater>(this); }
        static inline platform::Ref<Updater> _instance;
    };

    /// `pauseForPopups` false: time the application spends closed for a popup counts as well.
    SafeTimer(std::string timerID, bool paused, bool pauseForPopups);
    ~SafeTimer();
    SafeTimer(const SafeTimer&) = delete;
    SafeTimer& operator=(const SafeTimer&) = delete;

    bool _pIsPaused() { return _isPaused._pValue(); }
    void _pIsPaused(bool paused) { _isPaused._pValue(paused); }
    bool _pIsRunning() { return !_pIsPaused(); }
    float _pSavedTime() { return _savedTime._pValue(); }
    void _pSavedTime(float seconds) { _savedTime._pValue(seconds); }
    /// The saved total plus the time counted since the last save, in seconds.
    float _pTimeSecs() { return _pSavedTime() + _timeSinceSave; }
    platform::TimeSpan _pTimeSpan() { return platform::TimeSpan::FromSeconds(_pTimeSecs()); }
    std::string _pLogTag() const { return "[SafeTimer:" + _timerID + "] "; }
    const std::string& _pTimerID() const { return _timerID; }

    void Reset(bool andPause);
    void ResetTime();
    void Pause() { _pIsPaused(true); }
    void Resume() { _pIsPaused(false); }
    /// Adds `dt` seconds, paused or not.
    void AddTime(float dt) { _timeSinceSave += dt; }
    /// Folds the time counted since the last save into the saved total.
    void SaveTime();

    /// The load hook: subscribes to the open, close and save events and creates the updater.
    static void StaticInit();
    static void StaticUpdate(float dt) { IncrementTimers(dt); }
    /// Adds `dt` to every running timer, in creation order, except right after an open.
    static void IncrementTimers(float dt);
    static void SaveTimers();
    static void OnAppOpen();
    static void OnAppClose() {}
    static void OnSave() { SaveTimers(); }
    /// Adds the seconds to every running timer that does not pause for popups.
    static void CheckAddClosedForPopupTime(float closedForPopupTime);
    /// The live timers, in creation order.
    static const std::list<SafeTimer*>& _pTimers() { return _timers; }

private:
    static inline std::list<SafeTimer*> _timers;
    static inline bool _wasAppJustResumed = false;

    std::string _timerID;
    bool _pauseForPopups;
    float _timeSinceSave = 0;
    SaveData::SaveDataValue<float> _savedTime;
    SaveData::SaveDataValue<bool> _isPaused;
    std::list<SafeTimer*>::iterator _entry;
};

}  // namespace VeskaEngine
