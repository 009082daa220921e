/*
 * Checks the order in which components receive their callbacks, from waking to destruction.
 * Recorder components write entries such as "a:wake" into the shared Calls log, can run hooks
 * inside a callback, and log their per-frame passes only when recordFrames is set. Tests change
 * active flags, enabled flags, execution orders or lifetimes, step the harness, and compare the
 * whole log, so a missing, extra or misplaced callback fails. A frame runs start, physics, frame
 * and late passes, and then the destruction phase.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/Recorder.h"

using namespace platform;
using kelmo::test::Calls;
using kelmo::test::Recorder;
using testing::ElementsAre;

namespace {

// Types that define some of the per-frame callbacks, for the pass-membership tests.
class LateOnly : public Component {
    KELMO_OBJECT(LateOnly, Component, "Tests.LateOnly")
protected:
    void OnLateFrame() override { Calls().push_back("lateOnly:late"); }
};

// Supplies the callback that FrameDerived inherits. The label is a field so that a derived
// instance can be told apart in the log.
class FrameBase : public Component {
    KELMO_OBJECT(FrameBase, Component, "Tests.FrameBase")
public:
    std::string label = "base";

protected:
    void OnFrame() override { Calls().push_back(label + ":frame"); }
};

// Overrides nothing itself; its type must still count the inherited OnFrame, or its instances
// would be left out of the frame pass.
class FrameDerived : public FrameBase {
    KELMO_OBJECT(FrameDerived, FrameBase, "Tests.FrameDerived")
};

class Quiet : public Component {
    KELMO_OBJECT(Quiet, Component, "Tests.Quiet")
};

// Overrides a callback without declaring a type of its own.
class Undeclared : public Quiet {
protected:
    // With no declaration of its own, the class has only Quiet's to go by, and Quiet has no frame
    // callbacks. The override must be called all the same.
    void OnFrame() override { Calls().push_back("undeclared:frame"); }
};

// The per-frame entries of the call log ("x:frame", "x:late"), in order.
std::vector<std::string> FrameCalls() {
    std::vector<std::string> out;
    for (const auto& c : Calls()) {
        // Start, physics and enable entries are left out, so order tests can compare just these
        // two passes.
        if (c.ends_with(":frame") || c.ends_with(":late"))
            out.push_back(c);
    }
    return out;
}

class Lifecycle : public testing::Test {
protected:
    // One empty frame first: the start-up focus event is behind us and the next frame runs a
    // physics step (0.033 s of scaled time > one 0.02 s step).
    void SetUp() override {
        h.Step();
        Calls().clear();
    }

    static Ref<Recorder> AddRecorder(const Ref<SceneObject>& object, const std::string& label,
                                     std::function<void(Recorder&)> configure = {}) {
        // Runs before the component wakes, so the wake entry already carries the label, and a hook
        // or a disabled flag set by configure takes effect from the first callback.
        return object->AddComponent<Recorder>([&](Recorder& r) {
            r.label = label;
            if (configure)
                configure(r);
        });
    }

    kelmo::test::EngineHarness h;
};

TEST_F(Lifecycle, AddComponentOnActiveObjectWakesAndEnablesBeforeReturning) {
    auto object = SceneObject::Create("A");
    auto r = AddRecorder(object, "a");
    EXPECT_THAT(Calls(), ElementsAre("a:wake", "a:enable"));
    EXPECT_TRUE(r->hasWoken());
    EXPECT_FALSE(r->hasStarted());
    h.Step();
    // No physics, frame or late entries appear, because recordFrames is off.
    EXPECT_THAT(Calls(), ElementsAre("a:wake", "a:enable", "a:start"));
}

TEST_F(Lifecycle, InactiveObjectWakesAtFirstActivationOnly) {
    auto parent = SceneObject::Create("Parent");
    parent->SetActive(false);
    auto child = SceneObject::Create("Child", Ref<Transform>(parent->transform()));
    AddRecorder(child, "c");
    // Now two flags hold the child back, its own and its parent's; both must be on before it
    // wakes.
    child->SetActive(false);
    h.Step();
    EXPECT_TRUE(Calls().empty());

    // Activating under an inactive parent wakes nothing.
    child->SetActive(true);
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(child->activeInHierarchy());

    parent->SetActive(true);
    EXPECT_THAT(Calls(), ElementsAre("c:wake", "c:enable"));
    parent->SetActive(false);
    parent->SetActive(true);
    // Waking happens once in a lifetime, whereas enable and disable follow each change of
    // activity.
    EXPECT_THAT(Calls(), ElementsAre("c:wake", "c:enable", "c:disable", "c:enable"));
}

TEST_F(Lifecycle, DisabledComponentWakesButGetsNoEnableOrStartUntilEnabled) {
    auto object = SceneObject::Create("A");
    auto r = AddRecorder(object, "a", [](Recorder& rec) { rec.SetEnabled(false); });
    h.Step(2);
    EXPECT_THAT(Calls(), ElementsAre("a:wake"));
    // Enabling calls back at once, but start waits for the next frame's start pass.
    r->SetEnabled(true);
    EXPECT_THAT(Calls(), ElementsAre("a:wake", "a:enable"));
    h.Step();
    EXPECT_THAT(Calls(), ElementsAre("a:wake", "a:enable", "a:start"));
    r->SetEnabled(false);
    // The repeated call changes nothing, so disable is logged once.
    r->SetEnabled(false);
    EXPECT_EQ(Calls().back(), "a:disable");
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "a:disable"), 1);
}

TEST_F(Lifecycle, EachWakeRechecksThatTheObjectIsStillActive) {
    auto parent = SceneObject::Create("Parent");
    parent->SetActive(false);
    auto first = SceneObject::Create("First", Ref<Transform>(parent->transform()));
    auto second = SceneObject::Create("Second", Ref<Transform>(parent->transform()));
    Ref<SceneObject> parentRef = parent;
    // The hook turns the parent off while the parent's own activation sweep is still waking
    // components. Two kinds of follower are tried: first2 on the same object and second on a
    // sibling.
    AddRecorder(first, "first", [parentRef](Recorder& r) {
        r.onWake = [parentRef](Recorder&) { parentRef->SetActive(false); };
    });
    AddRecorder(first, "first2");
    AddRecorder(second, "second");
    parent->SetActive(true);
    // The first wake deactivated the parent: nothing else wakes or enables.
    EXPECT_THAT(Calls(), ElementsAre("first:wake"));
}

TEST_F(Lifecycle, FramePassesRunOnlyForEnabledComponentsOfActiveObjects) {
    auto object = SceneObject::Create("A");
    auto r = AddRecorder(object, "a", [](Recorder& rec) { rec.recordFrames = true; });
    h.Step();
    Calls().clear();
    r->SetEnabled(false);
    h.Step();
    EXPECT_THAT(Calls(), ElementsAre("a:disable"));
    // Now the component is enabled but its object is inactive; either flag alone keeps it out of
    // the passes.
    r->SetEnabled(true);
    object->SetActive(false);
    Calls().clear();
    h.Step();
    EXPECT_TRUE(Calls().empty());
    object->SetActive(true);
    Calls().clear();
    h.Step();
    EXPECT_THAT(Calls(), testing::Contains("a:frame"));
    EXPECT_THAT(Calls(), testing::Contains("a:late"));
}

TEST_F(Lifecycle, StartComesInTheNextStartPassAndNeverForAPendingDestroy) {
    auto a = SceneObject::Create("A");
    AddRecorder(a, "a", [](Recorder& r) { r.recordFrames = true; });
    auto b = SceneObject::Create("B");
    AddRecorder(b, "b");
    // Destroy only marks b, which still exists when the start pass runs; the pass has to skip it
    // because of the mark.
    Destroy(b);
    h.Step();
    // A destroyed-before-start component gets disable and destroy but no start.
    EXPECT_THAT(Calls(), ElementsAre("a:wake", "a:enable", "b:wake", "b:enable", "a:start", "a:physics",
                                     "a:frame", "a:late", "b:disable", "b:destroy"));
}

TEST_F(Lifecycle, ComponentWokenDuringAFrameStartsInTheNextFrame) {
    auto a = SceneObject::Create("A");
    Ref<SceneObject> aRef = a;
    // Captured by reference and kept across frames, so the hook adds one component and not one per
    // frame.
    bool added = false;
    AddRecorder(a, "a", [&, aRef](Recorder& r) {
        r.onFrame = [&, aRef](Recorder&) {
            if (added)
                return;
            added = true;
            AddRecorder(aRef, "late");
        };
    });
    h.Step();
    // The frame pass comes after the start pass, so "late" has missed its start in this frame.
    EXPECT_THAT(Calls(), ElementsAre("a:wake", "a:enable", "a:start", "late:wake", "late:enable"));
    h.Step();
    EXPECT_EQ(Calls().back(), "late:start");
}

TEST_F(Lifecycle, PassesOrderByExecutionOrderThenWakeOrder) {
    kelmo::test::EarlyRecorder::StaticType();
    // Sets the order for the whole type, before an instance is made. r2 below sets its own order
    // instead, and r1 keeps the default.
    TypeRegistry::Find(typeid(kelmo::test::EarlyRecorder))->executionOrder = -10;
    auto object = SceneObject::Create("A");
    AddRecorder(object, "r1", [](Recorder& r) { r.recordFrames = true; });
    object->AddComponent<kelmo::test::EarlyRecorder>([](Recorder& r) {
        r.label = "early";
        r.recordFrames = true;
    });
    AddRecorder(object, "r2", [](Recorder& r) {
        r.recordFrames = true;
        r.SetExecutionOrder(-20);
    });
    Calls().clear();
    h.Step();
    // They woke as r1, early, r2, but the orders -20, -10 and the default reverse that in each
    // pass, start included.
    EXPECT_THAT(Calls(), ElementsAre("r2:start", "early:start", "r1:start", "r2:physics", "early:physics",
                                     "r1:physics", "r2:frame", "early:frame", "r1:frame", "r2:late",
                                     "early:late", "r1:late"));
}

TEST_F(Lifecycle, ComponentsTakePartOnlyInThePassesTheirTypeDefines) {
    EXPECT_EQ(TypeOf<Component>().frameCallbacks, 0);
    EXPECT_EQ(TypeOf<Quiet>().frameCallbacks, 0);
    EXPECT_EQ(TypeOf<Recorder>().frameCallbacks, kEveryFrameCallback);
    EXPECT_EQ(TypeOf<LateOnly>().frameCallbacks, kOnLateFrame);
    EXPECT_EQ(TypeOf<FrameBase>().frameCallbacks, kOnFrame);
    EXPECT_EQ(TypeOf<FrameDerived>().frameCallbacks, kOnFrame);  // the base's callback
    EXPECT_EQ(TypeOf<Transform>().frameCallbacks, 0);

    auto object = SceneObject::Create("A");
    AddRecorder(object, "r1", [](Recorder& r) { r.recordFrames = true; });
    object->AddComponent<LateOnly>([](LateOnly& c) { c.SetExecutionOrder(-5); });
    object->AddComponent<FrameDerived>([](FrameDerived& c) { c.label = "derived"; });
    object->AddComponent<Undeclared>();
    object->AddComponent<Quiet>();
    AddRecorder(object, "r2", [](Recorder& r) { r.recordFrames = true; });
    // The six components added above; the object's Transform is not counted.
    EXPECT_EQ(h.engine().wokenComponentCount(), 6u);
    Calls().clear();
    h.Step();
    // lateOnly has order -5 and so leads the late pass, though it woke after r1. The others share
    // the default order and keep their wake order.
    EXPECT_THAT(Calls(),
                ElementsAre("r1:start", "r2:start", "r1:physics", "r2:physics", "r1:frame", "derived:frame",
                            "undeclared:frame", "r2:frame", "lateOnly:late", "r1:late", "r2:late"));
}

TEST_F(Lifecycle, ExecutionOrderChangedAfterWakeTakesEffectFromTheNextPass) {
    auto frames = [](Recorder& r) { r.recordFrames = true; };
    auto object = SceneObject::Create("A");
    auto a = AddRecorder(object, "a", frames);
    auto b = AddRecorder(object, "b", frames);
    h.Step();
    // Between frames: a moves behind a component inserted later with a lower order.
    a->SetExecutionOrder(10);
    auto c = AddRecorder(object, "c", [](Recorder& r) {
        r.recordFrames = true;
        r.SetExecutionOrder(5);
    });
    Calls().clear();
    h.Step();
    EXPECT_THAT(FrameCalls(), ElementsAre("b:frame", "c:frame", "a:frame", "b:late", "c:late", "a:late"));

    // During a pass: the pass in progress keeps its order, the next one has the new order, and a
    // component woken meanwhile is placed by the orders as they are then.
    Ref<SceneObject> objectRef = object;
    Ref<Recorder> bRef = b;
    bool changed = false;
    c->onFrame = [&, objectRef, bRef](Recorder&) {
        if (changed)
            return;
        changed = true;
        // b has already had its turn in this frame pass, so the move to 30 first shows in the late
        // pass, where b comes last.
        bRef->SetExecutionOrder(30);
        AddRecorder(objectRef, "d", [](Recorder& r) { r.recordFrames = true; });
    };
    Calls().clear();
    h.Step();
    // d woke during the frame pass but has not started, so it gets neither frame nor late in this
    // frame.
    EXPECT_THAT(FrameCalls(), ElementsAre("b:frame", "c:frame", "a:frame", "c:late", "a:late", "b:late"));
    Calls().clear();
    h.Step();
    // d has the default order and goes first, followed by c with 5, a with 10 and b with 30.
    EXPECT_THAT(FrameCalls(), ElementsAre("d:frame", "c:frame", "a:frame", "b:frame", "d:late", "c:late",
                                          "a:late", "b:late"));
    EXPECT_EQ(b->executionOrder(), 30);
}

TEST_F(Lifecycle, ComponentDisabledOrDestroyedByAnEarlierOneIsSkippedAtOnce) {
    auto frames = [](Recorder& r) { r.recordFrames = true; };
    auto object = SceneObject::Create("A");
    auto r2 = AddRecorder(object, "r2", frames);
    auto r3 = AddRecorder(object, "r3", frames);
    auto r1 = AddRecorder(object, "r1", [](Recorder& r) {
        r.recordFrames = true;
        // Puts r1 ahead of the other two although it woke last, so its hook runs before their turn
        // in the pass.
        r.SetExecutionOrder(-1);
    });
    h.Step();
    Ref<Recorder> r2Ref = r2, r3Ref = r3;
    bool done = false;
    r1->onFrame = [&done, r2Ref, r3Ref](Recorder&) {
        // exchange returns the old value and sets the flag, so the hook acts in one frame only.
        if (std::exchange(done, true))
            return;
        r2Ref->SetEnabled(false);
        DestroyNow(r3Ref);
    };
    Calls().clear();
    h.Step();
    // All three had their physics step before the hook ran. After it, r2 and r3 get no frame
    // entry, even though both were due in the pass under way.
    EXPECT_THAT(Calls(), ElementsAre("r1:physics", "r2:physics", "r3:physics", "r1:frame", "r2:disable",
                                     "r3:disable", "r3:destroy", "r1:late"));
    EXPECT_FALSE(r3);
    // r1 and r2 remain: a disabled component still counts as woken, a destroyed one does not.
    EXPECT_EQ(h.engine().wokenComponentCount(), 2u);
    Calls().clear();
    h.Step();
    EXPECT_THAT(FrameCalls(), ElementsAre("r1:frame", "r1:late"));
}

TEST_F(Lifecycle, DestructionRunsDisableSweepThenDestroySweepParentFirst) {
    auto parent = SceneObject::Create("P");
    auto child = SceneObject::Create("C", Ref<Transform>(parent->transform()));
    auto rp = AddRecorder(parent, "p");
    auto rc = AddRecorder(child, "c");
    // Never enabled, so it gets no disable, but it did wake and therefore gets a destroy.
    auto disabled = AddRecorder(child, "off", [](Recorder& r) { r.SetEnabled(false); });
    h.Step();
    Calls().clear();
    Destroy(parent);
    EXPECT_TRUE(parent);  // deferred to the destruction phase
    h.Step();
    EXPECT_THAT(Calls(), ElementsAre("p:disable", "c:disable", "p:destroy", "c:destroy", "off:destroy"));
    EXPECT_FALSE(parent);
    EXPECT_FALSE(child);
    EXPECT_FALSE(rp);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(disabled);
    // A reference to a destroyed object tests false yet still reports that it was set, which tells
    // it apart from one that was empty from the start.
    EXPECT_TRUE(parent.IsSet());
}

TEST_F(Lifecycle, ComponentThatNeverWokeGetsNoDisableOrDestroy) {
    auto object = SceneObject::Create("A");
    // Deactivated before the component is added, so the component never wakes. Destroy callbacks
    // pair with wakes, and with no wake the component goes silently.
    object->SetActive(false);
    auto r = AddRecorder(object, "a");
    Destroy(object);
    h.Step();
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(r);
}

TEST_F(Lifecycle, DestroyingAComponentLeavesItsObjectAndSiblings) {
    auto object = SceneObject::Create("A");
    auto r1 = AddRecorder(object, "r1");
    auto r2 = AddRecorder(object, "r2");
    Calls().clear();
    Destroy(r1);
    h.Step();
    // r1 is pending destruction and gets no start; r2 starts first because the destruction phase
    // ends the frame.
    EXPECT_THAT(Calls(), ElementsAre("r2:start", "r1:disable", "r1:destroy"));
    EXPECT_FALSE(r1);
    EXPECT_TRUE(r2);
    EXPECT_TRUE(object);
    // The Transform and r2.
    EXPECT_EQ(object->componentCount(), 2u);
}

TEST_F(Lifecycle, ChildReparentedAwayDuringDestroySurvives) {
    auto parent = SceneObject::Create("P");
    auto child = SceneObject::Create("C", Ref<Transform>(parent->transform()));
    Ref<SceneObject> childRef = child;
    AddRecorder(parent, "p", [childRef](Recorder& r) {
        // Runs in the destroy sweep, after the disable sweep has already reached the child. Moving
        // it out at this point must take it off the list of things to destroy.
        r.onDestroy = [childRef](Recorder&) { childRef->transform().SetParent(nullptr); };
    });
    auto rc = AddRecorder(child, "c");
    h.Step();
    Calls().clear();
    Destroy(parent);
    h.Step();
    EXPECT_FALSE(parent);
    EXPECT_TRUE(child);
    EXPECT_TRUE(rc);
    // The child is now a root object, so the inactive state of its old parent no longer applies to
    // it.
    EXPECT_EQ(child->transform().parent(), nullptr);
    // Active where it landed: enabled again.
    EXPECT_THAT(Calls(), ElementsAre("p:disable", "c:disable", "p:destroy", "c:enable"));
}

TEST_F(Lifecycle, NestedSetActiveWithTheSameValueDoesNothing) {
    auto object = SceneObject::Create("A");
    Ref<SceneObject> ref = object;
    int disables = 0;
    AddRecorder(object, "a", [&, ref](Recorder& r) {
        r.onDisable = [&, ref](Recorder&) {
            ++disables;
            ref->SetActive(false);  // the flag already changed: no second sweep
        };
        // Runs while the object is already active, on the first enable as well, so it must not
        // start another sweep.
        r.onEnable = [ref](Recorder&) { ref->SetActive(true); };
    });
    object->SetActive(false);
    EXPECT_EQ(disables, 1);
    EXPECT_FALSE(object->activeSelf());
    object->SetActive(true);
    EXPECT_THAT(Calls(), ElementsAre("a:wake", "a:enable", "a:disable", "a:enable"));
}

// Makes its own harness instead of using the Lifecycle fixture, whose SetUp would use up the very
// first frame that is checked here.
TEST(LifecycleStartUp, FocusFollowsTheFirstStartPassThenPhysicsWaitsForAFullStep) {
    kelmo::test::EngineHarness h;
    Calls().clear();
    auto a = SceneObject::Create("A");
    a->AddComponent<Recorder>([](Recorder& r) {
        r.label = "a";
        r.recordFrames = true;
    });
    h.Step();
    // 1/60 s is less than one 0.02 s physics step: no physics in the first frame.
    EXPECT_THAT(Calls(), ElementsAre("a:wake", "a:enable", "a:start", "a:focus", "a:frame", "a:late"));
    Calls().clear();
    h.Step();
    // Two frames are 0.033 s, enough for one 0.02 s step but not for two. Focus does not come
    // again.
    EXPECT_THAT(Calls(), ElementsAre("a:physics", "a:frame", "a:late"));
}

TEST_F(Lifecycle, ApplicationEventsAndQuitBeforeDestruction) {
    auto a = SceneObject::Create("A");
    AddRecorder(a, "a");
    auto b = SceneObject::Create("B");
    // Disabled, so b shows that application events and quit reach woken components whether or not
    // they are enabled.
    AddRecorder(b, "b", [](Recorder& r) { r.SetEnabled(false); });
    h.Step();
    EXPECT_THAT(Calls(), ElementsAre("a:wake", "a:enable", "b:wake", "a:start"));
    Calls().clear();
    h.engine().GoToBackground();
    h.engine().ComeToForeground();
    // Each event goes to all components before the next event begins, and coming back mirrors
    // going away: blur then pause, resume then focus.
    EXPECT_THAT(Calls(), ElementsAre("a:blur", "b:blur", "a:pause", "b:pause", "a:resume", "b:resume",
                                     "a:focus", "b:focus"));
    Calls().clear();
    h.engine().Quit();
    // Everyone hears quit before anything is destroyed, so a quit handler can still use other
    // objects. Then a is taken down completely before b; b was never enabled and gets no disable.
    EXPECT_THAT(Calls(), ElementsAre("a:quit", "b:quit", "a:disable", "a:destroy", "b:destroy"));
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
}

TEST_F(Lifecycle, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    auto a = SceneObject::Create("A");
    AddRecorder(a, "thrower",
                [](Recorder& r) { r.onStart = [](Recorder&) { throw InvalidOperationError("boom"); }; });
    auto b = SceneObject::Create("B");
    AddRecorder(b, "b", [](Recorder& r) { r.recordFrames = true; });
    h.Step();
    EXPECT_TRUE(h.log().Contains(LogType::Exception, "InvalidOperationError: boom")) << h.log().Dump();
    // b comes after the thrower in the start pass, so its start shows that the exception ended one
    // callback and not the pass.
    EXPECT_THAT(Calls(), testing::Contains("b:start"));
    EXPECT_THAT(Calls(), testing::Contains("b:frame"));
}

TEST_F(Lifecycle, DereferencingADestroyedObjectInACallbackIsLoggedNotACrash) {
    auto target = SceneObject::Create("Target");
    Ref<SceneObject> targetRef = target;
    Ref<SceneObject> empty;
    auto a = SceneObject::Create("A");
    AddRecorder(a, "a", [targetRef, empty](Recorder& r) {
        r.onFrame = [targetRef, empty](Recorder&) {
            // SetUp used frame 1, so the three steps are frames 2 to 4. The dead reference is used
            // in frame 2 and the empty one in frame 3, each raising its own error.
            if (Time::frameCount() == 3)
                (void)empty->name();
            if (Time::frameCount() == 2)
                (void)targetRef->name();
        };
    });
    DestroyNow(target);
    h.Step(3);
    EXPECT_TRUE(h.log().Contains(LogType::Exception, "DeadReferenceError")) << h.log().Dump();
    EXPECT_TRUE(h.log().Contains(LogType::Exception, "NullReferenceError")) << h.log().Dump();
    // Two errors from three frames: the component goes on getting frames after the first one, and
    // frame 4 uses neither reference.
    EXPECT_EQ(h.log().Count(LogType::Exception), 2u);
}

TEST_F(Lifecycle, DestroyNowFromInsideACallbackIsSafe) {
    auto a = SceneObject::Create("A");
    Ref<SceneObject> aRef = a;
    auto b = SceneObject::Create("B");
    Ref<SceneObject> bRef = b;
    AddRecorder(a, "a", [aRef, bRef](Recorder& r) {
        r.onFrame = [aRef, bRef](Recorder&) {
            // b woke after a, so its turn in this pass is still to come and must be dropped. Then
            // a destroys itself while its own hook is running.
            DestroyNow(bRef);
            DestroyNow(aRef);
        };
    });
    AddRecorder(b, "b", [](Recorder& r) { r.recordFrames = true; });
    // The second frame checks that the passes go on once both have been removed.
    h.Step(2);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_THAT(Calls(), testing::Not(testing::Contains("b:frame")));
}

}  // namespace
