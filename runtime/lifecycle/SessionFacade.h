#pragma once
// SessionFacade: the start-up job that tracks sessions — runs of use in which no close lasted
// longer than `_appClosedLengthMaxSecs` — over the application's open and close events, keeping
// its values in the save group "SSFC": "INS" the new-session flag (stored as "SSFC_INS", 1/0,
// the same stored key as AppSessionEvents' flag, so both share it) and "SLN" the session's
// length in seconds.
//
// - At every open: no close ever stored begins a session (length 0); a close longer than the
//   limit raises end, then begin; otherwise resume.
// - Open time is added to "SLN" on every save of the store (before the groups flush) and at
//   every close, each second once: the length written at a close reaches the disk with that
//   close's own save, which runs before the close handlers.
// - The start catches up on an open raised before the component woke; a component that heard
//   the open itself does not handle it again.
// - As a start-up job it finishes at the first poll after the application open was handled.
// A scene component kept across scene loads; a second one logs an error and destroys itself
// (it is never queued). The events are plain static events: subscribing creates nothing.

#include <optional>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "runtime/startup/InitialisationObject.h"
#include "runtime/lifecycle/SessionOpenTime.h"
#include "runtime/savedata/SaveDataValue.h"

namespace VeskaEngine {

class SessionFacade : public InitialisationObject {
    KELMO_OBJECT(SessionFacade, InitialisationObject, "VeskaEngine.SessionFacade")
public:
    static constexpr const char* LOG_TAG = "[SessionFacade] ";
    static constexpr const char* SAVE_DATA_GROUP_ID = "SSFC";
    static constexpr const char* IS_NEW_SESSION_KEY = "INS";
    static constexpr const char* SESSION_LENGTH_KEY = "SLN";
    static constexpr float APP_CLOSED_LENGTH_MAX_DEFAULT = 600;

    static platform::Event<>& _OnBeginSession();
    static platform::Event<>& _OnEndSession();
    static platform::Event<>& _OnResumeSession();

    static platform::Ref<SessionFacade> _pInstance() { return _instance; }
    static bool _pHasAlreadyBegunNewSession();
    static bool _pHasAlreadyResumedOldSession();
    /// The instance's stored session length in seconds (0 without an instance).
    static float _pEndSessionLength();

    void OnAppOpened();
    void OnAppClosed();
    void BeginSession();
    void EndSession();
    void ResumeSession();

    void startInitialising() override;
    InitialisationState updateInitialisation() override;

    static void Reflect(platform::TypeBuilder<SessionFacade>& t) {
        t.Field("_appClosedLengthMaxSecs", &SessionFacade::_appClosedLengthMaxSecs, platform::kSerialized);
        t.Field("_forceNewSessionInEditor", &SessionFacade::_forceNewSessionInEditor, platform::kSerialized);
    }

    float _appClosedLengthMaxSecs = APP_CLOSED_LENGTH_MAX_DEFAULT;
    /// Not read by the running application.
    bool _forceNewSessionInEditor = false;

protected:
    void OnWake() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    bool IsInstance() const { return _instance == platform::Ref<SessionFacade>(this); }
    /// Adds the open time counted since it was last added.
    void AddOpenTime();

    static inline platform::Ref<SessionFacade> _instance;

    std::optional<SaveData::SaveDataValue<bool>> _isNewSession;
    std::optional<SaveData::SaveDataValue<float>> _sessionLength;
    SessionOpenTime _openTime;
};

}  // namespace VeskaEngine
