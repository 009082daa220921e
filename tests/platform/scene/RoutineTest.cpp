/*
 * Exercises coroutine routines that run on components: when they start, suspend, resume and end,
 * and what stops them. A Runner component supplies coroutine bodies that write labelled entries
 * into the shared call log, and the tests start them, step the engine frame by frame and compare
 * the log with an exact sequence. Many entries carry the frame number at which the body resumed,
 * so the tests pin down the frame as well as the order. Probe objects inside some bodies log when
 * a coroutine frame is released. The log is global, so the fixture empties it before each test,
 * and tests empty it again between phases.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Routine.h"
#include "platform/scene/RoutineScheduler.h"
#include "platform/scene/SceneObject.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/Recorder.h"

using namespace platform;
using kelmo::test::Calls;
using testing::ElementsAre;

namespace {

// Notes its destruction, so a test can see that a stopped routine's frame was freed.
struct Probe {
    std::string name;
    explicit Probe(std::string n) : name(std::move(n)) {}
    // With copying deleted, and so no implicit move either, one Probe gives exactly one "freed"
    // entry.
    Probe(const Probe&) = delete;
    ~Probe() { Calls().push_back(name + ":freed"); }
};

// The bodies are member coroutines that use the component's fields after they resume, so they
// depend on the component's memory as well as on their own frame.
class Runner : public kelmo::test::Recorder {
    KELMO_OBJECT(Runner, kelmo::test::Recorder, "Tests.RoutineRunner")
public:
    // Read by both conditions in Until(): the first wait ends when it is true, the second when it
    // is false again.
    bool flag = false;
    // Counts evaluations of the WaitUntil condition only; the WaitWhile condition leaves it alone.
    int checks = 0;
    // Not owned. A test must set it before starting AwaitSignal(), which dereferences it as soon
    // as the body runs.
    CompletionSignal* signal = nullptr;
    // Must be set before AwaitHandle() starts, since the body reads it straight away.
    RoutineHandle awaited;

    void Note(const std::string& what) { Calls().push_back(label + ":" + what); }

    // Logs a step, then gives up the frame, so "done" comes count frames after the start.
    // Frames(2) logs step1 at the start, step2 one frame later and done one frame after that.
    Routine Frames(int count) {
        // A local of the coroutine body: it is built only once the body starts running, and
        // destroyed either when the body ends or when a suspended frame is thrown away.
        Probe probe(label + ":frames");
        for (int i = 1; i <= count; ++i) {
            Note("step" + std::to_string(i));
            co_await NextFrame();
        }
        Note("done");
    }
    Routine Seconds(float seconds, bool real) {
        if (real) {
            co_await WaitRealSeconds(seconds);
        } else {
            co_await WaitSeconds(seconds);
        }
        Note("waited@" + std::to_string(Time::frameCount()));
    }
    // The second wait begins during the end-of-frame pass itself and must not be met by that same
    // pass, so the two entries carry consecutive frame numbers.
    Routine FrameEnd() {
        co_await WaitFrameEnd();
        Note("end@" + std::to_string(Time::frameCount()));
        co_await WaitFrameEnd();
        Note("end@" + std::to_string(Time::frameCount()));
    }
    Routine Until() {
        // The condition counts its own calls, which lets a test tell a check made at the await
        // from the checks made once per frame.
        co_await WaitUntil([this] {
            ++checks;
            return flag;
        });
        Note("until@" + std::to_string(Time::frameCount()));
        co_await WaitWhile([this] { return flag; });
        Note("while@" + std::to_string(Time::frameCount()));
    }
    // With frames at 0 the loop never awaits, so the body runs from begin to end without
    // suspending.
    Routine Inner(int frames) {
        Probe probe(label + ":inner");
        Note("inner-begin");
        for (int i = 0; i < frames; ++i) co_await NextFrame();
        Note("inner-end@" + std::to_string(Time::frameCount()));
    }
    // Suspends once before throwing, so the exception arises during a later resumption and not
    // inside the call that started the outer routine.
    Routine Throwing() {
        co_await NextFrame();
        throw InvalidOperationError("inner failed");
    }
    Routine Outer(int innerFrames) {
        Note("outer-begin");
        // Awaits the inner Routine directly instead of passing it to StartRoutine, which ties the
        // inner one's lifetime and exceptions to this body.
        co_await Inner(innerFrames);
        Note("outer-resumed@" + std::to_string(Time::frameCount()));
        co_await NextFrame();
        Note("outer-end");
    }
    Routine CatchingOuter() {
        try {
            co_await Throwing();
        } catch (const InvalidOperationError& e) {
            Note(std::string("caught ") + e.what());
        }
    }
    Routine Failing() {
        Note("failing");
        co_await NextFrame();
        throw InvalidOperationError("routine failed");
    }
    Routine FailingCondition() {
        // The explicit bool return type is needed: a lambda that only throws would otherwise be
        // deduced to return void and could not serve as a condition.
        co_await WaitUntil([]() -> bool { throw InvalidOperationError("condition failed"); });
        Note("unreachable");
    }
    Routine AwaitHandle() {
        co_await awaited;
        Note("other-ended@" + std::to_string(Time::frameCount()));
    }
    Routine AwaitSignal() {
        co_await *signal;
        Note("signalled@" + std::to_string(Time::frameCount()));
    }
    // The entries mark how far the body gets after asking for its own destruction. Deferred
    // destruction lets it reach "resumed", immediate destruction only "after"; "resumed again"
    // appears in neither case.
    Routine DestroySelf(bool now) {
        Note("before");
        if (now) {
            DestroyNow(Ref<Runner>(this));
        } else {
            Destroy(Ref<Runner>(this));
        }
        Note("after");
        co_await NextFrame();
        Note("resumed");
        co_await NextFrame();
        Note("resumed again");
    }
    Routine DeactivateSelf() {
        Probe probe(label + ":self");
        Note("before");
        // Deactivation stops this routine while its body is still executing. The frame cannot be
        // freed under running code, so "after" is still logged and the Probe goes at the next
        // await.
        sceneObject().SetActive(false);
        Note("after");
        co_await NextFrame();
        Note("resumed");
    }
    Routine StopSelf() {
        Note("before");
        StopAllRoutines();
        // The stop has already been requested, yet the inner body still runs up to its first
        // suspension. Only then are both frames dropped, so "inner-begin" is logged but "resumed"
        // is not.
        co_await Inner(1);
        Note("resumed");
    }
};

class RoutineTest : public testing::Test {
protected:
    // One step makes the current frame number 1, the base for every "@" number expected below. A
    // routine started right away and resumed by the next step therefore logs frame 2.
    void SetUp() override {
        h.Step();
        Calls().clear();
    }

    // Creates an object named after the label unless one is passed in; passing the same object
    // twice puts two components on it, in the order of the calls.
    Ref<Runner> Add(const std::string& label, Ref<SceneObject> object = {}) {
        if (!object) object = SceneObject::Create(label);
        return object->AddComponent<Runner>([&](Runner& r) { r.label = label; });
    }

    RoutineScheduler& routines() { return h.engine().routines(); }

    // The call log without the callbacks every test component gets anyway.
    static std::vector<std::string> Notes() {
        std::vector<std::string> out;
        for (const std::string& c : Calls()) {
            // Cuts at the first colon only, so "r:frames:freed" is compared as "frames:freed" and
            // kept, while "r:wake" becomes "wake" and is dropped. Labels must not contain a colon
            // themselves. Disable, destroy, frame and late entries stay in the result.
            const std::string what = c.substr(c.find(':') + 1);
            if (what != "wake" && what != "enable" && what != "start" && what != "physics") out.push_back(c);
        }
        return out;
    }

    // GoogleTest builds a new fixture object for each test, so each one gets its own harness.
    kelmo::test::EngineHarness h;
};

TEST_F(RoutineTest, StartRunsToTheFirstSuspensionAndResumesAfterOnFrame) {
    auto r = Add("r");
    r->recordFrames = true;
    h.Step();  // start, so that the frame passes run
    Calls().clear();
    RoutineHandle handle = r->StartRoutine(r->Frames(2));
    EXPECT_THAT(Notes(), ElementsAre("r:step1"));
    EXPECT_TRUE(routines().IsRunning(handle));
    Calls().clear();
    h.Step();
    // The routine's entry lies between "frame" and "late", which fixes the routine pass after the
    // frame callbacks and before the late ones.
    EXPECT_THAT(Notes(), ElementsAre("r:frame", "r:step2", "r:late"));
    Calls().clear();
    h.Step();
    // The loop is over after two steps, so this resumption runs off the end of the body; the Probe
    // is destroyed after "done" and the handle stops counting as running.
    EXPECT_THAT(Notes(), ElementsAre("r:frame", "r:done", "r:frames:freed", "r:late"));
    EXPECT_FALSE(routines().IsRunning(handle));
    EXPECT_EQ(routines().runningCount(), 0u);
}

TEST_F(RoutineTest, StartOnAnInactiveObjectLogsAnErrorAndStartsNothing) {
    auto r = Add("r");
    r->sceneObject().SetActive(false);
    // Drops the "r:disable" entry that deactivation has just logged, so an empty log below really
    // means that nothing ran.
    Calls().clear();
    RoutineHandle handle = r->StartRoutine(r->Frames(1));
    EXPECT_FALSE(handle);
    // The body never ran.
    EXPECT_TRUE(Notes().empty());
    EXPECT_TRUE(h.log().Contains(LogType::Error, "because the object 'r' is inactive")) << h.log().Dump();
    EXPECT_EQ(routines().runningCount(), 0u);
}

TEST_F(RoutineTest, AComponentThatHasNotWokenCannotStartARoutine) {
    // The first component's wake starts a routine on the second, which wakes after it.
    auto object = SceneObject::Create("o");
    // Keeps both components from waking while they are added, which leaves time to install the
    // onWake callback before activation wakes them in order.
    object->SetActive(false);
    auto first = Add("first", object);
    auto second = Add("second", object);
    RoutineHandle started;
    first->onWake = [&](kelmo::test::Recorder&) { started = second->StartRoutine(second->Frames(1)); };
    object->SetActive(true);
    EXPECT_FALSE(started);
    EXPECT_TRUE(h.log().Contains(LogType::Error, "because the component has not woken yet"))
        << h.log().Dump();
    EXPECT_EQ(routines().runningCount(), 0u);
}

TEST_F(RoutineTest, DeactivationAndDestructionStopRoutinesButDisablingDoesNot) {
    auto r = Add("r");
    r->StartRoutine(r->Frames(100));
    r->SetEnabled(false);
    h.Step();
    // The disabled component still reaches step2, so the enabled flag has no say in whether a
    // routine resumes.
    EXPECT_THAT(Notes(), ElementsAre("r:step1", "r:disable", "r:step2"));

    Calls().clear();
    r->sceneObject().SetActive(false);
    // No second "r:disable" here, because the component was already disabled when its object went
    // inactive.
    EXPECT_THAT(Notes(), ElementsAre("r:frames:freed"));
    r->sceneObject().SetActive(true);
    h.Step(2);
    EXPECT_THAT(Notes(), ElementsAre("r:frames:freed"));  // reactivation restarts nothing

    Calls().clear();
    // The component is still disabled at this point; an active object is enough for a start.
    r->StartRoutine(r->Frames(100));
    Destroy(r);
    h.Step();
    // Still live until the destruction phase: it resumes once more, then stops.
    EXPECT_THAT(Notes(), ElementsAre("r:step1", "r:step2", "r:destroy", "r:frames:freed"));
    EXPECT_EQ(routines().runningCount(), 0u);
}

TEST_F(RoutineTest, StopActsOnlyOnTheComponentsOwnRoutines) {
    auto a = Add("a");
    auto b = Add("b");
    RoutineHandle a1 = a->StartRoutine(a->Frames(100));
    // A 100 second wait cannot fall due here, so only a stop can end this routine.
    RoutineHandle a2 = a->StartRoutine(a->Seconds(100, false));
    RoutineHandle b1 = b->StartRoutine(b->Frames(100));
    // Another component's handle does nothing.
    a->StopRoutine(b1);
    EXPECT_TRUE(routines().IsRunning(b1));
    a->StopRoutine(a1);
    EXPECT_FALSE(routines().IsRunning(a1));
    EXPECT_TRUE(routines().IsRunning(a2));
    a->StopRoutine(a1);  // already stopped: harmless
    RoutineHandle a3 = a->StartRoutine(a->Frames(100));
    a->StopAllRoutines();
    EXPECT_FALSE(routines().IsRunning(a2));
    EXPECT_FALSE(routines().IsRunning(a3));
    EXPECT_TRUE(routines().IsRunning(b1));
    // Of the four routines started, only b's is left: a1 was stopped by handle, a2 and a3 by
    // StopAllRoutines.
    EXPECT_EQ(routines().runningCount(), 1u);
}

TEST_F(RoutineTest, ScaledWaitsFollowTheTimeScaleAndRealWaitsIgnoreIt) {
    // Frames are 1/60 s; the set-up frame was frame 1.
    auto r = Add("r");
    r->StartRoutine(r->Seconds(0.5f, false));
    // Half a second is 30 frames, so a wait begun in frame 1 is due in frame 31. These 29 steps
    // reach frame 30, one short.
    h.Step(29);
    EXPECT_TRUE(Notes().empty());
    h.Step();
    EXPECT_THAT(Notes(), ElementsAre("r:waited@31"));

    Calls().clear();
    Time::SetTimeScale(0.0f);
    r->StartRoutine(r->Seconds(0.1f, false));
    r->StartRoutine(r->Seconds(0.5f, true));
    // Both waits begin in frame 31. The real one is due 30 frames later, in frame 61; the scaled
    // one gains no time at scale 0 and is still waiting when the steps end in frame 151.
    h.Step(120);
    EXPECT_THAT(Notes(), ElementsAre("r:waited@61"));  // the real wait only

    Time::SetTimeScale(2.0f);
    // At scale 2 a frame adds 2/60 s, so the untouched 0.1 s wait needs three frames: 151 + 3 =
    // 154.
    h.Step(3);
    EXPECT_THAT(Notes(), ElementsAre("r:waited@61", "r:waited@154"));
}

TEST_F(RoutineTest, WaitOfZeroLastsOneFrame) {
    auto r = Add("r");
    r->StartRoutine(r->Seconds(0.0f, false));
    r->StartRoutine(r->Seconds(0.0f, true));
    // Neither kind of wait completes within StartRoutine, even with nothing to wait for.
    EXPECT_TRUE(Notes().empty());
    h.Step();
    EXPECT_THAT(Notes(), ElementsAre("r:waited@2", "r:waited@2"));
}

TEST_F(RoutineTest, FrameEndWaitsResumeAfterLateFrameOfTheCurrentFrame) {
    auto r = Add("r");
    r->recordFrames = true;
    h.Step();
    Calls().clear();
    // Between frames: the next frame's end; awaited again at the end: the frame after.
    r->StartRoutine(r->FrameEnd());
    h.Step();
    // Frames 1 and 2 have passed, so the next end of frame is that of frame 3, after the "late"
    // entry.
    EXPECT_THAT(Notes(), ElementsAre("r:frame", "r:late", "r:end@3"));
    Calls().clear();
    h.Step();
    EXPECT_THAT(Notes(), ElementsAre("r:frame", "r:late", "r:end@4"));

    Calls().clear();
    r->recordFrames = false;
    r->onFrame = [](kelmo::test::Recorder& self) {
        auto& runner = static_cast<Runner&>(self);
        runner.onFrame = {};
        runner.StartRoutine(runner.FrameEnd());
    };
    // This time the routine starts inside the frame callback of frame 5, so the end still to come
    // is that of the same frame.
    h.Step();
    EXPECT_THAT(Notes(), ElementsAre("r:end@5"));
}

TEST_F(RoutineTest, WaitUntilIsCheckedWhenAwaitedThenOncePerFrame) {
    auto r = Add("r");
    r->StartRoutine(r->Until());
    // This first check happens inside StartRoutine, before any step.
    EXPECT_EQ(r->checks, 1);
    h.Step(5);
    // One check at the await plus one in each of five frames makes six. The current frame is now
    // 6, so the next step resumes the body in frame 7.
    EXPECT_EQ(r->checks, 6);
    r->flag = true;
    h.Step();
    EXPECT_EQ(r->checks, 7);
    // The WaitWhile that follows is already waiting on the flag.
    EXPECT_THAT(Notes(), ElementsAre("r:until@7"));
    h.Step(2);
    r->flag = false;
    // The two steps with the flag set reach frame 9; clearing it lets the WaitWhile finish in
    // frame 10.
    h.Step();
    EXPECT_THAT(Notes(), ElementsAre("r:until@7", "r:while@10"));

    // Already met: no suspension at all.
    Calls().clear();
    r->flag = true;
    r->StartRoutine(r->Until());
    // The flag is set, so the first wait passes inside StartRoutine, still in frame 10, and the
    // body then suspends in the WaitWhile.
    EXPECT_THAT(Notes(), ElementsAre("r:until@10"));
}

TEST_F(RoutineTest, AnOuterRoutineResumesAsSoonAsItsInnerRoutineEnds) {
    auto r = Add("r");
    r->StartRoutine(r->Outer(2));
    EXPECT_THAT(Notes(), ElementsAre("r:outer-begin", "r:inner-begin"));
    h.Step(2);
    // The inner body needs two frames, 2 and 3. The outer one continues in frame 3 itself, after
    // the inner frame has been freed.
    EXPECT_THAT(Notes(), ElementsAre("r:outer-begin", "r:inner-begin", "r:inner-end@3", "r:inner:freed",
                                     "r:outer-resumed@3"));
    h.Step();
    EXPECT_EQ(Notes().back(), "r:outer-end");
    EXPECT_EQ(routines().runningCount(), 0u);

    // An inner routine that ends without suspending does not cost the outer a frame.
    Calls().clear();
    r->StartRoutine(r->Outer(0));
    EXPECT_THAT(Notes(), ElementsAre("r:outer-begin", "r:inner-begin", "r:inner-end@4", "r:inner:freed",
                                     "r:outer-resumed@4"));
}

TEST_F(RoutineTest, StoppingTheOuterRoutineStopsTheInnerOne) {
    auto r = Add("r");
    RoutineHandle outer = r->StartRoutine(r->Outer(100));
    h.Step(3);
    r->StopRoutine(outer);
    EXPECT_THAT(Notes(), ElementsAre("r:outer-begin", "r:inner-begin", "r:inner:freed"));
    h.Step(3);
    // The count stays at three, so neither body logged anything more after the stop.
    EXPECT_EQ(Notes().size(), 3u);
}

TEST_F(RoutineTest, AnInnerRoutinesExceptionReachesTheOuterOne) {
    auto r = Add("r");
    r->StartRoutine(r->CatchingOuter());
    h.Step();
    EXPECT_THAT(Notes(), ElementsAre("r:caught inner failed"));
    // The outer body handled the exception, so nothing is left for the scheduler to log.
    EXPECT_EQ(h.log().Count(LogType::Exception), 0u);
}

TEST_F(RoutineTest, AnExceptionEndsOnlyItsRoutineAndIsLogged) {
    auto r = Add("r");
    r->StartRoutine(r->Failing());
    // The condition is first checked at the await, so this routine already fails while it is being
    // started.
    r->StartRoutine(r->FailingCondition());
    r->StartRoutine(r->Frames(10));
    h.Step(2);
    // step1 comes from the start and step2 and step3 from the two frames: the failures beside it
    // cost the third routine no frame.
    EXPECT_THAT(Notes(), ElementsAre("r:failing", "r:step1", "r:step2", "r:step3"));
    EXPECT_TRUE(h.log().Contains(LogType::Exception, "InvalidOperationError: routine failed"))
        << h.log().Dump();
    EXPECT_TRUE(h.log().Contains(LogType::Exception, "InvalidOperationError: condition failed"));
    ASSERT_FALSE(h.log().entries().empty());
    // The log entry names the component that ran the routine. Both failing routines belong to r,
    // so the check does not depend on which failed first.
    EXPECT_EQ(h.log().entries().front().contextInstanceId, r->InstanceId());
    EXPECT_EQ(routines().runningCount(), 1u);
}

TEST_F(RoutineTest, AwaitingAnotherComponentsRoutineResumesWhenItEnds) {
    auto waiter = Add("w");
    auto other = Add("o");
    waiter->awaited = other->StartRoutine(other->Frames(100));
    waiter->StartRoutine(waiter->AwaitHandle());
    h.Step(2);
    Calls().clear();
    DestroyNow(Ref<Object>(other->sceneObject()));
    h.Step();
    // Destroying the other object between frames frees its routine at once, but the waiter resumes
    // only in the next frame, 4. Being stopped counts as an end, just as finishing does.
    EXPECT_THAT(Notes(), ElementsAre("o:disable", "o:destroy", "o:frames:freed", "w:other-ended@4"));

    // Stopping the waiting routine leaves the awaited one running.
    Calls().clear();
    auto third = Add("t");
    waiter->awaited = third->StartRoutine(third->Frames(100));
    RoutineHandle waiting = waiter->StartRoutine(waiter->AwaitHandle());
    waiter->StopRoutine(waiting);
    EXPECT_TRUE(routines().IsRunning(waiter->awaited));
}

TEST_F(RoutineTest, ACompletionSignalResumesOnCompleteKillOrDestruction) {
    auto r = Add("r");
    auto signal = std::make_unique<CompletionSignal>();
    r->signal = signal.get();
    r->StartRoutine(r->AwaitSignal());
    // A second waiter on the same signal: one completion has to release both.
    r->StartRoutine(r->AwaitSignal());
    h.Step(2);
    EXPECT_TRUE(Notes().empty());
    signal->Complete();
    signal->Kill();  // the first one counts
    EXPECT_TRUE(signal->isCompleted());
    h.Step();
    // Completing the signal between frames resumes nobody on the spot; both waiters continue in
    // the next frame's step.
    EXPECT_THAT(Notes(), ElementsAre("r:signalled@4", "r:signalled@4"));

    // Done already: no suspension.
    Calls().clear();
    r->StartRoutine(r->AwaitSignal());
    EXPECT_THAT(Notes(), ElementsAre("r:signalled@4"));

    Calls().clear();
    CompletionSignal killed;
    r->signal = &killed;
    r->StartRoutine(r->AwaitSignal());
    killed.Kill();
    h.Step();
    EXPECT_THAT(Notes(), ElementsAre("r:signalled@5"));

    Calls().clear();
    signal = std::make_unique<CompletionSignal>();
    r->signal = signal.get();
    r->StartRoutine(r->AwaitSignal());
    // Destroying the signal releases its waiter as well. AwaitSignal does not touch the pointer
    // after its await, so the dangling field is never read.
    signal.reset();
    h.Step();
    EXPECT_THAT(Notes(), ElementsAre("r:signalled@6"));
}

TEST_F(RoutineTest, ARoutineThatDestroysItsOwnComponent) {
    // Deferred: the component lives until the destruction phase, so the routine resumes in that
    // frame's routine pass and is stopped when the component goes.
    auto r = Add("r");
    r->StartRoutine(r->DestroySelf(false));
    h.Step(3);
    // The routine does resume in frame 2, because the destruction phase comes later in that frame.
    // It is stopped there, before "resumed again" could be logged.
    EXPECT_THAT(Notes(), ElementsAre("r:before", "r:after", "r:resumed", "r:disable", "r:destroy"));

    // At once: its code runs on (the component's memory is kept) and it never resumes.
    Calls().clear();
    auto s = Add("s");
    s->StartRoutine(s->DestroySelf(true));
    h.Step(3);
    // Here disable and destroy are logged inside the DestroyNow call, between "before" and
    // "after".
    EXPECT_THAT(Notes(), ElementsAre("s:before", "s:disable", "s:destroy", "s:after"));
    EXPECT_EQ(routines().runningCount(), 0u);
}

TEST_F(RoutineTest, ARoutineThatStopsItselfEndsAtItsNextSuspension) {
    auto r = Add("r");
    r->StartRoutine(r->DeactivateSelf());
    // The whole sequence is complete when StartRoutine returns: the body runs on to its await and
    // is freed there.
    EXPECT_THAT(Notes(), ElementsAre("r:before", "r:disable", "r:after", "r:self:freed"));
    h.Step(2);
    EXPECT_EQ(Notes().size(), 4u);

    Calls().clear();
    auto s = Add("s");
    s->StartRoutine(s->StopSelf());
    EXPECT_THAT(Notes(), ElementsAre("s:before", "s:inner-begin", "s:inner:freed"));
    h.Step(3);
    EXPECT_EQ(Notes().size(), 3u);
    EXPECT_EQ(routines().runningCount(), 0u);
}

TEST_F(RoutineTest, QuitStopsEveryRoutine) {
    auto r = Add("r");
    r->StartRoutine(r->Outer(100));
    r->StartRoutine(r->Frames(100));
    h.Step();
    h.engine().Quit();
    EXPECT_EQ(routines().runningCount(), 0u);
    // Quitting may log other entries too, and the order of the two releases is left open, so only
    // their presence is checked.
    EXPECT_THAT(Notes(), testing::IsSupersetOf({"r:inner:freed", "r:frames:freed"}));
}

}  // namespace
