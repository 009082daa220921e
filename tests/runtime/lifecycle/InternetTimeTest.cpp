#include "runtime/lifecycle/InternetTime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/DateTime.h"
#include "platform/text/TimeSpan.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/LoopbackServer.h"

using namespace platform;
using kelmo::test::EngineHarness;
using kelmo::test::LoopbackServer;
using VeskaEngine::EInitializeType;
using NetClock = VeskaEngine::InternetTime;

namespace {

constexpr const char* kServerDate = "Sun, 06 Nov 1994 08:49:37 GMT";
const DateTime kServerUtc(1994, 11, 6, 8, 49, 37);

// Steps frames, sleeping a little between them so the loopback server can answer, until `done`
// holds: at most 500 frames and five seconds.
bool StepUntil(EngineHarness& h, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (int i = 0; i < 500 && !done() && std::chrono::steady_clock::now() < deadline; ++i) {
        h.Step();
        if (!done())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

// Steps `frames` frames with short sleeps, for checks that something does not happen.
void StepQuietly(EngineHarness& h, int frames) {
    for (int i = 0; i < frames; ++i) {
        h.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// An engine (local time two hours ahead of UTC) and a loopback time server that counts its
// requests and answers with `dateHeader` (none when empty) and `status`.
class InternetTime : public ::testing::Test {
protected:
    void SetUp() override {
        h.clock().SetTimeZoneOffsetTicks(2 * TimeSpan::kTicksPerHour);
        server.server().Get("/", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            if (blockResponses)
                server.WaitForRelease();
            res.status = status;
            if (!dateHeader.empty())
                res.set_header("Date", dateHeader);
            res.set_content("ok", "text/plain");
        });
        server.Start();
    }

    Ref<NetClock> MakeClock(const std::function<void(NetClock&)>& configure = {}) {
        return SceneObject::Create("Clock")->AddComponent<NetClock>([&](NetClock& c) {
            c._timeServerUrl = server.Url("/");
            if (configure)
                configure(c);
        });
    }

    EngineHarness h;
    std::atomic<int> hits{0};
    std::atomic<bool> blockResponses{false};
    std::string dateHeader = kServerDate;
    std::atomic<int> status{200};
    LoopbackServer server;  // last: it stops before the fields its handler reads go away
};

TEST_F(InternetTime, ASyncAnswersTheServerTimeAsLocalTimeAdvancingWithRealTimeOnly) {
    h.Step();
    const double requestTime = Time::realTimeAsDouble();
    auto clock = MakeClock();
    EXPECT_FALSE(NetClock::_pHasInternetTime());
    EXPECT_EQ(NetClock::_pFallbackNow(), DateTime::Now());
    ASSERT_TRUE(StepUntil(h, [&] { return clock->_pIsInitialised(); }));
    const double responseTime = Time::realTimeAsDouble();
    EXPECT_TRUE(NetClock::_pHasInternetTime());
    EXPECT_TRUE(clock->_pHasValidCachedTimeData());

    // Server time (two hours ahead locally) plus the real time since the middle of the request.
    const DateTime serverLocal = kServerUtc.AddHours(2);
    const DateTime now = NetClock::_pInternetNow();
    EXPECT_GE(now, serverLocal);
    EXPECT_LE(now, serverLocal.AddSeconds(responseTime - requestTime));
    EXPECT_EQ(NetClock::_pFallbackNow(), now);
    EXPECT_EQ(NetClock::_pInternetToday(), DateTime(1994, 11, 6));

    // The device clock jumps a day: the corrected time does not; ten frames later it has moved
    // by exactly ten frames of real time.
    h.clock().SetUtcNowTicks(h.clock().UtcNowTicks() + TimeSpan::kTicksPerDay);
    EXPECT_EQ(NetClock::_pInternetNow(), now);
    h.Step(10);
    EXPECT_NEAR((NetClock::_pInternetNow() - now).totalSeconds(), 10.0 / 60.0, 1e-6);
    EXPECT_EQ(h.log().Count(LogType::Warning), 0u) << h.log().Dump();
    EXPECT_EQ(h.log().Count(LogType::Error), 0u) << h.log().Dump();
}

struct FailureCase {
    const char* name;
    int status;
    const char* dateHeader;
    bool block;          // the server never answers within the request's time-out
    bool refused;        // nothing listens on the port
    const char* reason;  // part of the warning
};

TEST_F(InternetTime, AFailedSyncWarnsKeepsTheDeviceTimeRearmsAndRunsTheCompletion) {
    const FailureCase cases[] = {
        {"error status", 503, kServerDate, false, false, "503"},
        {"no date header", 200, "", false, false, "No date header in the response"},
        {"malformed date", 200, "Sunday, 6 November 1994 08:49:37 GMT", false, false,
         "Unreadable date header"},
        {"wrong day name", 200, "Mon, 06 Nov 1994 08:49:37 GMT", false, false, "Unreadable date header"},
        {"time-out", 200, kServerDate, true, false, "Request timed out"},
        {"refused", 200, kServerDate, false, true, "GetInternetTime: Error: "},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        h.log().Clear();
        status = c.status;
        dateHeader = c.dateHeader;
        blockResponses = c.block;
        std::string refusedUrl;
        if (c.refused) {
            LoopbackServer closed;
            closed.Start();
            refusedUrl = closed.Url("/");
        }

        int completions = 0;
        auto clock = MakeClock([&](NetClock& t) {
            t._initType = EInitializeType::MANUAL;
            t._serverTimeSyncPeriodSecs = 30;
            t._requestTimeoutSecs = 0.3f;
            if (c.refused)
                t._timeServerUrl = refusedUrl;
        });
        clock->Init(Delegate<void()>::Keyed(1, [&] { ++completions; }));
        ASSERT_TRUE(StepUntil(h, [&] { return completions > 0; }));

        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(clock->_pIsInitialised());
        EXPECT_FALSE(clock->_pHasValidCachedTimeData());
        EXPECT_FALSE(NetClock::_pHasInternetTime());
        EXPECT_FLOAT_EQ(clock->_pServerTimeSyncTimer(), 30.0f);
        EXPECT_TRUE(h.log().Contains(LogType::Warning, "[InternetTime] GetInternetTime: Error: "))
            << h.log().Dump();
        EXPECT_TRUE(h.log().Contains(LogType::Warning, c.reason)) << h.log().Dump();
        EXPECT_EQ(NetClock::_pFallbackNow(), DateTime::Now());
        DestroyNow(Ref<Object>(&clock->sceneObject()));
        blockResponses = false;
    }
    server.Release();
}

TEST_F(InternetTime, PeriodicSyncsFollowTheCompletionOfThePreviousRequest) {
    auto clock = MakeClock([](NetClock& t) { t._serverTimeSyncPeriodSecs = 1; });
    ASSERT_TRUE(StepUntil(h, [&] { return clock->_pIsInitialised(); }));
    EXPECT_EQ(hits, 1);
    StepQuietly(h, 50);  // under a second of frame time
    EXPECT_EQ(hits, 1);
    ASSERT_TRUE(StepUntil(h, [&] { return hits == 2; }));
    ASSERT_TRUE(StepUntil(h, [&] { return h.engine().http().runningCount() == 0; }));
    h.Step();  // the routine reads the finished request in the next frame
    EXPECT_FLOAT_EQ(clock->_pServerTimeSyncTimer(), 1.0f);
}

TEST_F(InternetTime, WithoutAPeriodRequestsComeFromResumesAfterAPauseAndFromRequests) {
    auto clock = MakeClock();
    // Before the first request has completed a resume asks for nothing; the pause is
    // remembered, so every resume once initialised asks for a sync.
    h.engine().SendAppPause(true);
    h.engine().SendAppPause(false);
    ASSERT_TRUE(StepUntil(h, [&] { return clock->_pIsInitialised(); }));
    EXPECT_EQ(hits, 1);
    h.engine().SendAppPause(false);
    ASSERT_TRUE(StepUntil(h, [&] { return hits == 2; }));
    StepQuietly(h, 120);
    EXPECT_EQ(hits, 2);
    clock->RequestServerTimeSync();
    ASSERT_TRUE(StepUntil(h, [&] { return hits == 3; }));
}

TEST_F(InternetTime, TheFirstResumeBeforeAnyPauseRequestsNothing) {
    auto clock = MakeClock();
    ASSERT_TRUE(StepUntil(h, [&] { return clock->_pIsInitialised(); }));
    h.engine().ComeToForeground();
    StepQuietly(h, 30);
    EXPECT_EQ(hits, 1);
    h.engine().GoToBackground();
    h.engine().ComeToForeground();
    ASSERT_TRUE(StepUntil(h, [&] { return hits == 2; }));
}

TEST_F(InternetTime, TheDeviceClockOptionAnswersTheDeviceClockFromWakeOn) {
    auto clock = MakeClock([](NetClock& t) { t._useDeviceTime = true; });
    EXPECT_TRUE(NetClock::_pHasInternetTime());
    EXPECT_EQ(NetClock::_pInternetNow(), DateTime::Now());
    ASSERT_TRUE(StepUntil(h, [&] { return clock->_pIsInitialised(); }));
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(NetClock::_pInternetNow(), DateTime::Now());
    EXPECT_EQ(NetClock::_pFallbackNow(), DateTime::Now());
    EXPECT_EQ(NetClock::_pDeviceToday(), DateTime::Today());
}

TEST_F(InternetTime, WithoutALiveClockTheClocksLogAndAnswerTheDeviceTime) {
    EXPECT_EQ(NetClock::_pFallbackNow(), DateTime::Now());
    EXPECT_TRUE(h.log().Contains(LogType::Warning, "[InternetTime] No InternetTime instance"));
    EXPECT_EQ(NetClock::_pInternetNow(), DateTime::Now());
    EXPECT_TRUE(h.log().Contains(LogType::Error, "[InternetTime] _pInternetNow: No InternetTime instance"));
    EXPECT_FALSE(NetClock::_pHasInternetTime());

    // The clock that woke last is the one in use; once it is destroyed there is none, even
    // though an earlier one still lives.
    auto first = MakeClock([](NetClock& t) { t._useDeviceTime = true; });
    auto second = MakeClock([](NetClock& t) { t._initType = EInitializeType::MANUAL; });
    EXPECT_EQ(NetClock::_pInstance(), second);
    EXPECT_FALSE(NetClock::_pHasInternetTime());
    DestroyNow(Ref<Object>(second));
    EXPECT_TRUE(first);
    EXPECT_FALSE(NetClock::_pInstance());
    h.log().Clear();
    EXPECT_EQ(NetClock::_pFallbackNow(), DateTime::Now());
    EXPECT_EQ(h.log().Count(LogType::Warning), 1u);
}

TEST_F(InternetTime, WithoutTimeDataAndWithoutFallbackTheClockGivesTheMinimum) {
    auto clock = MakeClock([](NetClock& t) { t._initType = EInitializeType::MANUAL; });
    EXPECT_EQ(clock->GetNow(false), DateTime::MinValue);
    EXPECT_TRUE(h.log().Contains(LogType::Error, "[InternetTime] GetNow: No valid time data"));
    EXPECT_EQ(clock->GetNow(true), DateTime::Now());
    EXPECT_EQ(hits, 0);
}

TEST_F(InternetTime, AsAStartUpTargetItWaitsForItsRequestOnlyWhenToldTo) {
    // Any type but INIT_FACADE: finished at the start.
    auto onWake = MakeClock();
    onWake->OnStartInitialising();
    EXPECT_EQ(onWake->_pInitialisationState(), InitialisationState::FINISHED);

    auto target = MakeClock([](NetClock& t) { t._initType = EInitializeType::INIT_FACADE; });
    ASSERT_TRUE(StepUntil(h, [&] { return onWake->_pIsInitialised(); }));
    EXPECT_EQ(hits, 1);  // INIT_FACADE sends nothing on wake
    target->OnStartInitialising();
    EXPECT_EQ(target->OnUpdateInitialising(), InitialisationState::INITIALISING);
    ASSERT_TRUE(
        StepUntil(h, [&] { return target->OnUpdateInitialising() == InitialisationState::FINISHED; }));
    EXPECT_TRUE(target->_pIsInitialised());
}

TEST_F(InternetTime, AStartUpWaitIsBoundedByItsTimeOut) {
    blockResponses = true;
    auto target = MakeClock([](NetClock& t) {
        t._initType = EInitializeType::INIT_FACADE;
        t._initWaitTimeout = 0.5f;
        t._requestTimeoutSecs = 0;
    });
    target->OnStartInitialising();
    h.Step(29);  // 29 frames of 1/60 s of real time
    EXPECT_EQ(target->OnUpdateInitialising(), InitialisationState::INITIALISING);
    h.Step(2);
    EXPECT_EQ(target->OnUpdateInitialising(), InitialisationState::FINISHED);
    EXPECT_TRUE(
        h.log().Contains(LogType::Warning, "[InternetTime] Initialization timed out after 0.5 seconds"));
    EXPECT_FALSE(target->_pIsInitialised());
    server.Release();
}

}  // namespace
