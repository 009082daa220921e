#pragma once
// AppSessionEvents: tracks sessions — runs of use in which no close lasted longer than
// `_appClosedLengthMaxSecs` — over the application's open and close events, keeping its values
// in the preferences store ("SSFC_INS" new-session flag as 1/0, "SSFC_CSLN" current session
// length and "SSFC_PSLN" the total of all earlier sessions, seconds as native floats), each
// written and flushed at once.
//
// - At every open: no close ever stored begins a session; a close longer than the limit raises
//   end, then begin; otherwise resume. Begin moves the current length into the earlier total.
// - At every close the open time of the period that ends is added to the current length (each
//   second of open time once: periods are measured on the tracker's open-length clock).
// - The start catches up on an open raised before the component woke; a component that heard
//   the open itself does not handle it again.
// - Subscribing to any of the three events creates the instance when there is none: a copy of
//   the resource template "AppSessionEvents" when one exists, else a new scene object.
// A scene component kept across scene loads; a second one logs an error and destroys itself.
// The subscriptions to the open and close events belong to the component and end with it.

#include <string>

#include "platform/core/Delegate.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "runtime/lifecycle/EnsuringEvent.h"
#include "runtime/lifecycle/LocalPrefsValue.h"
#include "runtime/lifecycle/SessionOpenTime.h"

namespace VeskaEngine {

class AppSessionEvents : public platform::Component {
    KELMO_OBJECT(AppSessionEvents, platform::Component, "VeskaEngine.AppSessionEvents")
public:
    static constexpr const char* LOG_TAG = "[AppSessionEvents] ";
    static constexpr const char* RESOURCE_NAME = "AppSessionEvents";
    static constexpr const char* IS_NEW_SESSION_KEY = "SSFC_INS";
    static constexpr const char* CURR_SESSION_LENGTH_KEY = "SSFC_CSLN";
    static constexpr const char* PREV_SESSIONS_LENGTH_KEY = "SSFC_PSLN";

    /// One of the three session events: subscribing makes sure the instance exists first.
    using SessionEvent = EnsuringEvent<AppSessionEvents>;

    AppSessionEvents();

    static SessionEvent& _pOnBeginSession();
    static SessionEvent& _pOnEndSession();
    static SessionEvent& _pOnResumeSession();

    static platform::Ref<AppSessionEvents> _pInstance() { return _instance; }
    /// The open has been handled, an instance exists and its flag says new session.
    static bool _pHasAlreadyBegunNewSession();
    /// The same with the flag saying resumed.
    static bool _pHasAlreadyResumedOldSession();
    /// Seconds: the stored current length plus the open time of the running period (0 without
    /// an instance).
    static float _pSessionLength();
    /// Seconds: the earlier sessions' total plus `_pSessionLength` (0 without an instance).
    static float _pAllSessionsLength();
    /// The instance's stored current length (0 without an instance).
    static float _pEndSessionLength();

    /// Creates the instance when there is none.
    static void EnsureInstance();

    void OnAppOpened();
    void OnAppClosed();
    void BeginSession();
    void EndSession();
    void ResumeSession();

    static void Reflect(platform::TypeBuilder<AppSessionEvents>& t) {
        t.Field("_appClosedLengthMaxSecs", &AppSessionEvents::_appClosedLengthMaxSecs, platform::kSerialized);
        t.Field("_forceNewSessionInEditor", &AppSessionEvents::_forceNewSessionInEditor,
                platform::kSerialized);
    }

    /// The longest close, in seconds, that still resumes the session.
    float _appClosedLengthMaxSecs = 600;
    /// Not read by the running application.
    bool _forceNewSessionInEditor = false;

protected:
    void OnWake() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    bool IsInstance() const { return _instance == platform::Ref<AppSessionEvents>(this); }

    static inline platform::Ref<AppSessionEvents> _instance;

    LocalPrefsValue<bool> _isNewSession;
    LocalPrefsValue<float> _currSessionLength;
    LocalPrefsValue<float> _prevSessionsLength;
    SessionOpenTime _openTime;
};

}  // namespace VeskaEngine
