/*
 * Checks how start-up objects are ordered, queued and reported as finished. Objects register with
 * the facade as they wake, the facade queues its children again at its own start, and its job
 * manager then starts them frame by frame once their dependencies are done. Dependencies come from
 * explicit calls or, with the ordering option on, from the number at the front of an object's
 * name. Jobs write to one shared call list, so tests that read it clear it first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "runtime/startup/InitialisationFacade.h"
#include "tests/runtime/lifecycle/LifecyclePackage.h"
#include "tests/runtime/startup/StartUpTypes.h"

using namespace platform;
using kelmo::test::Calls;
using kelmo::test::StepJob;
using testing::ElementsAre;
using Facade = VeskaMonoSingleton<InitialisationFacade>;

namespace {

// The option is set in the setup function so that it is in place when the facade wakes, before any
// job is added.
Ref<InitialisationFacade> MakeFacade(bool orderByNumber) {
    return SceneObject::Create("Start-up")->AddComponent<InitialisationFacade>(
        [&](InitialisationFacade& f) { f._orderByNumberPrefix = orderByNumber; });
}

// A null facade puts the object at the scene root, outside the facade's children. The job needs
// the given number of updates to finish; with 0 it is done in the frame in which it starts.
Ref<StepJob> AddJob(const std::string& name, const Ref<InitialisationFacade>& under, int updatesToFinish = 1) {
    Ref<Transform> parent = under ? Ref<Transform>(under->transform()) : Ref<Transform>();
    return SceneObject::Create(name, parent)->AddComponent<StepJob>(
        [&](StepJob& j) { j._updatesToFinish = updatesToFinish; });
}

/// The calls of the named jobs only, in the order they happened.
std::vector<std::string> CallsOf(std::initializer_list<std::string> names) {
    std::vector<std::string> out;
    for (const std::string& call : Calls()) {
        for (const std::string& name : names) {
            // Searching from position 0 makes this a starts-with test. The colon ends the name, so
            // "1" would not match "1 First:start".
            if (call.rfind(name + ":", 0) == 0) out.push_back(call);
        }
    }
    return out;
}

// The subscription captures this object's address, so the counter must stay in place for as long
// as the facade may raise the event.
struct FinishedCounter {
    int calls = 0;
    void Subscribe(InitialisationFacade& facade) {
        facade._pOnFinished().Subscribe(Delegate<void()>::Keyed(1, [this] { ++calls; }));
    }
};

// Numbers compare part by part as integers, so 2.9 is below 2.10. A missing or empty part counts
// as zero ("2" equals "2.0"), text after the number is ignored, and a name without a number sorts
// below even "0 Boot".
TEST(InitialisationFacade, NumberPrefixComparison) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"2.9", "2.10", -1},
        {"2", "2.1", -1},
        {"1.5", "1", 1},
        {"1.5", "2", -1},
        {"2", "2.0", 0},
        {"3 Sound", "3 Screens", 0},
        {"Pools", "0 Boot", -1},
        {"Pools", "Sound", 0},
        {"02", "2", 0},
        // Digit runs far past any integer width compare by value.
        {"99999999999999999999999", "100000000000000000000000", -1},
        {"1.99999999999999999999", "1.100000000000000000000", -1},
        {"1..5", "1.0.5", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(InitialisationFacade::CompareNumberPrefix(c.a, c.b), c.expected);
        // Swapping the arguments must flip the sign, or sorting by this comparison would be
        // inconsistent.
        EXPECT_EQ(InitialisationFacade::CompareNumberPrefix(c.b, c.a), -c.expected);
    }
}

// Unnumbered children get no chain entry and start in the facade's first frame, while numbered
// ones wait for the next lower number. Loading is asynchronous, so the first step only completes
// the scene and the jobs run in the later ones.
TEST(InitialisationFacade, NumberedChildrenRunInNumberOrderAndUnnumberedOnesAtOnce) {
    Calls().clear();
    kelmo::test::EngineHarness h(kelmo::test::LifecyclePackage());
    Scenes::LoadScene("Jobs");
    h.Step();  // the load completes at the end of this frame
    auto facade = Facade::_pInstance();
    ASSERT_TRUE(facade);
    EXPECT_EQ(facade->sceneObject().name(), "Start-up");
    EXPECT_TRUE(Calls().empty());  // nothing starts before the facade's start
    FinishedCounter finished;
    finished.Subscribe(*facade);

    h.Step();
    EXPECT_THAT(CallsOf({"Unnumbered"}), ElementsAre("Unnumbered:start"));
    EXPECT_THAT(CallsOf({"1 First", "2.9 Middle", "2.10 Last"}), ElementsAre("1 First:start", "1 First:done"));
    h.Step(2);
    EXPECT_THAT(CallsOf({"1 First", "2.9 Middle", "2.10 Last"}),
                ElementsAre("1 First:start", "1 First:done", "2.9 Middle:start", "2.9 Middle:done",
                            "2.10 Last:start", "2.10 Last:done"));
    EXPECT_THAT(CallsOf({"Unnumbered"}), ElementsAre("Unnumbered:start", "Unnumbered:done"));

    // The chain entries are in the dependency lists: 2.9 waits for 1, 2.10 for 2.9.
    SceneObject& root = facade->sceneObject();
    auto jobAt = [&](std::size_t i) { return root.GetChild(i).FindComponent<InitialisationObject>(); };
    // The children do not lie in number order: child 0 is 2.10, child 3 is 2.9 and child 2 is 1,
    // so position alone would give another sequence.
    EXPECT_THAT(jobAt(0)->_initDepends, ElementsAre(jobAt(3)));
    EXPECT_TRUE(jobAt(1)->_initDepends.empty());
    EXPECT_TRUE(jobAt(2)->_initDepends.empty());
    EXPECT_THAT(jobAt(3)->_initDepends, ElementsAre(jobAt(2)));

    // The proxy waited for its designer dependency (2.10) and finished with its target.
    auto target = Scenes::FindFirstActive<kelmo::test::ProxyTarget>();
    ASSERT_TRUE(target);
    EXPECT_EQ(target->starts, 1);
    EXPECT_EQ(target->state, InitialisationState::FINISHED);
    EXPECT_EQ(finished.calls, 1);
    EXPECT_TRUE(facade->_pHasFinished());
    EXPECT_EQ(root.scene(), &Scenes::survivorScene());
    EXPECT_EQ(h.log().entries().size(), 0u) << h.log().Dump();
}

// The chain links groups of equal numbers. Both 3s wait for 2 but not for each other, and 4 waits
// for both, so it starts only after the slower one's third update. "2 Pools" is added last on
// purpose: a job that wakes late must still be entered in the lists of those already there.
TEST(InitialisationFacade, EqualNumbersNeverWaitForEachOtherAndTheNextNumberWaitsForAllOfThem) {
    Calls().clear();
    kelmo::test::EngineHarness h;
    auto facade = MakeFacade(true);
    auto slow = AddJob("3 Sound", facade, 3);
    auto fast = AddJob("3 Screens", facade, 1);
    auto next = AddJob("4 Game", facade, 1);
    auto first = AddJob("2 Pools", facade, 1);
    EXPECT_TRUE(slow->_initDepends == std::vector<Ref<InitialisationObject>>{Ref<InitialisationObject>(first)});
    EXPECT_TRUE(fast->_initDepends == std::vector<Ref<InitialisationObject>>{Ref<InitialisationObject>(first)});
    EXPECT_THAT(next->_initDepends, testing::UnorderedElementsAre(Ref<InitialisationObject>(slow),
                                                                   Ref<InitialisationObject>(fast)));
    h.Step(6);
    EXPECT_THAT(CallsOf({"2 Pools", "3 Sound", "3 Screens", "4 Game"}),
                ElementsAre("2 Pools:start", "2 Pools:done", "3 Sound:start", "3 Screens:start", "3 Screens:done",
                            "3 Sound:done", "4 Game:start", "4 Game:done"));
    EXPECT_TRUE(facade->_pHasFinished());
}

// With the option off, the numbers create no dependencies, so "3 Loose" starts beside "1 Earlier".
// Only the explicit entry holds "2 Later" back until the third update of "1 Earlier".
TEST(InitialisationFacade, DesignerDependenciesAreHonouredWithoutTheOrderingOption) {
    Calls().clear();
    kelmo::test::EngineHarness h;
    auto facade = MakeFacade(false);
    auto later = AddJob("2 Later", facade);
    auto earlier = AddJob("1 Earlier", facade, 3);
    later->AddInitialisationDependency(earlier);  // before the facade's start re-queues its children
    auto loose = AddJob("3 Loose", facade);
    h.Step(5);
    EXPECT_THAT(CallsOf({"1 Earlier", "2 Later", "3 Loose"}),
                ElementsAre("1 Earlier:start", "3 Loose:start", "3 Loose:done", "1 Earlier:done", "2 Later:start",
                            "2 Later:done"));
    EXPECT_TRUE(loose->_initDepends.empty());
}

TEST(InitialisationFacade, ChainEntriesReachTheJobManagerOnlyWhenTheObjectIsQueued) {
    Calls().clear();
    kelmo::test::EngineHarness h;
    MakeFacade(true);
    // Outside the facade's children, 2.10 is queued once, before 2.9 exists.
    auto outside = AddJob("2.10 Outside", Ref<InitialisationFacade>(), 1);
    auto middle = AddJob("2.9 Middle", Ref<InitialisationFacade>(), 2);
    EXPECT_THAT(outside->_initDepends, ElementsAre(Ref<InitialisationObject>(middle)));
    h.Step();
    EXPECT_THAT(CallsOf({"2.10 Outside", "2.9 Middle"}),
                ElementsAre("2.10 Outside:start", "2.10 Outside:done", "2.9 Middle:start"));
}

// A clock reading of exactly zero must not hold the jobs back. The hook forces that reading in the
// input phase of the first frame.
TEST(InitialisationFacade, JobsStartEvenWhenRealTimeReadsZeroAtTheFacadesStart) {
    Calls().clear();
    kelmo::test::EngineHarness h;
    auto facade = MakeFacade(false);
    AddJob("Job", facade, 0);
    h.engine().AddPhaseHook(FramePhase::Input, [] {
        if (Time::frameCount() == 1) Time::State().realTime = 0.0;
    });
    h.Step();
    EXPECT_THAT(CallsOf({"Job"}), ElementsAre("Job:start", "Job:done"));
    EXPECT_TRUE(facade->_pHasFinished());
}

// Raising the event empties its subscriber list, including anything subscribed during the call. A
// later batch therefore reaches only those who subscribe after that.
TEST(InitialisationFacade, TheFinishedEventComesOncePerBatchAndAgainForJobsAddedLater) {
    Calls().clear();
    kelmo::test::EngineHarness h;
    auto facade = MakeFacade(false);
    AddJob("First", facade, 0);
    FinishedCounter counter;
    counter.Subscribe(*facade);
    int resubscribedCalls = 0;
    // A subscription made from inside the call is dropped with the rest.
    facade->_pOnFinished().Subscribe(Delegate<void()>::Keyed(2, [&] {
        facade->_pOnFinished().Subscribe(Delegate<void()>::Keyed(3, [&] { ++resubscribedCalls; }));
    }));
    EXPECT_FALSE(facade->_pHasFinished());
    h.Step(3);
    EXPECT_EQ(counter.calls, 1);
    EXPECT_TRUE(facade->_pHasFinished());
    EXPECT_TRUE(facade->_pOnFinished().empty());

    // A job that comes after everything finished (anywhere) makes the event come again, but
    // only for the subscribers present then.
    AddJob("Late", Ref<InitialisationFacade>(), 2);
    EXPECT_FALSE(facade->_pHasFinished());
    h.Step();
    // "Late" needs two updates and has had one, so this subscription still comes in time. The
    // first counter was dropped with the first event and stays at 1.
    FinishedCounter second;
    second.Subscribe(*facade);
    h.Step(3);
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(resubscribedCalls, 0);
    EXPECT_THAT(CallsOf({"Late"}), ElementsAre("Late:start", "Late:done"));
}

// The event marks the end of a batch, not an idle state, so code that only subscribes would wait
// forever here; it has to look at the flag as well.
TEST(InitialisationFacade, WithNoStartUpJobTheFlagIsTrueAndTheEventNeverComes) {
    kelmo::test::EngineHarness h;
    auto facade = MakeFacade(true);
    FinishedCounter counter;
    counter.Subscribe(*facade);
    EXPECT_TRUE(facade->_pHasFinished());
    h.Step(5);
    EXPECT_TRUE(facade->_pHasFinished());
    EXPECT_EQ(counter.calls, 0);
}

// A job does not need a facade in the scene: waking creates one named after its type. The job is
// queued immediately but starts only with the next frame, and it is not made a child of the new
// facade.
TEST(InitialisationFacade, TheFirstStartUpObjectToWakeCreatesTheFacade) {
    Calls().clear();
    kelmo::test::EngineHarness h;
    EXPECT_FALSE(Facade::_pExists());
    auto job = AddJob("Lonely", Ref<InitialisationFacade>(), 0);
    ASSERT_TRUE(Facade::_pExists());
    auto facade = Facade::_pInstance();
    EXPECT_EQ(facade->sceneObject().name(), "InitialisationFacade");
    EXPECT_EQ(facade->sceneObject().childCount(), 0u);
    ASSERT_NE(facade->_pJobManager(), nullptr);
    EXPECT_EQ(facade->_pJobManager()->GetJobState(job.Get()), JobManager::EJobState::WAITING_TO_START);
    EXPECT_TRUE(Calls().empty());
    h.Step();
    EXPECT_THAT(CallsOf({"Lonely"}), ElementsAre("Lonely:start", "Lonely:done"));
    EXPECT_EQ(facade->_pName(), "InitialisationFacade");
}

// Two ways for a blocking job to vanish: one that has woken and one that never did. Both need 100
// updates, far more than the frames run here, so only their destruction can release the
// dependants.
TEST(InitialisationFacade, DestroyingAnObjectOthersWaitForLetsThemProceedOnTheNextFrame) {
    Calls().clear();
    kelmo::test::EngineHarness h;
    auto facade = MakeFacade(false);
    auto blocker = AddJob("Blocker", facade, 100);
    AddJob("Waiting", facade, 0)->AddInitialisationDependency(blocker);
    // A child that never wakes is queued at the facade's start and never dequeues itself.
    auto sleeping = SceneObject::Create("Sleeping", Ref<Transform>(facade->transform()));
    sleeping->SetActive(false);
    auto sleeper = sleeping->AddComponent<StepJob>([](StepJob& j) { j._updatesToFinish = 100; });
    AddJob("After sleeper", facade, 0)->AddInitialisationDependency(sleeper);
    h.Step(2);
    EXPECT_THAT(CallsOf({"Waiting", "After sleeper"}), ElementsAre());

    // This blocker is still alive while the next frame's jobs run, so "Waiting" is released one
    // frame later than "After sleeper", whose blocker is destroyed before that frame begins.
    Destroy(Ref<Object>(Ref<SceneObject>(&blocker->sceneObject())));  // at the end of the next frame
    DestroyNow(Ref<Object>(sleeping));
    h.Step();
    EXPECT_THAT(CallsOf({"Waiting", "After sleeper"}), ElementsAre("After sleeper:start", "After sleeper:done"));
    h.Step();
    EXPECT_THAT(CallsOf({"Waiting"}), ElementsAre("Waiting:start", "Waiting:done"));
    EXPECT_TRUE(facade->_pHasFinished());
}

// The late dependency is kept in the list although it can no longer delay anything. Adding it
// twice leaves one entry.
TEST(InitialisationFacade, AddingADependencyToAFinishedObjectWarnsAndStillAppends) {
    kelmo::test::EngineHarness h;
    auto facade = MakeFacade(false);
    auto done = AddJob("Done", facade, 0);
    auto other = AddJob("Other", facade, 0);
    h.Step();
    ASSERT_EQ(done->_pInitialisationState(), InitialisationState::FINISHED);
    done->AddInitialisationDependency(other);
    done->AddInitialisationDependency(other);
    EXPECT_TRUE(h.log().Contains(LogType::Warning,
                                 "[InitialisationObject] Adding dependency: New dependency will have no effect "
                                 "because initialisaion has already finished"));
    EXPECT_EQ(done->_initDepends.size(), 1u);
}

}  // namespace
