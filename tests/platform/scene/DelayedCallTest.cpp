/*
 * Checks calls that a component schedules for later with Invoke and InvokeRepeating. Caller logs
 * each call with its frame number in the shared Calls log, and the tests compare those numbers
 * with the delay at 60 frames a second. The fixture uses up frame 1 before each test, so a call
 * with no delay is made in frame 2. Cancelling, pausing, destruction and exceptions are then tried
 * against the same log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/DelayedCallScheduler.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/Recorder.h"

using namespace platform;
using kelmo::test::Calls;
using testing::ElementsAre;

namespace {

// Fire can cancel or reschedule itself while the scheduler is in the middle of calling it, as the
// two flags ask.
class Caller : public kelmo::test::Recorder {
    KELMO_OBJECT(Caller, kelmo::test::Recorder, "Tests.DelayedCaller")
public:
    int fires = 0;
    int pings = 0;
    bool cancelInside = false;
    bool reinvokeInside = false;

    void Fire() {
        ++fires;
        Calls().push_back(label + ":fire@" + std::to_string(Time::frameCount()));
        if (cancelInside) CancelInvoke(Bind(*this, &Caller::Fire));
        if (reinvokeInside) {
            // Cleared before the new Invoke, so the call reschedules itself once and not in each
            // later frame.
            reinvokeInside = false;
            Invoke(Bind(*this, &Caller::Fire), 0.0f);
        }
    }
    void Ping() { ++pings; }
    void Fail() { throw InvalidOperationError("call failed"); }

    // An endless routine that logs once a frame, which marks where the routines run relative to
    // the delayed calls.
    Routine Marker() {
        for (;;) {
            Calls().push_back(label + ":routine");
            co_await NextFrame();
        }
    }
};

class DelayedCallTest : public testing::Test {
protected:
    void SetUp() override {
        h.Step();
        Calls().clear();
    }
    Ref<Caller> Add(const std::string& label) {
        auto c = SceneObject::Create(label)->AddComponent<Caller>([&](Caller& r) { r.label = label; });
        // Adding the component logs its wake and enable, which are dropped here. Entries from
        // earlier in the test go with them, so components are added before the calls to be
        // checked.
        Calls().clear();
        return c;
    }
    static std::vector<std::string> Fires() {
        std::vector<std::string> out;
        for (const std::string& c : Calls()) {
            if (c.find(":fire@") != std::string::npos) out.push_back(c);
        }
        return out;
    }

    kelmo::test::EngineHarness h;
};

TEST_F(DelayedCallTest, AOneShotCallIsMadeInTheDelayedCallPassOnceDue) {
    auto c = Add("c");
    c->recordFrames = true;
    h.Step();
    c->StartRoutine(c->Marker());
    Calls().clear();
    // Frames are 1/60 s and we are at frame 2: due at frame 32.
    c->Invoke(Bind(*c, &Caller::Fire), 0.5f);
    EXPECT_TRUE(c->IsInvoking());
    EXPECT_TRUE(c->IsInvoking(Bind(*c, &Caller::Fire)));
    EXPECT_FALSE(c->IsInvoking(Bind(*c, &Caller::Ping)));
    // Frames 3 to 31, one short of the due frame.
    h.Step(29);
    EXPECT_EQ(c->fires, 0);
    // Leaves only the entries of frame 32 to compare.
    Calls().clear();
    h.Step();
    EXPECT_THAT(Calls(), testing::IsSupersetOf({"c:frame", "c:fire@32", "c:routine", "c:late"}));
    // After OnFrame, before the routines.
    auto at = [&](const char* what) {
        return std::find(Calls().begin(), Calls().end(), what) - Calls().begin();
    };
    EXPECT_LT(at("c:frame"), at("c:fire@32"));
    EXPECT_LT(at("c:fire@32"), at("c:routine"));
    EXPECT_FALSE(c->IsInvoking());
    h.Step(60);
    EXPECT_EQ(c->fires, 1);
}

TEST_F(DelayedCallTest, ARepeatingCallRunsAfterItsDelayThenEveryIntervalOnScaledTime) {
    auto c = Add("c");
    c->InvokeRepeating(Bind(*c, &Caller::Fire), 0.1f, 0.25f);
    // 0.1 s is 6 frames, and 1 + 6 = 7. The interval of 0.25 s is 15 frames, giving 22 and 37
    // next.
    h.Step(6);  // 0.1 s
    EXPECT_THAT(Fires(), ElementsAre("c:fire@7"));
    h.Step(30);  // +0.5 s
    EXPECT_THAT(Fires(), ElementsAre("c:fire@7", "c:fire@22", "c:fire@37"));

    // Paused by a time scale of 0; several intervals in one frame are each made.
    Time::SetTimeScale(0.0f);
    h.Step(100);
    EXPECT_EQ(c->fires, 3);
    Time::SetTimeScale(60.0f);  // one second per frame
    h.Step();
    // One second holds four intervals of 0.25 s, so the count goes from 3 to 7 in a single frame.
    EXPECT_EQ(c->fires, 7);
    EXPECT_TRUE(c->IsInvoking());
}

TEST_F(DelayedCallTest, CancelActsOnThisComponentsCallsOfTheGivenDelegate) {
    auto a = Add("a");
    auto b = Add("b");
    a->InvokeRepeating(Bind(*a, &Caller::Fire), 0.0f, 0.1f);
    a->InvokeRepeating(Bind(*a, &Caller::Ping), 0.0f, 0.1f);
    // b asks for a call of a's method: identified by (b, a.Fire).
    b->InvokeRepeating(Bind(*a, &Caller::Fire), 0.0f, 0.1f);
    a->Invoke(Bind(*a, &Caller::Fire), 0.2f);

    // Removes both the repeating and the one-shot call that a scheduled for Fire, but not the one
    // b scheduled for the same method.
    a->CancelInvoke(Bind(*a, &Caller::Fire));
    EXPECT_FALSE(a->IsInvoking(Bind(*a, &Caller::Fire)));
    EXPECT_TRUE(a->IsInvoking(Bind(*a, &Caller::Ping)));
    EXPECT_TRUE(b->IsInvoking(Bind(*a, &Caller::Fire)));
    h.Step();
    EXPECT_EQ(a->fires, 1);  // through b
    EXPECT_EQ(a->pings, 1);

    a->CancelInvoke();
    EXPECT_FALSE(a->IsInvoking());
    EXPECT_TRUE(b->IsInvoking());
    // Six frames are 0.1 s, one more interval for b's call; a's Ping stays cancelled.
    h.Step(6);
    EXPECT_EQ(a->pings, 1);
    EXPECT_EQ(a->fires, 2);
}

TEST_F(DelayedCallTest, CallsSurviveDeactivationAndDisablingButNotDestruction) {
    auto c = Add("c");
    c->InvokeRepeating(Bind(*c, &Caller::Fire), 0.0f, 1.0f / 60.0f);
    c->SetEnabled(false);
    h.Step();
    c->sceneObject().SetActive(false);
    h.Step();
    // One call was made while disabled and one while the object was inactive.
    EXPECT_EQ(c->fires, 2);
    EXPECT_TRUE(c->IsInvoking());

    // Destroyed while inactive: the destruction phase ends its calls, and nothing is called after.
    Destroy(c);
    h.Step();
    EXPECT_EQ(h.engine().delayedCalls().pendingCount(), 0u);
    h.Step(3);
    // The third call came in the frame of the Destroy, before its destruction phase. The log is
    // counted because c can no longer be read.
    EXPECT_EQ(Fires().size(), 3u);
}

TEST_F(DelayedCallTest, ACallCanCancelItselfAndCallsScheduledDuringThePassWait) {
    auto c = Add("c");
    c->cancelInside = true;
    // The interval is shorter than a frame, so a second call would fall due in the same pass;
    // cancelling from inside drops that one too.
    c->InvokeRepeating(Bind(*c, &Caller::Fire), 0.0f, 0.01f);
    h.Step(3);
    EXPECT_THAT(Fires(), ElementsAre("c:fire@2"));

    Calls().clear();
    auto d = Add("d");
    d->reinvokeInside = true;
    d->Invoke(Bind(*d, &Caller::Fire), 0.0f);
    h.Step(2);
    // The call scheduled inside frame 5 has no delay, yet it waits for frame 6 instead of joining
    // the running pass. Otherwise a call that reschedules itself could keep a pass from ending.
    EXPECT_THAT(Fires(), ElementsAre("d:fire@5", "d:fire@6"));
}

TEST_F(DelayedCallTest, ADeadDelegateOwnerDropsTheCallAndAFailureKeepsItRepeating) {
    auto host = Add("host");
    auto target = Add("target");
    host->InvokeRepeating(Bind(*target, &Caller::Fire), 0.0f, 0.1f);
    host->InvokeRepeating(Bind(*host, &Caller::Fail), 0.0f, 1.0f / 60.0f);
    DestroyNow(Ref<Object>(target->sceneObject()));
    h.Step(3);
    EXPECT_TRUE(Fires().empty());
    // Binds through the reference, since target is dead and cannot be dereferenced here.
    EXPECT_FALSE(host->IsInvoking(Bind(target, &Caller::Fire)));
    // One exception for each of the three frames: the failing call stays scheduled.
    EXPECT_EQ(h.log().Count(LogType::Exception), 3u);
    EXPECT_TRUE(h.log().Contains(LogType::Exception, "InvalidOperationError: call failed"));
    EXPECT_EQ(h.log().entries().front().contextInstanceId, host->InstanceId());
    host->CancelInvoke(Bind(*host, &Caller::Fail));
    EXPECT_FALSE(host->IsInvoking());
}

TEST_F(DelayedCallTest, ARepeatingCallNeedsAPositiveInterval) {
    auto c = Add("c");
    // An interval of 0 is refused with an error, and nothing is scheduled, not even a first call.
    c->InvokeRepeating(Bind(*c, &Caller::Fire), 0.0f, 0.0f);
    EXPECT_TRUE(h.log().Contains(LogType::Error, "InvokeRepeating needs a positive interval"));
    EXPECT_FALSE(c->IsInvoking());
    // A negative delay counts as none.
    c->Invoke(Bind(*c, &Caller::Fire), -5.0f);
    h.Step();
    EXPECT_EQ(c->fires, 1);
}

}  // namespace
