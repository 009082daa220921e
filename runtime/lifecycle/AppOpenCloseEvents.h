#pragma once
// AppOpenCloseEvents: turns the engine's application callbacks into two latched events,
// application open and application close, each raised once per change of state.
//
// - Close: the first of pause, focus loss, quit and the tracker's destruction since the last
//   open. It writes the close time ("AOCE_ACT", date-time text, unflushed) from
//   InternetTime::_pFallbackNow, then raises the close event.
// - Open: the first of the tracker's start, a resume or a focus gain since the last close.
// - Handlers run in subscription order. Subscribing to either event first makes sure the
//   tracker exists (creating the surviving scene object "AppOpenCloseEvents", whose wake
//   subscribes the tracker to the save facade's save event before the new handler is added);
//   unsubscribing never creates it. A new subscriber hears the next open, never a past one:
//   it reads `_pHasHandledAppOpen` to catch up.
// - Open time: unscaled frame time while open, the first frame after every open not counted;
//   folded into "AOCE_SAOL" (seconds, native float, flushed when it changes) on every save.
//   The time since the last save is added up in double and joined to the stored total in
//   double, so the only rounding is the one to the stored float: a float sum of frame times
//   drifts by percents over hours and stops growing at 2^19 s.
//
// All state is static (one tracker per application); the component is only the source of the
// engine's callbacks. A second tracker component logs an error and destroys itself.

#include "platform/core/Delegate.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/text/DateTime.h"
#include "platform/text/TimeSpan.h"
#include "runtime/lifecycle/EnsuringEvent.h"

namespace VeskaEngine {

class AppOpenCloseEvents : public platform::Component {
    KELMO_OBJECT(AppOpenCloseEvents, platform::Component, "VeskaEngine.AppOpenCloseEvents")
public:
    static constexpr const char* LOG_TAG = "[AppOpenCloseEvents] ";
    static constexpr const char* APP_CLOSED_TIME_KEY = "AOCE_ACT";
    static constexpr const char* SAVED_APP_OPEN_LENGTH_KEY = "AOCE_SAOL";
    /// Marks that no close time is stored.
    static constexpr platform::DateTime INVALID_APP_CLOSED_TIME = platform::DateTime::MinValue;

    /// One of the two events: subscribing makes sure the tracker exists first.
    using LifecycleEvent = EnsuringEvent<AppOpenCloseEvents>;

    static LifecycleEvent& _pOnAppOpen();
    static LifecycleEvent& _pOnAppClose();

    static platform::Ref<AppOpenCloseEvents> _pInstance() { return _instance; }
    static bool _pHasHandledAppOpen() { return _hasHandledAppOpen; }
    static bool _pHasHandledAppClose() { return _hasHandledAppClose; }
    /// A close time is stored ("AOCE_ACT" differs from INVALID_APP_CLOSED_TIME).
    static bool _pHasAppClosedTime();
    /// The stored close time (INVALID_APP_CLOSED_TIME when none).
    static platform::DateTime _pAppClosedTime();
    /// InternetTime::_pFallbackNow minus the stored close time (negative when the clock went back).
    static platform::TimeSpan _pAppClosedTimeSpan();
    /// All open time counted since "AOCE_SAOL" was first written, saved or not, in seconds.
    static float _pAppOpenLength() {
        return static_cast<float>(static_cast<double>(_pSavedAppOpenLength()) + _appOpenLengthSinceSave);
    }
    static platform::TimeSpan _pAppOpenTimeSpan();
    static bool _pClosedForPopup() { return _isClosedForPopup; }
    static float _pSavedAppOpenLength();
    static void _pSavedAppOpenLength(float seconds);
    static bool _pIsShowingFullScreenAd() { return false; }
    static bool _pIsMakingPurchase() { return false; }

    /// Creates the tracker object when no live tracker exists.
    static void EnsureInstance();
    /// Raises the open event unless it has been handled since the last close.
    static void OnAppOpened(bool checkPopup);
    /// Stores the close time and raises the close event unless it has been handled since the
    /// last open.
    static void OnAppClosed(bool checkPopup);
    /// Whether the application is closing for a popup; never, in this system.
    static bool CheckClosingForPopup() { return false; }
    /// Counts `dt` seconds of open time, except in the first frame after an open.
    static void UpdateAppOpenLength(float dt);
    /// The save event's handler: folds the open time counted since the last save into
    /// "AOCE_SAOL".
    static void OnSave();

protected:
    void OnWake() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;
    void OnAppPause(bool paused) override;
    void OnAppFocus(bool focused) override;
    void OnAppQuit() override;

private:
    bool IsInstance() const { return _instance == platform::Ref<AppOpenCloseEvents>(this); }

    static inline platform::Ref<AppOpenCloseEvents> _instance;
    static inline bool _hasHandledAppOpen = false;
    static inline bool _hasHandledAppClose = false;
    static inline bool _isClosedForPopup = false;
    static inline double _appOpenLengthSinceSave = 0;
    static inline bool _wasJustResumed = false;
};

}  // namespace VeskaEngine
