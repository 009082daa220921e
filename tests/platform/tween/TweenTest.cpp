/*
 * Tweens run here inside a small engine that is stepped frame by frame at 1/60 s, with positions,
 * callbacks and handles inspected between steps. A tween reads its start value when it first
 * steps, then runs its step callback, its completion callback and finally wakes routines that
 * await it. The tests cover the tween kinds, easing, time scale, rounds, sequences, kills and
 * faults. Order is checked through the shared Calls log, which the fixture clears before each test
 * body.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/MathExpect.h"
#include "tests/support/Recorder.h"

using namespace platform;
using kelmo::test::Calls;
using testing::ElementsAre;

namespace {

// Tolerance for values part-way through a tween; final values are mostly compared exactly, since
// the last step must land on the end itself.
constexpr float kNear = 1e-4f;

// Awaits a tween and notes the frame it resumed in; counts the callbacks it is bound to.
class Waiter : public kelmo::test::Recorder {
    KELMO_OBJECT(Waiter, kelmo::test::Recorder, "Tests.TweenWaiter")
public:
    int steps = 0;
    int completions = 0;
    bool throwOnStep = false;
    void Stepped() {
        // Counted before the throw, so a failing step still shows up as one call.
        ++steps;
        if (throwOnStep)
            throw InvalidOperationError("step failed");
    }
    void Completed() { ++completions; }
    // Both parameters are taken by value, so they live in the coroutine's frame and stay valid
    // after the caller's temporaries are gone.
    Routine Await(Tween tween, std::string name = "w") {
        co_await tween;
        // The frame number is part of the entry, which lets tests tell a resume in the same frame
        // from one a frame later.
        Calls().push_back(name + ":resumed@" + std::to_string(Time::frameCount()));
    }
};

class TweenTest : public testing::Test {
protected:
    void SetUp() override {
        // One frame runs before each test, so the body begins at frame 1 and the frame numbers
        // expected below count from there.
        h.Step();
        Calls().clear();
    }
    Transform& Make(const std::string& name = "o") { return SceneObject::Create(name)->transform(); }
    Ref<Waiter> AddWaiter(Transform& on, const std::string& label = "w") {
        // The label is set in the callback passed to AddComponent rather than on the returned
        // reference.
        return on.sceneObject().AddComponent<Waiter>([&](Waiter& w) { w.label = label; });
    }
    // The steps of a 1 s tween at 1/60 s frames.
    void StepSeconds(double seconds) { h.Step(static_cast<int>(std::lround(seconds * 60.0))); }
    // Picks the resume entries out of the log, so that other recorded calls do not disturb the
    // comparison.
    std::vector<std::string> Resumed() {
        std::vector<std::string> out;
        for (const auto& c : Calls()) {
            if (c.find(":resumed") != std::string::npos)
                out.push_back(c);
        }
        return out;
    }

    // The test framework builds a new fixture for each test, so each one starts with its own
    // harness.
    kelmo::test::EngineHarness h;
};

// ---- kinds ------------------------------------------------------------------------------------

struct KindCase {
    std::string name;
    std::function<Tween(Transform&)> make;
    // Everything is read as a vector so that one loop can compare all kinds; the plain value case
    // puts its number in x.
    std::function<Vector3(Transform&)> read;
    Vector3 atStart, atHalf, atEnd;
};

TEST_F(TweenTest, EachKindAtProgressZeroHalfAndOne) {
    // Half of a 90 degree turn is 45 degrees, where both components of the forward direction are
    // sqrt(0.5).
    const float s = std::sqrt(0.5f);
    // Declared outside the table because the delegates hold a reference to it, so it must outlive
    // the cases.
    float value = 3.0f;
    const std::vector<KindCase> cases = {
        {"move",
         [](Transform& t) {
             return Tweens::Move(t, {2, 4, 6}, 1);
         },
         [](Transform& t) { return t.position(); },
         {0, 0, 0},
         {1, 2, 3},
         {2, 4, 6}},
        {"local move",
         [](Transform& t) {
             // The parent stands at x = 10, so a local end of 2 is read in world space as 12.
             return Tweens::Move(t, {2, 0, 0}, 1, TweenSpace::Local);
         },
         [](Transform& t) { return t.position(); },
         {10, 0, 0},
         {11, 0, 0},
         {12, 0, 0}},
        {"axis move",
         [](Transform& t) { return Tweens::MoveAxis(t, TweenAxis::Y, 4, 1); },
         [](Transform& t) { return t.position(); },
         {0, 0, 0},
         {0, 2, 0},
         {0, 4, 0}},
        {"jump",
         [](Transform& t) {
             // With height 2 and one hop, the half-way point is the peak, hence y = 2.
             return Tweens::Jump(t, {4, 0, 0}, 2, 1, 1);
         },
         [](Transform& t) { return t.position(); },
         {0, 0, 0},
         {2, 2, 0},
         {4, 0, 0}},
        {"two jumps",
         [](Transform& t) {
             // Two hops meet at half-way, so the object is back on the ground there although x has
             // covered half the distance.
             return Tweens::Jump(t, {4, 0, 0}, 2, 2, 1);
         },
         [](Transform& t) { return t.position(); },
         {0, 0, 0},
         {2, 0, 0},
         {4, 0, 0}},
        {"local jump",
         [](Transform& t) {
             return Tweens::Jump(t, {0, 0, 4}, 1, 1, 1, TweenSpace::Local);
         },
         [](Transform& t) { return t.position(); },
         {10, 0, 0},
         {10, 1, 2},
         {10, 0, 4}},
        {"rotate",
         [](Transform& t) { return Tweens::Rotate(t, Quaternion::Euler(0, 90, 0), 1); },
         [](Transform& t) { return t.forward(); },
         {0, 0, 1},
         {s, 0, s},
         {1, 0, 0}},
        {"local rotate",
         [](Transform& t) { return Tweens::Rotate(t, Quaternion::Euler(0, -90, 0), 1, TweenSpace::Local); },
         [](Transform& t) { return t.localRotation() * Vector3::forward(); },
         {0, 0, 1},
         {-s, 0, s},
         {-1, 0, 0}},
        {"look at",
         [](Transform& t) {
             return Tweens::LookAt(t, {-5, 0, 0}, 1);
         },
         [](Transform& t) { return t.forward(); },
         {0, 0, 1},
         {-s, 0, s},
         {-1, 0, 0}},
        {"value",
         [&value](Transform&) {
             // The getter supplies the start value and the setter receives each result, so the
             // tween needs no transform.
             return Tweens::Value(Delegate<float()>::Keyed(1, [&value] { return value; }),
                                  Delegate<void(float)>::Keyed(2, [&value](float v) { value = v; }), 5, 1);
         },
         [&value](Transform&) { return Vector3(value, 0, 0); },
         {3, 0, 0},
         {4, 0, 0},
         {5, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        value = 3.0f;
        Transform& parent = Make("parent");
        parent.SetPosition({10, 0, 0});
        Transform& t = Make("t");
        // The case name decides the parenting, so a new case for local space must begin with
        // "local". Passing false leaves the child at local zero, which puts it at the parent's
        // position in the world.
        if (c.name.starts_with("local"))
            t.SetParent(&parent, false);
        // Linear easing makes the half-time value the midpoint; the default curve would already be
        // at three quarters.
        Tween tween = c.make(t).WithEase(Ease::Linear);
        Time::SetTimeScale(0);  // the first step at progress 0
        // This frame begins the tween without advancing it, so the next 30 frames end at exactly
        // half and 30 more finish it.
        h.Step();
        Time::SetTimeScale(1);
        EXPECT_VECTOR3_NEAR(c.read(t), c.atStart, kNear);
        StepSeconds(0.5);
        EXPECT_VECTOR3_NEAR(c.read(t), c.atHalf, kNear);
        StepSeconds(0.5);
        EXPECT_VECTOR3_NEAR(c.read(t), c.atEnd, kNear);
        EXPECT_FALSE(tween.isActive());
    }
}

TEST_F(TweenTest, AxisMovesCombineAndTheLastStepLandsExactly) {
    Transform& t = Make();
    t.SetPosition({7, 0.1f, 0.3f});
    Tweens::MoveAxis(t, TweenAxis::Y, 0.7f, 0.5f);
    // Both tweens drive the same transform, so each must write its own axis alone and leave the
    // other two as they are.
    Tweens::MoveAxis(t, TweenAxis::Z, -3.3f, 1);
    StepSeconds(0.5);
    // The Y tween has just ended, and exact equality shows that it writes the end value itself
    // rather than an interpolation close to it.
    EXPECT_EQ(t.position().y, 0.7f);
    EXPECT_EQ(t.position().x, 7.0f);
    StepSeconds(0.5);
    EXPECT_EQ(t.position(), Vector3(7, 0.7f, -3.3f));
}

TEST_F(TweenTest, Eases) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // Samples are picked where the curve gives a simple number: OutQuad at 0.5 is 1 - 0.5 * 0.5 =
    // 0.75, and InOutCubic at 0.25 is 4 * 0.25^3 = 0.0625.
    for (const Case& c : std::vector<Case>{{Ease::OutQuad, 0.5f, 0.75f},
                                           {Ease::InQuad, 0.5f, 0.25f},
                                           {Ease::Linear, 0.3f, 0.3f},
                                           {Ease::InCubic, 0.5f, 0.125f},
                                           {Ease::OutCubic, 0.5f, 0.875f},
                                           {Ease::InOutQuad, 0.5f, 0.5f},
                                           {Ease::InOutCubic, 0.25f, 0.0625f},
                                           {Ease::InOutSine, 0.5f, 0.5f},
                                           {Ease::OutSine, 1.0f / 3.0f, 0.5f},
                                           {Ease::InSine, 2.0f / 3.0f, 0.5f},
                                           {Ease::OutBounce, 1.0f, 1.0f},
                                           {Ease::OutBounce, 0.5f, 0.765625f}}) {
        EXPECT_NEAR(ApplyEase(c.ease, c.t), c.expected, 1e-6f) << static_cast<int>(c.ease) << " at " << c.t;
    }
    // The loop counts enumerator values up to OutBounce, so an ease placed after it would not be
    // covered. Exact ends matter because tweens must start and finish on their given values.
    for (int e = 0; e <= static_cast<int>(Ease::OutBounce); ++e) {
        EXPECT_EQ(ApplyEase(static_cast<Ease>(e), 0.0f), 0.0f);
        EXPECT_EQ(ApplyEase(static_cast<Ease>(e), 1.0f), 1.0f);
    }

    // Out-quad is every kind's default.
    Transform& t = Make();
    Tweens::Move(t, {4, 0, 0}, 1);
    StepSeconds(0.5);
    // Four units times 0.75, the out-quad value at half time.
    EXPECT_NEAR(t.position().x, 3.0f, kNear);
}

TEST_F(TweenTest, PunchScaleStaysWithinThePunchAndEndsOnTheStart) {
    for (float elasticity : {1.0f, 0.0f}) {
        SCOPED_TRACE(elasticity);
        Transform& t = Make();
        t.SetLocalScale({2, 2, 2});
        Tweens::PunchScale(t, {0.5f, 0.5f, 0.5f}, 0.5f, 10, elasticity);
        // Starting values outside the expected range, so the first frame replaces both.
        float highest = 0, lowest = 10;
        // Half a second is 30 frames; the last is kept back to check the exact return to the
        // start.
        for (int i = 0; i < 29; ++i) {
            h.Step();
            highest = std::max(highest, t.localScale().x);
            lowest = std::min(lowest, t.localScale().x);
        }
        EXPECT_LE(highest, 2.5f);
        EXPECT_GT(highest, 2.2f);
        // Without elasticity the scale swings between the start and the punch; with full
        // elasticity it must also dip below the start.
        if (elasticity == 0.0f)
            EXPECT_GE(lowest, 2.0f);
        else
            EXPECT_LT(lowest, 1.95f);
        h.Step();
        EXPECT_EQ(t.localScale(), Vector3(2, 2, 2));
    }
}

// ---- timing -----------------------------------------------------------------------------------

TEST_F(TweenTest, StartIsReadWhenTheTweenBegins) {
    Transform& t = Make();
    Tweens::Move(t, {10, 0, 0}, 1).WithEase(Ease::Linear);
    t.SetPosition({4, 0, 0});  // before the first step
    StepSeconds(0.5);
    // Half-way from 4 to 10 is 7; a start captured when the tween was made would have given 5.
    EXPECT_NEAR(t.position().x, 7.0f, kNear);

    // Inside a sequence, when the sequence reaches it: the move back starts wherever the door is.
    Transform& door = Make("door");
    Tweens::MakeSequence()
        .Append(Tweens::MoveAxis(door, TweenAxis::X, 2, 0.5f, TweenSpace::Local).WithEase(Ease::Linear))
        .AppendWait(1)
        .Append(Tweens::MoveAxis(door, TweenAxis::X, 0, 0.5f, TweenSpace::Local).WithEase(Ease::Linear));
    StepSeconds(0.5);
    EXPECT_EQ(door.localPosition().x, 2.0f);
    StepSeconds(0.5);
    // The door is displaced half-way through the wait, before the second move has read its start.
    door.SetLocalPosition({6, 0, 0});
    // Half a second finishes the wait and the other quarter covers half of the move from 6 to 0,
    // giving 3.
    StepSeconds(0.75);
    EXPECT_NEAR(door.localPosition().x, 3.0f, kNear);
    StepSeconds(0.25);
    EXPECT_EQ(door.localPosition().x, 0.0f);
}

TEST_F(TweenTest, OneSecondEndsOnTheSixtiethStepAndZeroOnTheFirst) {
    Transform& t = Make();
    auto w = AddWaiter(t);
    Tween second = Tweens::Move(t, {1, 0, 0}, 1).OnComplete(Bind(*w, &Waiter::Completed));
    // Frame times of 1/60 s do not add up exactly in floating point, so the tests on both sides of
    // frame 60 guard against ending a frame early or late.
    h.Step(59);
    EXPECT_TRUE(second.isActive());
    EXPECT_EQ(w->completions, 0);
    h.Step();
    EXPECT_FALSE(second.isActive());
    EXPECT_EQ(w->completions, 1);

    Tween zero = Tweens::Move(t, {5, 0, 0}, 0).OnStep(Bind(*w, &Waiter::Stepped));
    h.Step();
    EXPECT_FALSE(zero.isActive());
    EXPECT_EQ(t.position(), Vector3(5, 0, 0));
    // A tween of zero length still takes one step and reports it. The completion count stays at 1
    // because this tween has no completion callback.
    EXPECT_EQ(w->steps, 1);
    EXPECT_EQ(w->completions, 1);
}

TEST_F(TweenTest, StepThenOnStepThenOnCompleteThenTheSignal) {
    Transform& t = Make();
    Ref<Transform> ref(t);
    auto w = AddWaiter(t);
    h.Step();  // the waiter's start
    // Long enough for two frames: out-quad gives 0.75 at the half and 1 at the end.
    Tween tween = Tweens::Move(t, {1, 0, 0}, 2.0f / 60.0f);
    tween
        .OnStep(Delegate<void()>::Keyed(
            1, [ref] { Calls().push_back("step x=" + std::to_string(ref->position().x)); }, ref))
        .OnComplete(Delegate<void()>::Keyed(2, [] { Calls().push_back("complete"); }));
    w->StartRoutine(w->Await(tween));
    // Drops what start-up and launching the routine may have logged, leaving the entries of the
    // next three frames.
    Calls().clear();
    h.Step(3);
    // The tween steps in frames 3 and 4 and completes in 4. The waiting routine resumes in frame
    // 5, because completion comes too late in frame 4 for it to run there.
    EXPECT_THAT(Calls(), ElementsAre("step x=0.750000", "step x=1.000000", "complete", "w:resumed@5"));
}

TEST_F(TweenTest, ATweenMadeDuringThePhaseStartsNextFrame) {
    Transform& t = Make();
    Ref<Transform> ref(t);
    // Declared before the outer tween because the completion callback assigns to it by reference.
    Tween inner;
    Tweens::Move(t, {1, 0, 0}, 0).OnComplete(Delegate<void()>::Keyed(1, [ref, &inner] {
        inner = Tweens::Move(*ref, {9, 0, 0}, 0);
    }));
    h.Step();
    EXPECT_EQ(t.position().x, 1.0f);
    // The inner tween has zero length, so it would already be finished had it been stepped in the
    // frame that created it.
    EXPECT_TRUE(inner.isActive());
    h.Step();
    EXPECT_EQ(t.position().x, 9.0f);
    EXPECT_FALSE(inner.isActive());
}

TEST_F(TweenTest, ScaledAndUnscaledAtTimeScaleZero) {
    Transform& a = Make("a");
    Transform& b = Make("b");
    Tweens::Move(a, {1, 0, 0}, 1);
    Tween unscaled = Tweens::Move(b, {1, 0, 0}, 1).UseUnscaledTime();
    // Both tweens begin with scaled time stopped, so after 60 frames one has not moved and the
    // other has finished.
    Time::SetTimeScale(0);
    StepSeconds(1);
    EXPECT_EQ(a.position().x, 0.0f);
    EXPECT_EQ(b.position().x, 1.0f);
    EXPECT_FALSE(unscaled.isActive());
}

TEST_F(TweenTest, RoundsRestartOrYoyo) {
    Transform& t = Make();
    Tween yoyo = Tweens::Move(t, {1, 0, 0}, 1).WithEase(Ease::Linear).Repeat(4, LoopMode::Yoyo);
    // One round and a quarter: the second round runs back from 1, which leaves 0.75.
    StepSeconds(1.25);
    EXPECT_NEAR(t.position().x, 0.75f, kNear);  // the second round plays backwards
    StepSeconds(1.25);
    EXPECT_NEAR(t.position().x, 0.5f, kNear);  // 2.5 rounds: the third, forwards, half-way
    StepSeconds(1.5);
    EXPECT_FALSE(yoyo.isActive());
    EXPECT_EQ(t.position().x, 0.0f);  // an even number of yoyo rounds ends at the start

    Transform& r = Make("r");
    Tween restart = Tweens::Move(r, {1, 0, 0}, 1).WithEase(Ease::Linear).Repeat(2);
    // Restart jumps back to the start value, so a quarter of the second round is 0.25, where yoyo
    // gave 0.75.
    StepSeconds(1.25);
    EXPECT_NEAR(r.position().x, 0.25f, kNear);
    StepSeconds(0.75);
    EXPECT_FALSE(restart.isActive());
    EXPECT_EQ(r.position().x, 1.0f);

    // Endless rounds never complete.
    Transform& e = Make("e");
    auto w = AddWaiter(e);
    Tween endless = Tweens::Jump(e, {0, 0, 0}, 1, 1, 0.25f)
                        .Repeat(-1, LoopMode::Yoyo)
                        .OnComplete(Bind(*w, &Waiter::Completed));
    // 6000 frames are 100 seconds, or 400 rounds of a quarter second, enough for drift or a hidden
    // round limit to show.
    h.Step(6000);
    EXPECT_TRUE(endless.isActive());
    EXPECT_EQ(w->completions, 0);
    // The height must stay within a single hop however many rounds have passed.
    EXPECT_GE(e.position().y, 0.0f);
    EXPECT_LE(e.position().y, 1.0f);
}

// ---- kills ------------------------------------------------------------------------------------

TEST_F(TweenTest, KillLeavesOrCompletes) {
    Transform& t = Make();
    auto w = AddWaiter(t);
    Tween left =
        Tweens::Move(t, {4, 0, 0}, 1).WithEase(Ease::Linear).OnComplete(Bind(*w, &Waiter::Completed));
    StepSeconds(0.5);
    // A plain kill leaves the object where it is and skips the completion callback.
    left.Kill();
    h.Step();
    EXPECT_FALSE(left.isActive());
    EXPECT_NEAR(t.position().x, 2.0f, kNear);
    EXPECT_EQ(w->completions, 0);

    Tween completed = Tweens::PunchScale(t, {1, 1, 1}, 1).OnComplete(Bind(*w, &Waiter::Completed));
    StepSeconds(0.1);
    completed.Kill(true);
    EXPECT_FALSE(completed.isActive());
    // A punch ends on the scale it began with, so completing it restores that scale instead of
    // adding the punch.
    EXPECT_EQ(t.localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(w->completions, 1);
    completed.Kill(true);  // a stale handle does nothing
    EXPECT_EQ(w->completions, 1);

    // Completing a tween that has not stepped yet reads its start first.
    Tween unstarted = Tweens::Jump(t, {0, 0, 8}, 3, 2, 1);
    unstarted.Kill(true);
    EXPECT_EQ(t.position(), Vector3(0, 0, 8));

    // An endless tween completes on its end value.
    float weight = 0;
    Tween endless = Tweens::Value(Delegate<float()>::Keyed(1, [&] { return weight; }),
                                  Delegate<void(float)>::Keyed(2, [&](float v) { weight = v; }), 0.5f, 1)
                        .Repeat(-1, LoopMode::Yoyo)
                        .OnComplete(Bind(*w, &Waiter::Completed));
    StepSeconds(1.5);
    // At 1.5 s the second round is running backwards. Endless rounds have no last one to derive a
    // final value from, so completion uses the forward end value, 0.5.
    endless.Kill(true);
    EXPECT_EQ(weight, 0.5f);
    EXPECT_EQ(w->completions, 2);
}

TEST_F(TweenTest, KillByTarget) {
    Transform& t = Make("t");
    Transform& other = Make("other");
    auto w = AddWaiter(t);
    Tween a = Tweens::Move(t, {1, 0, 0}, 1);
    Tween b = Tweens::PunchScale(t, {1, 1, 1}, 1);
    Tween c = Tweens::Move(other, {1, 0, 0}, 1);
    float speed = 0;
    Tween v = Tweens::Value(Delegate<float()>::Keyed(1, [&] { return speed; }),
                            Delegate<void(float)>::Keyed(2, [&](float s) { speed = s; }), 1, 1)
                  .WithTarget(Ref<Object>(t.sceneObject()));
    Tween inner = Tweens::Move(other, {0, 5, 0}, 1);
    Sequence seq = Tweens::MakeSequence().Append(inner);
    // The sequence is given the waiter as target, while the tween inside it moves a different
    // object.
    seq.WithTarget(Ref<Object>(*w));
    h.Step();
    // The object, the transform and a component all name the same target.
    EXPECT_EQ(Tweens::Kill(*w), 4);
    EXPECT_FALSE(a.isActive());
    EXPECT_FALSE(b.isActive());
    EXPECT_FALSE(v.isActive());
    EXPECT_FALSE(seq.isActive());
    EXPECT_FALSE(inner.isActive());
    EXPECT_TRUE(c.isActive());

    Tween d = Tweens::Move(t, {3, 0, 0}, 1);
    // Passing true completes the matching tweens, so the object lands on the end value before the
    // handle goes inactive.
    EXPECT_EQ(Tweens::Kill(t.sceneObject(), true), 1);
    EXPECT_EQ(t.position(), Vector3(3, 0, 0));
    EXPECT_FALSE(d.isActive());
}

TEST_F(TweenTest, ADeadTargetOrOwnerKillsSilentlyAndInactiveTargetsRun) {
    Transform& t = Make("t");
    Transform& keeper = Make("keeper");
    auto w = AddWaiter(keeper);
    Tween onDead = Tweens::Move(t, {1, 0, 0}, 1).OnComplete(Bind(*w, &Waiter::Completed));
    // The target is gone before the tween has stepped once, so the next step must notice that
    // before reading a start position.
    h.engine().DestroyNow(Ref<Object>(t.sceneObject()));
    h.Step();
    EXPECT_FALSE(onDead.isActive());
    EXPECT_EQ(w->completions, 0);

    Transform& moved = Make("moved");
    Transform& ownerHolder = Make("owner");
    auto owner = AddWaiter(ownerHolder, "owner");
    // The moved object stays alive here; it is the owner of the bound callback that will be
    // destroyed.
    Tween ownerless = Tweens::Move(moved, {1, 0, 0}, 1).OnStep(Bind(*owner, &Waiter::Stepped));
    // Lets the tween move a little first, so the comparison below would notice one more write.
    h.Step();
    h.engine().DestroyNow(Ref<Object>(ownerHolder.sceneObject()));
    const Vector3 before = moved.position();
    h.Step();
    EXPECT_FALSE(ownerless.isActive());
    EXPECT_EQ(moved.position(), before);

    Transform& hidden = Make("hidden");
    hidden.sceneObject().SetActive(false);
    Tweens::Move(hidden, {1, 0, 0}, 0.5f);
    // Deactivating the scene object does not pause its tweens.
    StepSeconds(0.5);
    EXPECT_EQ(hidden.position().x, 1.0f);
    // Neither the dead target nor the dead owner may leave a warning or an error in the log.
    EXPECT_TRUE(h.log().entries().empty()) << h.log().Dump();
}

TEST_F(TweenTest, ARoutineResumesOnCompletionOrKill) {
    Transform& t = Make();
    auto w = AddWaiter(t);
    Tween completes = Tweens::Move(t, {1, 0, 0}, 0.5f);
    Tween killed = Tweens::Move(t, {0, 1, 0}, 5);
    Tween killedDone = Tweens::Move(t, {0, 0, 1}, 5);
    w->StartRoutine(w->Await(completes));
    w->StartRoutine(w->Await(killed, "k"));
    w->StartRoutine(w->Await(killedDone, "c"));
    StepSeconds(0.5);  // frames 2..31; completes in the tween phase of frame 31
    // Completion alone does not resume the routine in the same frame; it waits for the next one.
    EXPECT_TRUE(Resumed().empty());
    killed.Kill();
    killedDone.Kill(true);
    h.Step();
    // All three wake in frame 32, in the order in which the routines were started, whether their
    // tween finished, was killed or was completed by a kill.
    EXPECT_THAT(Resumed(), ElementsAre("w:resumed@32", "k:resumed@32", "c:resumed@32"));

    // A stale handle awaits as killed: no wait at all.
    Calls().clear();
    w->StartRoutine(w->Await(completes, "s"));
    // No frame is stepped in between, so the routine must have run straight through the await
    // inside StartRoutine.
    EXPECT_THAT(Resumed(), ElementsAre("s:resumed@32"));
}

// ---- faults -----------------------------------------------------------------------------------

TEST_F(TweenTest, BadDurationsRunAsZeroAndNaNEndsAreRefused) {
    Transform& t = Make();
    auto w = AddWaiter(t);
    // Negative and NaN durations are both treated as zero, with a warning instead of a refusal, so
    // the move still reaches its end.
    for (float duration : {-1.0f, std::nanf("")}) {
        h.log().Clear();
        Calls().clear();
        Tween tween = Tweens::Move(t, {2, 0, 0}, duration);
        EXPECT_TRUE(h.log().Contains(LogType::Warning, "duration")) << h.log().Dump();
        w->StartRoutine(w->Await(tween));
        // One frame for the tween's only step and one for the routine to resume.
        h.Step(2);
        EXPECT_EQ(t.position().x, 2.0f);
        EXPECT_EQ(Resumed().size(), 1u);
        // Back to the origin, so the second pass cannot succeed on the position left by the first.
        t.SetPosition({});
    }

    h.log().Clear();
    Calls().clear();
    // An end that is not finite gives an inactive handle at once, since there is no value the
    // tween could land on.
    Tween refused = Tweens::Value(Delegate<float()>([] { return 0.0f; }), Delegate<void(float)>([](float) {}),
                                  std::nanf(""), 1);
    EXPECT_TRUE(h.log().Contains(LogType::Error, "not a finite number")) << h.log().Dump();
    EXPECT_FALSE(refused.isActive());
    EXPECT_FALSE(Tweens::Move(t, {std::nanf(""), 0, 0}, 1).isActive());
    w->StartRoutine(w->Await(refused));
    // A routine awaiting a refused tween must not hang; it continues without a frame being
    // stepped.
    EXPECT_EQ(Resumed().size(), 1u);
}

TEST_F(TweenTest, AnExceptionInACallbackKillsThatTweenOnly) {
    Transform& a = Make("a");
    Transform& b = Make("b");
    auto w = AddWaiter(a);
    w->throwOnStep = true;
    Tween failing = Tweens::Move(a, {1, 0, 0}, 1)
                        .OnStep(Bind(*w, &Waiter::Stepped))
                        .OnComplete(Bind(*w, &Waiter::Completed));
    Tween fine = Tweens::Move(b, {1, 0, 0}, 1);
    w->StartRoutine(w->Await(failing));
    // The first frame runs the failing step, and the second resumes the routine and would reveal
    // another call of the callback.
    h.Step(2);
    EXPECT_TRUE(h.log().Contains(LogType::Exception, "step failed")) << h.log().Dump();
    EXPECT_EQ(h.log().Count(LogType::Exception), 1u);
    EXPECT_FALSE(failing.isActive());
    EXPECT_EQ(w->steps, 1);
    // A tween killed by an exception counts as killed, not completed, yet whoever awaits it is
    // still released.
    EXPECT_EQ(w->completions, 0);
    EXPECT_TRUE(fine.isActive());
    EXPECT_EQ(Resumed().size(), 1u);
}

TEST_F(TweenTest, SequencesRefuseWhatTheyCannotPlay) {
    Transform& t = Make();
    Sequence seq = Tweens::MakeSequence();
    Tween endless = Tweens::Move(t, {1, 0, 0}, 1).Repeat(-1);
    // A tween without an end would keep the sequence from ever reaching what follows, so it is
    // refused with an error.
    seq.Append(endless);
    EXPECT_TRUE(h.log().Contains(LogType::Error, "sequence")) << h.log().Dump();
    Tween inner = Tweens::Move(t, {1, 0, 0}, 1);
    seq.Append(inner);
    Tweens::MakeSequence().Append(inner);  // already in one
    // This frame starts the sequence, after which its contents are fixed.
    h.Step();
    seq.AppendWait(1);  // begun
    // The three errors are the endless tween, the tween that already belongs to a sequence and the
    // wait added after the start; the valid append logs none.
    EXPECT_EQ(h.log().Count(LogType::Error), 3u) << h.log().Dump();
    // Completing the sequence completes what it holds.
    seq.Kill(true);
    EXPECT_EQ(t.position(), Vector3(1, 0, 0));
    EXPECT_FALSE(inner.isActive());
}

}  // namespace

namespace {

TEST_F(TweenTest, SequencesPlayInOrderAndRepeat) {
    struct Case {
        LoopMode mode;
        // Expected positions after one and a quarter seconds and at the end, the two points where
        // the loop modes differ.
        float atOneAndAHalf, atEnd;
    };
    for (const Case& c : {Case{LoopMode::Restart, 0.5f, 2.0f}, Case{LoopMode::Yoyo, 1.5f, 0.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Transform& t = Make();
        auto w = AddWaiter(t);
        // Each round lasts one second, and the second move reads its start when it is reached, so
        // it runs from 1 to 2.
        Sequence seq = Tweens::MakeSequence()
                           .Append(Tweens::MoveAxis(t, TweenAxis::X, 1, 0.5f).WithEase(Ease::Linear))
                           .Append(Tweens::MoveAxis(t, TweenAxis::X, 2, 0.5f).WithEase(Ease::Linear));
        seq.Repeat(2, c.mode).OnComplete(Bind(*w, &Waiter::Completed));
        StepSeconds(0.75);
        // Half of the second move is done, and both modes agree because the first round plays
        // forwards.
        EXPECT_NEAR(t.position().x, 1.5f, kNear);
        StepSeconds(0.5);  // a quarter into the second round
        // Restart begins again from 0 and is half-way through the first move, at 0.5; yoyo runs
        // the second move backwards from 2 and is at 1.5.
        EXPECT_NEAR(t.position().x, c.atOneAndAHalf, kNear);
        StepSeconds(0.75);
        EXPECT_FALSE(seq.isActive());
        EXPECT_EQ(t.position().x, c.atEnd);
        // Completion is reported once for the whole sequence, not once per round.
        EXPECT_EQ(w->completions, 1);
    }
}

}  // namespace
