// Callbacks that call back into the engine from inside its own walks: activation and
// deactivation, destruction, and scene unloads. Each case checks the callbacks every component
// got and what is alive afterwards.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/content/Instantiate.h"
#include "platform/core/Event.h"
#include "platform/scene/RoutineScheduler.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneHost.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/Recorder.h"

using namespace platform;
using kelmo::test::Calls;
using kelmo::test::Recorder;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// A recorder with a routine that runs every frame.
class Ticker : public Recorder {
    KELMO_OBJECT(Ticker, Recorder, "Tests.ReentryTicker")
public:
    int ticks = 0;
    // The loop has no exit of its own, so it ends only when the engine stops it. That makes
    // IsRunning on its handle a direct test of whether a walk stopped the child's routines.
    Routine Tick() {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
};

// Runs a test's action in OnWake; the action is shared by every instance (copies included).
class WakeHook : public Component {
    KELMO_OBJECT(WakeHook, Component, "Tests.ReentryWakeHook")
public:
    // Stays set from one object to the next until it is reassigned, so a test that needs a hook to
    // wake quietly has to empty it first.
    static inline std::function<void(WakeHook&)> onWake;

protected:
    void OnWake() override {
        // Logged before the action runs, because the action may destroy this very component;
        // nothing after the call touches a member.
        Calls().push_back("hook:wake");
        if (onWake)
            onWake(*this);
    }
    void OnDestroy() override { Calls().push_back("hook:destroy"); }
};

// Owns an event; `Note` is a handler bound to it.
class EventOwner : public Component {
    KELMO_OBJECT(EventOwner, Component, "Tests.ReentryEventOwner")
public:
    // Lives inside the component, so a handler that destroys the owner does so while this event is
    // still in the middle of its Raise.
    Event<> raised;
    void Note() { Calls().push_back("owner:note"); }
};

// Base of all cases here. GoogleTest builds a new fixture for each test, so each one gets its own
// engine harness and its own population of objects.
class Reentry : public testing::Test {
protected:
    // Runs one frame and empties the log, so that the lists a test compares hold nothing from the
    // engine's startup.
    void SetUp() override {
        h.Step();
        Calls().clear();
    }

    // An empty parent ref gives a root. Roots land in the active scene, which the unload cases
    // rely on when they make their own scene active first.
    static Ref<SceneObject> Make(const std::string& name, const Ref<SceneObject>& parent = {}) {
        return parent ? SceneObject::Create(name, Ref<Transform>(parent->transform()))
                      : SceneObject::Create(name);
    }

    // `configure` takes a Recorder, so T has to be Recorder or derive from it, as Ticker does.
    template <class T = Recorder>
    static Ref<T> Add(const Ref<SceneObject>& object, const std::string& label,
                      std::function<void(Recorder&)> configure = {}) {
        // The label and the hooks are set in the initializer, which runs before OnWake. Set on the
        // returned ref instead, they would come too late for an active object: its wake would be
        // logged without the label and an onWake hook would be missed.
        return object->AddComponent<T>([&](T& r) {
            r.label = label;
            if (configure)
                configure(r);
        });
    }

    // The calls of one recorder, in order.
    static std::vector<std::string> CallsOf(const std::string& label) {
        std::vector<std::string> out;
        for (const std::string& c : Calls()) {
            // With a start position of 0, rfind matches only at the front, so this is a prefix
            // test. The colon belongs to the prefix: label "c" takes "c:wake" but would not take a
            // call of a label that merely begins with c.
            if (c.rfind(label + ":", 0) == 0)
                out.push_back(c);
        }
        return out;
    }

    RoutineScheduler& routines() { return SceneHost::Current().routines(); }

    kelmo::test::EngineHarness h;
};

// ---- activation and deactivation walks ------------------------------------------------------

enum class Where { Root, UnderInactive, UnderActive };

// One move of the child C by a callback of its parent P, made while the walk over P's subtree has
// still to reach C.
struct MoveCase {
    const char* name;
    bool activate;  // the walk: the parent's activation, else its deactivation
    Where where;    // where the parent's callback (OnWake, else OnDisable) moves the child
    // Everything the child gets during the parent's SetActive, in order; an empty list means the
    // walk must pass it by.
    std::vector<std::string> childCalls;
    bool childRuns;  // for deactivations: the child's routine still runs afterwards
};

// The fixture's helpers come from Reentry, which is already a testing::Test, so the parameter is
// mixed in with WithParamInterface instead of TestWithParam.
class MovedDuringAWalk : public Reentry, public testing::WithParamInterface<MoveCase> {};

// The parent's recorder moves the child before the child's turn, so the child's calls must follow
// from its new place and not from the walk that was under way. The checks cover its calls, its
// parent, its routine and the next frame.
TEST_P(MovedDuringAWalk, TheChildEndsInTheStateOfWhereItLanded) {
    const MoveCase& c = GetParam();
    auto parent = Make("P");
    auto child = Make("C", parent);
    auto inactive = Make("Q");
    inactive->SetActive(false);
    auto active = Make("A");
    // Switched off before the recorders are added, so neither has woken yet and the walk under
    // test is the one that brings their first OnWake.
    if (c.activate)
        parent->SetActive(false);
    Ref<SceneObject> childRef = child;
    // A null target makes the child a root, and roots count as being under active parents.
    Transform* target = c.where == Where::Root            ? nullptr
                        : c.where == Where::UnderInactive ? &inactive->transform()
                                                          : &active->transform();
    auto move = [childRef, target](Recorder&) { childRef->transform().SetParent(target); };
    // Picks the one callback of P that runs in this walk: OnWake for an activation, OnDisable for
    // a deactivation.
    Add(parent, "p", [&](Recorder& r) { (c.activate ? r.onWake : r.onDisable) = move; });
    auto rc = Add<Ticker>(child, "c");
    RoutineHandle routine;
    // Started only in the deactivation cases, where the child is active at this point. In the
    // others the handle stays empty and is not checked.
    if (!c.activate)
        routine = rc->StartRoutine(rc->Tick());
    Calls().clear();

    parent->SetActive(c.activate);
    EXPECT_THAT(CallsOf("c"), ElementsAreArray(c.childCalls));
    // Both sides are null when the child was detached to a root.
    EXPECT_EQ(child->transform().parent(), target);
    if (!c.activate) {
        EXPECT_EQ(routines().IsRunning(routine), c.childRuns);
    }
    Calls().clear();
    h.Step();
    // No frame has run since the child's recorder was added, so its OnStart is still due. It shows
    // up here if the child ended up active, and the log stays empty if not.
    EXPECT_EQ(!CallsOf("c").empty(), child->activeInHierarchy());  // a start (or nothing) follows
}

// Detached in OnWake, the child is active as a root and gets one wake and one enable, not a second
// pair from the walk. Moved under Q, it gets nothing on activation but does get its OnDisable on
// deactivation. Moved under A, it is still active when its turn comes, so it gets no call and its
// routine goes on.
INSTANTIATE_TEST_SUITE_P(
    Reentry, MovedDuringAWalk,
    testing::Values(
        MoveCase{"DetachedInTheParentsWake", true, Where::Root, {"c:wake", "c:enable"}, false},
        MoveCase{"MovedUnderAnInactiveObjectInTheParentsWake", true, Where::UnderInactive, {}, false},
        MoveCase{"MovedUnderAnInactiveObjectInTheParentsDisable",
                 false,
                 Where::UnderInactive,
                 {"c:disable"},
                 false},
        MoveCase{"MovedUnderAnActiveObjectInTheParentsDisable", false, Where::UnderActive, {}, true}),
    [](const testing::TestParamInfo<MoveCase>& p) { return std::string(p.param.name); });

// Each Ticker records its frames, so a lingering OnFrame after OnDisable shows.
struct FlipCase {
    const char* name;
    // Also the state the object ends in, since the callback undoes the outer call: true means
    // switched off, then back on from inside OnDisable.
    bool deactivate;  // the outer SetActive: false, else true
    // The calls of both components during the SetActive that gets undone halfway.
    std::vector<std::string> firstWalk;
    // The same outer SetActive made a second time, now left to finish.
    std::vector<std::string> nextWalk;  // the following SetActive with the opposite value
};

class FlippedInsideAWalk : public Reentry, public testing::WithParamInterface<FlipCase> {};

// Component a reverses the SetActive from its own callback, before b has had its turn. The outer
// walk must then not go on to bring b into a state the object is no longer in.
TEST_P(FlippedInsideAWalk, EveryComponentFollowsTheLastWalk) {
    const FlipCase& c = GetParam();
    auto object = Make("O");
    Ref<SceneObject> ref = object;
    // Kept in the test and captured by reference, so the flip happens once and the second
    // SetActive at the end runs through undisturbed.
    bool flipped = false;
    auto flip = [ref, &flipped, &c](Recorder&) {
        if (flipped)
            return;
        // Set before the call, because SetActive runs further callbacks of the same object before
        // it returns.
        flipped = true;
        ref->SetActive(c.deactivate);  // undoes the outer SetActive
    };
    // Done before a and b are added, so both are still unwoken when the walk starts; that is why
    // the first walk of this case begins with "a:wake".
    if (!c.deactivate)
        object->SetActive(false);
    // Added before b, so a's callback comes first and b is still waiting when the object flips.
    Add(object, "a", [&](Recorder& r) { (c.deactivate ? r.onDisable : r.onEnable) = flip; });
    Add(object, "b", [](Recorder& r) { r.recordFrames = true; });
    h.Step();
    Calls().clear();

    object->SetActive(!c.deactivate);
    // b is in neither first list: by its turn the object is back in the state b already has.
    EXPECT_THAT(Calls(), ElementsAreArray(c.firstWalk));
    EXPECT_EQ(object->activeInHierarchy(), c.deactivate);
    Calls().clear();
    h.Step();
    // b runs its frames exactly when it is enabled and active.
    const std::vector<std::string> b = CallsOf("b");
    // With deactivate set, the object ends active and b must have a frame; otherwise b has not
    // even woken and must have none.
    EXPECT_EQ(std::find(b.begin(), b.end(), "b:frame") != b.end(), c.deactivate);
    Calls().clear();
    object->SetActive(!c.deactivate);
    EXPECT_THAT(Calls(), ElementsAreArray(c.nextWalk));
}

// When OnEnable switches the object off, b misses the whole first walk, so its first OnWake comes
// only in the second one, after "a:enable".
INSTANTIATE_TEST_SUITE_P(Reentry, FlippedInsideAWalk,
                         testing::Values(FlipCase{"ActivatedInOnDisable",
                                                  true,
                                                  {"a:disable", "a:enable"},
                                                  {"a:disable", "b:disable"}},
                                         FlipCase{"DeactivatedInOnEnable",
                                                  false,
                                                  {"a:wake", "a:enable", "a:disable"},
                                                  {"a:enable", "b:wake", "b:enable"}}),
                         [](const testing::TestParamInfo<FlipCase>& p) { return std::string(p.param.name); });

// ---- destruction -----------------------------------------------------------------------------

// Who calls back into the engine from which callback during the destruction of a parent P
// (recorder "p") with a child C (recorder "c").
struct Actor {
    const char* label;     // "p" or "c"
    const char* callback;  // "disable" or "destroy"
};

// Puts an action on one callback of a recorder and lets it run once. Any name other than "disable"
// selects OnDestroy.
void Hook(Recorder& r, const char* callback, std::function<void(Recorder&)> action) {
    bool done = false;
    // `done` is captured by value in a mutable lambda, so the flag lives in the function stored in
    // the recorder and outlasts this call.
    auto once = [action, done](Recorder& self) mutable {
        if (done)
            return;
        // Set before the action, so that if the action leads back into the same callback, it
        // returns at the check above.
        done = true;
        action(self);
    };
    (std::string(callback) == "disable" ? r.onDisable : r.onDestroy) = once;
}

// What the second destroy is aimed at: the whole object P, or just the recorder whose callback is
// running.
enum class Target { Parent, ActingComponent };

struct SecondDestroyCase {
    const char* name;
    Actor actor;
    Target target;
    bool deferred;  // the first destroy is Destroy (destruction phase), else DestroyNow
    // The complete log of the destruction, so a callback that comes twice fails the comparison as
    // surely as one that is missing.
    std::vector<std::string> calls;
};

class SecondDestroy : public Reentry, public testing::WithParamInterface<SecondDestroyCase> {};

// A callback inside P's destruction calls DestroyNow again, on P or on the acting component.
// Whatever the mix, each recorder gets one OnDisable and one OnDestroy, and all four refs read
// dead at the end.
TEST_P(SecondDestroy, IsIgnoredOrDestroysWhatIsNotYetDestroyed) {
    const SecondDestroyCase& c = GetParam();
    auto parent = Make("P");
    auto child = Make("C", parent);
    Ref<SceneObject> parentRef = parent;
    auto act = [&c, parentRef](Recorder& self) {
        DestroyNow(c.target == Target::Parent ? Ref<Object>(parentRef) : Ref<Object>(Ref<Recorder>(self)));
    };
    auto rp = Add(parent, "p", [&](Recorder& r) {
        if (std::string(c.actor.label) == "p")
            Hook(r, c.actor.callback, act);
    });
    auto rc = Add(child, "c", [&](Recorder& r) {
        if (std::string(c.actor.label) == "c")
            Hook(r, c.actor.callback, act);
    });
    // Lets the starts happen now, so that the log compared below holds only the destruction.
    h.Step();
    Calls().clear();
    if (c.deferred) {
        // Destroy leaves the work to the destruction phase of the next frame, hence the step;
        // DestroyNow has finished when it returns.
        Destroy(parent);
        h.Step();
    } else {
        DestroyNow(parent);
    }
    EXPECT_THAT(Calls(), ElementsAreArray(c.calls));
    EXPECT_FALSE(parent);
    EXPECT_FALSE(child);
    EXPECT_FALSE(rp);
    EXPECT_FALSE(rc);
}

// The normal order: first the whole subtree is disabled, parent before child, and only then
// destroyed, again parent before child.
const std::vector<std::string> kInOrder = {"p:disable", "c:disable", "p:destroy", "c:destroy"};

// Only the last case departs from the normal order. There p's recorder destroys itself from
// OnDisable, so its OnDestroy follows at once, ahead of the child's OnDisable, and the later
// destroy pass does not call it again.
INSTANTIATE_TEST_SUITE_P(
    Reentry, SecondDestroy,
    testing::Values(
        SecondDestroyCase{"TheObjectFromItsOnDisable", {"p", "disable"}, Target::Parent, false, kInOrder},
        SecondDestroyCase{"TheObjectFromItsOnDestroy", {"p", "destroy"}, Target::Parent, false, kInOrder},
        SecondDestroyCase{
            "TheObjectFromItsOnDestroyInThePhase", {"p", "destroy"}, Target::Parent, true, kInOrder},
        SecondDestroyCase{
            "AComponentItselfFromItsOnDestroy", {"p", "destroy"}, Target::ActingComponent, false, kInOrder},
        SecondDestroyCase{
            "AChildItsParentFromItsOnDisable", {"c", "disable"}, Target::Parent, false, kInOrder},
        SecondDestroyCase{
            "AChildItsParentFromItsOnDestroy", {"c", "destroy"}, Target::Parent, false, kInOrder},
        SecondDestroyCase{
            "AChildItsParentFromItsOnDestroyInThePhase", {"c", "destroy"}, Target::Parent, true, kInOrder},
        // Not destroyed yet itself: it goes at once.
        SecondDestroyCase{"AComponentItselfFromItsOnDisable",
                          {"p", "disable"},
                          Target::ActingComponent,
                          false,
                          {"p:disable", "p:destroy", "c:disable", "c:destroy"}}),
    [](const testing::TestParamInfo<SecondDestroyCase>& p) { return std::string(p.param.name); });

struct LeaveCase {
    const char* name;
    Actor mover;  // who moves the child C out of P's destruction
    Where where;
    std::vector<std::string> calls;
    // Decides both the object and its recorder; they live or die together.
    bool childSurvives;
};

class LeavingADestruction : public Reentry, public testing::WithParamInterface<LeaveCase> {};

// The child is moved out of P while P is being destroyed. Up to its own OnDestroy this saves it,
// and it is enabled again if it lands somewhere active; from its own OnDestroy the move comes too
// late.
TEST_P(LeavingADestruction, SurvivesOnlyBeforeItsOwnOnDestroyAndIsEnabledWhereItLands) {
    const LeaveCase& c = GetParam();
    auto parent = Make("P");
    auto child = Make("C", parent);
    auto inactive = Make("Q");
    inactive->SetActive(false);
    Ref<SceneObject> childRef = child;
    Transform* target = c.where == Where::UnderInactive ? &inactive->transform() : nullptr;
    auto move = [childRef, target](Recorder&) { childRef->transform().SetParent(target); };
    Add(parent, "p", [&](Recorder& r) {
        if (std::string(c.mover.label) == "p")
            Hook(r, c.mover.callback, move);
    });
    auto rc = Add<Ticker>(child, "c", [&](Recorder& r) {
        if (std::string(c.mover.label) == "c")
            Hook(r, c.mover.callback, move);
    });
    const RoutineHandle routine = rc->StartRoutine(rc->Tick());
    h.Step();
    Calls().clear();

    // The destruction runs inside the step, so the callbacks that move the child run in the
    // destruction phase.
    Destroy(parent);
    h.Step();
    EXPECT_THAT(Calls(), ElementsAreArray(c.calls));
    EXPECT_FALSE(parent);
    EXPECT_EQ(static_cast<bool>(child), c.childSurvives);
    EXPECT_EQ(static_cast<bool>(rc), c.childSurvives);
    // The checks below use the child and its recorder, so they need both alive.
    if (!c.childSurvives)
        return;
    const bool active = child->activeInHierarchy();
    // A child that lands under Q has lost its routine, while one that lands as a root still has
    // it, even if it was disabled and enabled again on the way.
    EXPECT_EQ(routines().IsRunning(routine), active);
    // Turned on only now; earlier, frame entries would have got into the exact list compared
    // above.
    rc->recordFrames = true;
    Calls().clear();
    h.Step();
    EXPECT_EQ(!CallsOf("c").empty(), active);  // frames only for an enabled, active child
    if (!active) {
        // The saved child was disabled but has already woken, so activating its new parent brings
        // an OnEnable and no second OnWake.
        inactive->SetActive(true);
        EXPECT_THAT(CallsOf("c"), ElementsAre("c:enable"));
    }
}

// What the child gets depends on how far the destruction had come. Moved in p's OnDisable, it has
// not been disabled yet and gets no call. Moved in p's OnDestroy, it was disabled in the first
// pass, so "c:enable" follows as it lands as a root. Under the inactive Q that enable is left out.
INSTANTIATE_TEST_SUITE_P(Reentry, LeavingADestruction,
                         testing::Values(LeaveCase{"SavedByTheParentsOnDestroy",
                                                   {"p", "destroy"},
                                                   Where::Root,
                                                   {"p:disable", "c:disable", "p:destroy", "c:enable"},
                                                   true},
                                         LeaveCase{"SavedByTheParentsOnDestroyUnderAnInactiveObject",
                                                   {"p", "destroy"},
                                                   Where::UnderInactive,
                                                   {"p:disable", "c:disable", "p:destroy"},
                                                   true},
                                         LeaveCase{"SavedByTheParentsOnDisable",
                                                   {"p", "disable"},
                                                   Where::Root,
                                                   {"p:disable", "p:destroy"},
                                                   true},
                                         LeaveCase{"LeavingInItsOwnOnDisable",
                                                   {"c", "disable"},
                                                   Where::Root,
                                                   {"p:disable", "c:disable", "c:enable", "p:destroy"},
                                                   true},
                                         LeaveCase{"LeavingInItsOwnOnDestroy",
                                                   {"c", "destroy"},
                                                   Where::Root,
                                                   {"p:disable", "c:disable", "p:destroy", "c:destroy"},
                                                   false}),
                         [](const testing::TestParamInfo<LeaveCase>& p) {
                             return std::string(p.param.name);
                         });

// The reverse of leaving: X joins P after P's disable pass is over. It must still get its own
// OnDisable before its OnDestroy, which is why "x:disable" comes after "p:destroy".
TEST_F(Reentry, AnObjectMovedIntoADestructionGetsItsCallbacksAndGoesWithIt) {
    auto parent = Make("P");
    auto outsider = Make("X");
    Ref<SceneObject> parentRef = parent;
    Ref<SceneObject> outsiderRef = outsider;
    Add(parent, "p", [&](Recorder& r) {
        r.onDestroy = [parentRef, outsiderRef](Recorder&) {
            outsiderRef->transform().SetParent(&parentRef->transform());
        };
    });
    auto rx = Add(outsider, "x");
    h.Step();
    Calls().clear();
    DestroyNow(parent);
    EXPECT_THAT(Calls(), ElementsAre("p:disable", "p:destroy", "x:disable", "x:destroy"));
    EXPECT_FALSE(outsider);
    EXPECT_FALSE(rx);
}

// During Quit, the OnDestroy of P frees its child and creates a new object. One pass over the
// objects known at the start would leave both behind, so the test expects no live object
// afterwards.
TEST_F(Reentry, QuitDestroysWhatCallbacksSaveOrCreateDuringItsDestruction) {
    auto parent = Make("P");
    auto child = Make("C", parent);
    Ref<SceneObject> childRef = child;
    Ref<SceneObject> created;
    Add(parent, "p", [&](Recorder& r) {
        r.onDestroy = [childRef, &created](Recorder&) {
            childRef->transform().SetParent(nullptr);
            created = SceneObject::Create("New");
            // The label is given in the initializer, so the new recorder's wake is already logged
            // under "n".
            created->AddComponent<Recorder>([](Recorder& n) { n.label = "n"; });
        };
    });
    Add(child, "c");
    h.Step();
    Calls().clear();
    h.engine().Quit();
    EXPECT_FALSE(child);
    EXPECT_FALSE(created);
    EXPECT_EQ(h.engine().liveObjectCount(), 0u);
    // The second enable and disable come from the rescue: the child is disabled with P, enabled as
    // a root, then disabled and destroyed when Quit gets to it again.
    EXPECT_THAT(CallsOf("c"), ElementsAre("c:quit", "c:disable", "c:enable", "c:disable", "c:destroy"));
    // There is no "n:quit": the object did not exist yet when the quit callbacks went out.
    EXPECT_THAT(CallsOf("n"), ElementsAre("n:wake", "n:enable", "n:disable", "n:destroy"));
}

struct AddDuringCase {
    const char* name;
    const char* callback;  // of P's recorder
    bool toChild;          // the component goes to P's child, else to P
};

class AddedDuringADestruction : public Reentry, public testing::WithParamInterface<AddDuringCase> {};

// A component added to an object already under destruction must not start a life of its own: it
// gets no callbacks at all, and it is gone with the object.
TEST_P(AddedDuringADestruction, NeverWakesAndGoesWithItsObject) {
    const AddDuringCase& c = GetParam();
    auto parent = Make("P");
    auto child = Make("C", parent);
    Ref<SceneObject> host = c.toChild ? child : parent;
    Ref<Recorder> added;
    Add(parent, "p", [&](Recorder& r) {
        Hook(r, c.callback, [host, &added](Recorder&) {
            added = host->AddComponent<Recorder>([](Recorder& n) { n.label = "added"; });
        });
    });
    h.Step();
    Calls().clear();
    DestroyNow(parent);
    // The ref was filled in, so AddComponent did return a component; together with the next check
    // this tells a destroyed component from one that was never made.
    EXPECT_TRUE(added.IsSet());
    EXPECT_FALSE(added);
    EXPECT_FALSE(child);
    // No OnDestroy either, since a component that never woke has nothing to be told.
    EXPECT_THAT(CallsOf("added"), ElementsAre());
}

INSTANTIATE_TEST_SUITE_P(Reentry, AddedDuringADestruction,
                         testing::Values(AddDuringCase{"ToItsObjectInOnDisable", "disable", false},
                                         AddDuringCase{"ToItsObjectInOnDestroy", "destroy", false},
                                         AddDuringCase{"ToAChildInOnDestroy", "destroy", true}),
                         [](const testing::TestParamInfo<AddDuringCase>& p) {
                             return std::string(p.param.name);
                         });

// Outside a frame nothing else holds freed memory back: these read it unless the engine does.
TEST_F(Reentry, DestroyNowFromOnWakeLeavesAddComponentAndInstantiateWithDeadRefs) {
    // The hook destroys its own object while AddComponent or Instantiate is still waiting for
    // OnWake to return. Both must come back with a ref that is set but reads dead.
    auto object = Make("O");
    WakeHook::onWake = [](WakeHook& self) { DestroyNow(Ref<Object>(self.sceneObject())); };
    Ref<WakeHook> hook = object->AddComponent<WakeHook>();
    EXPECT_TRUE(hook.IsSet());
    EXPECT_FALSE(hook);
    EXPECT_FALSE(object);

    // Emptied so that the source's own hook survives its wake; the action is put back below, once
    // only the copies have still to wake.
    WakeHook::onWake = {};
    auto source = Make("S");
    Ref<WakeHook> sourceHook = source->AddComponent<WakeHook>();
    WakeHook::onWake = [](WakeHook& self) { DestroyNow(Ref<Object>(self.sceneObject())); };
    Ref<SceneObject> copy = Instantiate(source);
    EXPECT_TRUE(copy.IsSet());
    EXPECT_FALSE(copy);
    // Copying by component also copies the object it sits on, and that new object is what the
    // copied hook destroys.
    Ref<WakeHook> copiedHook = Instantiate(sourceHook);
    EXPECT_TRUE(copiedHook.IsSet());
    EXPECT_FALSE(copiedHook);
    EXPECT_TRUE(source);
    // One for O and one for each of the two copies; the source's hook is not among them.
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "hook:destroy"), 3);
}

// The first handler destroys the object that owns the event, in the middle of the raise. The raise
// must still return normally and skip the handler bound to the dead owner.
TEST_F(Reentry, AnEventWhoseOwnerAHandlerDestroysFinishesItsRaise) {
    auto object = Make("O");
    Ref<EventOwner> owner = object->AddComponent<EventOwner>();
    Ref<SceneObject> objectRef = object;
    // Subscribed first, so it runs before the handler bound to the owner. It holds its own ref to
    // the object and does not depend on the owner being alive.
    owner->raised.Subscribe(Delegate<void()>::Keyed(1, [objectRef] {
        Calls().push_back("destroyer");
        DestroyNow(objectRef);
    }));
    owner->raised.Subscribe(Bind(*owner, &EventOwner::Note));  // its owner is dead by its turn
    owner->raised.Raise();
    EXPECT_FALSE(owner);
    EXPECT_THAT(Calls(), ElementsAre("destroyer"));
}

// ---- scenes -----------------------------------------------------------------------------------

struct UnloadCase {
    const char* name;
    bool create;  // the destroy callback creates two roots, else detaches two children to roots
};

class UnloadWhileCallbacksAddRoots : public Reentry, public testing::WithParamInterface<UnloadCase> {};

// The OnDestroy of P adds two roots to the scene that is being unloaded. The unload must pick them
// up as well, or they would outlive their scene.
TEST_P(UnloadWhileCallbacksAddRoots, DestroysThemWithTheScene) {
    Scene& level = Scenes::CreateScene("Level");
    // Needed so that the objects made here, and those the callback creates during the unload, go
    // into Level and not into the scene that was active before.
    Scenes::SetActiveScene(level);
    auto parent = Make("P");
    // Holds the two objects the callback adds as roots: filled here when they start as children,
    // or by the callback itself when it creates them.
    std::vector<Ref<SceneObject>> extra;
    if (!GetParam().create) {
        for (const char* name : {"C1", "C2"}) {
            extra.push_back(Make(name, parent));
            Add(extra.back(), name);
        }
    }
    // A second root, placed after P, whose turn is still to come when the callback changes the
    // list of roots.
    auto other = Make("Other");
    Add(other, "other");
    const bool create = GetParam().create;
    Add(parent, "p", [&](Recorder& r) {
        r.onDestroy = [create, &extra](Recorder&) {
            if (create) {
                for (const char* name : {"N1", "N2"}) {
                    extra.push_back(SceneObject::Create(name));
                    extra.back()->AddComponent<Recorder>([name](Recorder& n) { n.label = name; });
                }
            } else {
                for (const Ref<SceneObject>& c : extra)
                    c->transform().SetParent(nullptr);
            }
        };
    });
    h.Step();
    Calls().clear();
    SceneHost::Current().UnloadSceneNow(level);
    EXPECT_FALSE(level.isLoaded());
    EXPECT_EQ(level.rootCount(), 0u);
    EXPECT_FALSE(parent);
    EXPECT_FALSE(other);
    // Stops the test here if the callback did not run to its end, since the loop below tells the
    // two apart by their position.
    ASSERT_EQ(extra.size(), 2u);
    for (const Ref<SceneObject>& o : extra) {
        EXPECT_FALSE(o) << o.InstanceId();
        const std::string label = create ? (&o == &extra[0] ? "N1" : "N2") : (&o == &extra[0] ? "C1" : "C2");
        // Exactly one, so a root that was passed over and a root that was destroyed twice both
        // fail.
        EXPECT_EQ(std::count(Calls().begin(), Calls().end(), label + ":destroy"), 1) << label;
    }
    // Level was the active scene, so its unload has to hand that role on, here to the first scene
    // in the list.
    EXPECT_EQ(&Scenes::activeScene(), &Scenes::GetSceneAt(0));
}

INSTANTIATE_TEST_SUITE_P(Reentry, UnloadWhileCallbacksAddRoots,
                         testing::Values(UnloadCase{"CreatingTwoRoots", true},
                                         UnloadCase{"DetachingTwoChildren", false}),
                         [](const testing::TestParamInfo<UnloadCase>& p) {
                             return std::string(p.param.name);
                         });

// A pointer to a scene stays readable after the unload: it reports not loaded and no roots but
// keeps its name, while a lookup by that name no longer finds it.
TEST_F(Reentry, ASceneHeldAcrossItsUnloadReadsNotLoaded) {
    Scene& level = Scenes::CreateScene("Level");
    Scene* held = &level;
    Scenes::SetActiveScene(level);
    Make("Root");
    Scenes::UnloadSceneAsync(level);
    // The unload is asynchronous, so it is given frames to finish before the scene is looked at.
    h.Step(2);
    EXPECT_FALSE(held->isLoaded());
    EXPECT_EQ(held->rootCount(), 0u);
    EXPECT_EQ(held->name(), "Level");
    EXPECT_EQ(Scenes::GetSceneByName("Level"), nullptr);
    // Neither unloading it again nor making it active does anything but an error.
    SceneHost::Current().UnloadSceneNow(*held);
    Scenes::SetActiveScene(*held);
    EXPECT_NE(&Scenes::activeScene(), held);
    EXPECT_TRUE(h.log().Contains(LogType::Error, "Cannot make scene Level the active scene"));
}

// Removes roots from the front, the middle and the end, and checks that the rest keep their
// relative order and that each sibling index is the root's position among those left.
TEST_F(Reentry, RootsKeepTheirOrderAndPlacesThroughRemovals) {
    std::vector<Ref<SceneObject>> roots;
    for (int i = 0; i < 12; ++i)
        roots.push_back(Make("R" + std::to_string(i)));
    // Front, middle and last, then enough for the list to close up.
    for (int i : {0, 5, 11, 1, 2, 3, 7})
        DestroyNow(roots[static_cast<std::size_t>(i)]);
    // R0 to R11 without 0, 5, 11, 1, 2, 3 and 7. R8, for example, moves from index 8 to index 2.
    const std::vector<std::string> left = {"R4", "R6", "R8", "R9", "R10"};
    Scene& scene = Scenes::activeScene();
    ASSERT_EQ(scene.rootCount(), left.size());
    for (std::size_t i = 0; i < left.size(); ++i) {
        EXPECT_EQ(scene.GetRoot(i).name(), left[i]);
        EXPECT_EQ(scene.GetRoot(i).transform().GetSiblingIndex(), static_cast<int>(i));
    }
    // Gives R10, R4, R6, R8, R9; removing R6 then closes the gap, so R9 goes from index 4 to 3. A
    // place remembered from before the move would be wrong here.
    roots[10]->transform().MoveToFirstSibling();
    DestroyNow(roots[6]);
    std::vector<std::string> names;
    for (const Ref<SceneObject>& r : scene.GetRootObjects())
        names.push_back(r->name());
    EXPECT_THAT(names, ElementsAre("R10", "R4", "R8", "R9"));
    EXPECT_EQ(roots[9]->transform().GetSiblingIndex(), 3);
}

}  // namespace
