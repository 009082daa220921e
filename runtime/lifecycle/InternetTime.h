#pragma once
// InternetTime: a current time that does not depend on the device's clock setting. It asks a
// web server for its time (the "date" header of a GET of the server's root), keeps that time
// together with the engine's monotonic real time at which it was valid, and from then on
// answers server time plus the real time elapsed since, so changing the device clock after a
// sync shifts nothing. It re-synchronises periodically, after a resume that follows a pause,
// and on request.
//
// A scene component kept across scene loads, without a duplicate check: the component that woke
// last is the one every caller uses. It starts its first request on wake, on start, when `Init`
// is called, or as the target of an InitialisationProxy (`_initType`).
//
// Every request ends by arming the periodic timer and running its completion, successful or
// not: a network error, an HTTP error status, a response without a valid "date" header and a
// request that outlives `_requestTimeoutSecs` are failed syncs that log a warning and keep the
// cached time as it was, so start-up never waits on the clock for good.
//
// Clocks: `_pFallbackNow` (the clock of every stored lifecycle time) is the corrected time once
// a server time is known, else the device's local time; without a live component it warns and
// answers the device's local time. `_pInternetNow` without a live component logs an error and
// answers the device's local time.

#include <string>

#include "platform/core/Delegate.h"
#include "platform/core/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "platform/text/DateTime.h"
#include "runtime/startup/EInitializeType.h"
#include "runtime/startup/InitialisationProxy.h"
#include "runtime/startup/InitialisationState.h"

namespace VeskaEngine {

class InternetTime : public platform::Component, public InitialisationProxy::ITarget {
    KELMO_OBJECT(InternetTime, platform::Component, "VeskaEngine.InternetTime", InitialisationProxy::ITarget)
public:
    static constexpr const char* LOG_TAG = "[InternetTime] ";
    /// The pattern of the "date" header (read under the invariant culture, as universal time).
    static constexpr const char* HTTP_DATE_PATTERN = "ddd, dd MMM yyyy HH:mm:ss 'GMT'";

    /// A live component exists and it has a server time or uses the device clock.
    static bool _pHasInternetTime();
    /// The live component's `GetNow(false)`; without one: an error and the device's local time.
    static platform::DateTime _pInternetNow();
    static platform::DateTime _pInternetToday() { return _pInternetNow().date(); }
    /// The device's local date and time.
    static platform::DateTime _pDeviceNow();
    static platform::DateTime _pDeviceToday() { return _pDeviceNow().date(); }
    /// The live component's `GetNow(true)`; without one: a warning and the device's local time.
    static platform::DateTime _pFallbackNow();
    static platform::DateTime _pFallbackToday() { return _pFallbackNow().date(); }
    /// The component that woke last, when it is still alive.
    static platform::Ref<InternetTime> _pInstance() { return _instance; }

    /// The device clock when `_useDeviceTime`; else the corrected time when a server time is
    /// known; else the device clock when `fallback`; else an error and the minimum date-time.
    platform::DateTime GetNow(bool fallback) const;

    /// Starts a request whose completion sets `_pIsInitialised`, then calls `onComplete`.
    void Init(platform::Delegate<void()> onComplete = {});
    /// Starts a request with `onComplete` as its completion.
    void GetInternetTime(platform::Delegate<void()> onComplete = {});
    /// Starts a request at the next frame.
    void RequestServerTimeSync() { _wantServerTimeSync = true; }
    void ScheduleServerTimeSync() { _serverTimeSyncTimer = _serverTimeSyncPeriodSecs; }
    void OnServerTimeSyncComplete() { _serverTimeSyncTimer = _serverTimeSyncPeriodSecs; }
    /// Counts the periodic timer down by `dt` and starts a request when one is wanted.
    void UpdateServerTimeSync(float dt);

    bool _pIsInitialised() const { return _isInitialised; }
    bool _pHasValidCachedTimeData() const { return _hasValidCachedTimeData; }
    float _pServerTimeSyncTimer() const { return _serverTimeSyncTimer; }

    // As a start-up target.
    InitialisationState _pInitialisationState() const override { return _initState; }
    void _pInitialisationState(InitialisationState state) override { _initState = state; }
    /// INIT_FACADE: starts `Init` and finishes when it completes; any other `_initType`:
    /// finishes at once.
    void OnStartInitialising() override;
    /// Finishes with a warning once `_initWaitTimeout` (above 0) real seconds have passed.
    InitialisationState OnUpdateInitialising() override;

    static void Reflect(platform::TypeBuilder<InternetTime>& t) {
        t.Field("_initType", &InternetTime::_initType, platform::kSerialized);
        t.Field("_useDeviceTime", &InternetTime::_useDeviceTime, platform::kSerialized);
        t.Field("_serverTimeSyncPeriodSecs", &InternetTime::_serverTimeSyncPeriodSecs, platform::kSerialized);
        t.Field("_initWaitTimeout", &InternetTime::_initWaitTimeout, platform::kSerialized);
        t.Field("_timeServerUrl", &InternetTime::_timeServerUrl, platform::kSerialized);
        t.Field("_requestTimeoutSecs", &InternetTime::_requestTimeoutSecs, platform::kSerialized);
    }

    // Designer fields.
    EInitializeType _initType = EInitializeType::AWAKE;
    /// Always answer with the device clock.
    bool _useDeviceTime = false;
    /// Seconds from one completed request to the next periodic one; 0 or less: none.
    float _serverTimeSyncPeriodSecs = 0;
    /// Seconds the start-up target waits for its request; 0 or less: no limit.
    float _initWaitTimeout = 0;
    /// The time server; its root is asked (a GET of this address).
    std::string _timeServerUrl = "https://example.com/";
    /// Seconds before an unanswered request counts as failed; 0 or less: no limit.
    float _requestTimeoutSecs = 10;

protected:
    void OnWake() override;
    void OnStart() override;
    void OnFrame() override;
    void OnAppPause(bool paused) override;

private:
    platform::Routine RequestRoutine(bool setsInitialised, platform::Delegate<void()> onComplete);
    void StartRequest(bool setsInitialised, platform::Delegate<void()> onComplete);
    void FinishInitialisingTarget() { _initState = InitialisationState::FINISHED; }

    static inline platform::Ref<InternetTime> _instance;

    bool _isInitialised = false;
    float _serverTimeSyncTimer = 0;
    bool _wantServerTimeSync = false;
    bool _hasValidCachedTimeData = false;
    /// Engine real time (seconds) at the middle of the last successful request.
    double _cachedRealTime = 0;
    /// The server's time from that request, as local time.
    platform::DateTime _cachedServerTime;
    bool _wasPaused = false;
    InitialisationState _initState = InitialisationState::WAITING_TO_START;
    double _initStartTime = 0;
};

}  // namespace VeskaEngine
