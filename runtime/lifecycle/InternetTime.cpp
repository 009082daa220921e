/*
 * Supplies the current time from a web server's date header, carried forward by the engine's
 * real-time clock. A request stores a pair, the server time and the real time it belongs to, and
 * GetNow adds the real time elapsed since then. Requests start from initialisation, from a
 * countdown or after the application resumes; the last two only raise a flag that the frame update
 * turns into a request once initialisation has completed. Without a valid pair, callers get the
 * device clock or an error value, depending on which reader they use.
 */
#include "runtime/lifecycle/InternetTime.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpOperation.h"
#include "platform/net/HttpRequest.h"
#include "platform/scene/Scene.h"
#include "platform/text/NumberText.h"
#include "platform/text/TimeSpan.h"

KELMO_REGISTER_TYPE(VeskaEngine::InternetTime)

namespace VeskaEngine {

namespace {

// A request whose routine ends early (its component destroyed or deactivated) is abandoned
// rather than left running with nobody to read it.
class UnfinishedRequestDisposer {
public:
    explicit UnfinishedRequestDisposer(platform::HttpOperationPtr op) : op_(std::move(op)) {}
    ~UnfinishedRequestDisposer() {
        // A finished operation is left alone; only one still under way is disposed of.
        if (op_ && !op_->done())
            op_->Dispose();
    }
    UnfinishedRequestDisposer(const UnfinishedRequestDisposer&) = delete;
    UnfinishedRequestDisposer& operator=(const UnfinishedRequestDisposer&) = delete;

private:
    platform::HttpOperationPtr op_;
};

// The server time from the response's "date" header, as local time, or why there is none.
std::optional<platform::DateTime> ReadServerTime(const platform::HttpOperation& op, std::string& error) {
    const auto header = op.GetResponseHeader("date");
    if (!header) {
        error = "No date header in the response";
        return std::nullopt;
    }
    const auto parsed = platform::DateTime::TryParseExact(*header, InternetTime::HTTP_DATE_PATTERN);
    if (!parsed) {
        error = "Unreadable date header '" + *header + "'";
        return std::nullopt;
    }
    // The parsed value is marked as UTC first so that the conversion applies the local offset. The
    // result is then local time, like the device clock that GetNow returns in its other branches.
    return platform::DateTime::SpecifyKind(*parsed, platform::DateTimeKind::Utc).ToLocalTime();
}

// Rounds down to a whole tick, so the result does not run ahead of the real time that has passed.
platform::DateTime AddRealSeconds(platform::DateTime time, double seconds) {
    return time.AddTicks(
        static_cast<std::int64_t>(std::floor(seconds * platform::TimeSpan::kTicksPerSecond)));
}

}  // namespace

// Device-time mode counts as having internet time, even before any request has succeeded.
bool InternetTime::_pHasInternetTime() {
    return _instance && (_instance->_hasValidCachedTimeData || _instance->_useDeviceTime);
}

platform::DateTime InternetTime::_pInternetNow() {
    if (!_instance) {
        platform::Log::Error(std::string(LOG_TAG) + "_pInternetNow: No InternetTime instance");
        return _pDeviceNow();
    }
    return _instance->GetNow(false);
}

platform::DateTime InternetTime::_pDeviceNow() {
    return platform::DateTime::Now();
}

platform::DateTime InternetTime::_pFallbackNow() {
    if (!_instance) {
        platform::Log::Warning(std::string(LOG_TAG) + "No InternetTime instance");
        return _pDeviceNow();
    }
    return _instance->GetNow(true);
}

// Device-time mode wins over a synced pair. With neither, `fallback` decides between the device
// clock and a logged error with DateTime::MinValue, so a caller of _pInternetNow should check
// _pHasInternetTime first.
platform::DateTime InternetTime::GetNow(bool fallback) const {
    if (_useDeviceTime)
        return _pDeviceNow();
    if (_hasValidCachedTimeData) {
        // Real time, not the device clock: a device clock changed after the sync shifts nothing.
        return AddRealSeconds(_cachedServerTime, platform::Time::realTimeAsDouble() - _cachedRealTime);
    }
    if (fallback)
        return _pDeviceNow();
    platform::Log::Error(std::string(LOG_TAG) + "GetNow: No valid time data");
    return platform::DateTime::MinValue;
}

void InternetTime::Init(platform::Delegate<void()> onComplete) {
    StartRequest(true, std::move(onComplete));
}

void InternetTime::GetInternetTime(platform::Delegate<void()> onComplete) {
    StartRequest(false, std::move(onComplete));
}

void InternetTime::StartRequest(bool setsInitialised, platform::Delegate<void()> onComplete) {
    StartRoutine(RequestRoutine(setsInitialised, std::move(onComplete)));
}

// The callback is taken by value because the routine is suspended across frames and outlives the
// caller's arguments. It runs after failures as well as successes, so a caller must check
// _pHasInternetTime to learn the outcome.
platform::Routine InternetTime::RequestRoutine(bool setsInitialised, platform::Delegate<void()> onComplete) {
    const double requestTime = platform::Time::realTimeAsDouble();
    platform::HttpRequest request = platform::HttpRequest::Get(_timeServerUrl);
    if (_requestTimeoutSecs > 0)
        request.SetTimeout(_requestTimeoutSecs);
    const platform::HttpOperationPtr sent = platform::Engine::Current().http().Send(std::move(request));
    // Lives in the routine's frame, so destroying the frame during the wait below also disposes of
    // the request.
    const UnfinishedRequestDisposer disposer(sent);
    // The condition holds a plain pointer: the frame keeps the operation alive, and a
    // temporary with a non-trivial destructor inside a co_await expression is best avoided.
    const platform::HttpOperation* watched = sent.get();
    co_await platform::WaitUntil([watched] { return watched->done(); });

    const platform::HttpOperation& op = *sent;
    std::string error;
    std::optional<platform::DateTime> serverTime;
    if (op.hasError()) {
        error = op.error();
    } else {
        serverTime = ReadServerTime(op, error);
    }
    if (serverTime) {
        const double responseTime = platform::Time::realTimeAsDouble();
        // The server's stamp is taken to belong to the middle of the round trip. Sent at 10.0 and
        // answered at 10.4, it is tied to 10.2, so at 15.2 GetNow returns the server time plus 5
        // s.
        _cachedRealTime = requestTime + (responseTime - requestTime) / 2;
        _cachedServerTime = *serverTime;
        _hasValidCachedTimeData = true;
    } else {
        // A failed request keeps the pair from an earlier success, so the time goes on running
        // from that sync.
        platform::Log::Warning(std::string(LOG_TAG) + "GetInternetTime: Error: " + error);
    }

    OnServerTimeSyncComplete();
    // Set even when the request failed: it opens the way for the later syncs in OnFrame, which can
    // still obtain a time.
    if (setsInitialised)
        _isInitialised = true;
    if (onComplete.IsCallable())
        onComplete();
}

void InternetTime::UpdateServerTimeSync(float dt) {
    // A timer at zero is idle. One at 0.5 with a frame of 0.6 s falls to -0.1, requests a single
    // sync and is put back to zero, so it does not fire again next frame.
    if (_serverTimeSyncTimer > 0) {
        _serverTimeSyncTimer -= dt;
        if (_serverTimeSyncTimer <= 0) {
            _wantServerTimeSync = true;
            _serverTimeSyncTimer = 0;
        }
    }
    if (_wantServerTimeSync) {
        // Cleared before sending, so one demand starts one request rather than one per frame.
        _wantServerTimeSync = false;
        StartRequest(false, {});
    }
}

void InternetTime::OnStartInitialising() {
    _initStartTime = platform::Time::realTimeAsDouble();
    _initState = InitialisationState::INITIALISING;
    if (_initType == EInitializeType::INIT_FACADE) {
        Init(platform::Bind(*this, &InternetTime::FinishInitialisingTarget));
    } else {
        // With the other initialisation types this target does not hold up start-up; the request
        // is sent from wake or start, if at all.
        _initState = InitialisationState::FINISHED;
    }
}

// A timeout of zero or less waits without limit. Otherwise, a start at 2.0 with a timeout of 5
// finishes at the first update after 7.0. The request itself is not cancelled, so a late answer
// can still fill the cache.
InitialisationState InternetTime::OnUpdateInitialising() {
    if (_initState == InitialisationState::INITIALISING && _initWaitTimeout > 0 &&
        platform::Time::realTimeAsDouble() - _initStartTime > _initWaitTimeout) {
        platform::Log::Warning(std::string(LOG_TAG) + "Initialization timed out after " +
                               platform::ToText(_initWaitTimeout) + " seconds");
        _initState = InitialisationState::FINISHED;
    }
    return _initState;
}

void InternetTime::OnWake() {
    _instance = platform::Ref<InternetTime>(this);
    platform::Scenes::MarkSurvivor(platform::Ref<platform::Object>(this));
    if (_initType == EInitializeType::AWAKE)
        Init();
}

void InternetTime::OnStart() {
    if (_initType == EInitializeType::START)
        Init();
}

void InternetTime::OnFrame() {
    if (_isInitialised)
        UpdateServerTimeSync(platform::Time::unscaledDeltaTime());
}

void InternetTime::OnAppPause(bool paused) {
    if (paused) {
        _wasPaused = true;
    } else if (_wasPaused && _isInitialised) {
        // The device may have slept for long, so the time is fetched again; the next OnFrame sends
        // the request.
        _wantServerTimeSync = true;
    }
}

}  // namespace VeskaEngine
