/*
 * Checks the manager that runs jobs in passes. Each Update walks the jobs in registration order,
 * starts those that are enabled and whose dependencies have finished, updates the running ones and
 * marks the finished ones. Events report each step, and a last one comes when the count of
 * unfinished jobs falls to zero. An optional owner can forbid new starts. The fakes below let a
 * test decide when a job starts and finishes, so the tests can count passes exactly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/SceneObject.h"
#include "runtime/startup/JobManager.h"
#include "tests/support/EngineHarness.h"

using namespace platform;
using State = JobManager::EJobState;
using testing::ElementsAre;

namespace {

// A job that starts when `startResult` says so and reports itself finished once `finished`.
struct FakeJob : JobManager::IJob {
    explicit FakeJob(std::string n, bool finishAtStart = true) : name(std::move(n)), finishAtStart(finishAtStart) {}
    std::string name;
    bool finishAtStart;
    bool startResult = true;
    bool finished = false;
    int starts = 0, updates = 0;
    std::vector<std::string>* trace = nullptr;

    std::string _pName() const override { return name; }
    bool Start() override {
        ++starts;
        if (trace) trace->push_back(name + ":Start");
        // A refused start must not mark the job finished, since the manager will try it again.
        if (startResult && finishAtStart) finished = true;
        return startResult;
    }
    void Update() override {
        ++updates;
        if (trace) trace->push_back(name + ":Update");
    }
    bool _pIsFinished() const override { return finished; }
};

// Clearing canStart makes the owner refuse new starts, and a test may change it between passes.
struct FakeOwner : JobManager::IOwner {
    bool canStart = true;
    std::string _pName() const override { return "Owner"; }
    bool _pCanStartJobs() const override { return canStart; }
};

// Records the manager's events as "event:job".
struct EventTrace {
    // The handlers capture this object's address, so the trace must stay in place while the
    // manager runs passes.
    explicit EventTrace(JobManager& m) {
        m._pOnJobStarting().Subscribe(Delegate<void(JobManager::IJob*)>::Keyed(
            1, [this](JobManager::IJob* j) { lines.push_back("starting:" + j->_pName()); }));
        m._pOnJobStarted().Subscribe(Delegate<void(JobManager::IJob*)>::Keyed(
            2, [this](JobManager::IJob* j) { lines.push_back("started:" + j->_pName()); }));
        m._pOnJobFinished().Subscribe(Delegate<void(JobManager::IJob*)>::Keyed(
            3, [this](JobManager::IJob* j) { lines.push_back("finished:" + j->_pName()); }));
        m._pOnAllJobsFinished().Subscribe(Delegate<void()>::Keyed(4, [this] { lines.push_back("all"); }));
    }
    std::vector<std::string> lines;
    int AllCount() const { return static_cast<int>(std::count(lines.begin(), lines.end(), "all")); }
};

// The finished flag means that no job is outstanding, which holds for an empty manager; the event
// needs a job to have finished. A null owner is allowed and shows as "[no owner]" in the log tag.
TEST(JobManager, WithNoJobEverEnabledItReportsFinishedAndNeverRaisesTheEvent) {
    JobManager manager(nullptr);
    EventTrace trace(manager);
    EXPECT_TRUE(manager._pHasAllJobsFinished());
    manager.Update();
    manager.Update();
    EXPECT_TRUE(trace.lines.empty());
    EXPECT_EQ(manager._pOwnerName(), "[no owner]");
    EXPECT_EQ(manager._pLogTag(), "[JobManager:[no owner]] ");
}

// One pass takes the job through its start, one update and the finished check. Enabling it on
// registration counts it immediately, so the flag turns false before the first pass.
TEST(JobManager, AJobThatFinishesAtOnceStartsUpdatesAndFinishesInOnePass) {
    FakeOwner owner;
    JobManager manager(&owner);
    EventTrace trace(manager);
    FakeJob job("a");
    manager.RegisterJob(&job, true);
    EXPECT_FALSE(manager._pHasAllJobsFinished());
    manager.Update();
    EXPECT_EQ(job.starts, 1);
    EXPECT_EQ(job.updates, 1);
    EXPECT_THAT(trace.lines, ElementsAre("starting:a", "started:a", "finished:a", "all"));
    EXPECT_EQ(manager.GetJobState(&job), State::FINISHED);
    EXPECT_TRUE(manager._pHasAllJobsFinished());
    manager.Update();
    EXPECT_EQ(job.updates, 1);  // finished jobs are skipped
    EXPECT_EQ(trace.AllCount(), 1);
    EXPECT_EQ(manager._pLogTag(), "[JobManager:Owner] ");
}

// The "starting" event comes before the attempt, so it repeats with each retry, while "started"
// needs a successful start. Without one there is no update, and the job goes on waiting.
TEST(JobManager, AJobWhoseStartKeepsFailingIsTriedEveryPassAndHoldsBackTheEnd) {
    JobManager manager(nullptr);
    EventTrace trace(manager);
    FakeJob job("a");
    job.startResult = false;
    manager.RegisterJob(&job, true);
    manager.Update();
    manager.Update();
    manager.Update();
    EXPECT_EQ(job.starts, 3);
    EXPECT_EQ(job.updates, 0);
    EXPECT_THAT(trace.lines, ElementsAre("starting:a", "starting:a", "starting:a"));
    EXPECT_EQ(manager.GetJobState(&job), State::WAITING_TO_START);
    EXPECT_FALSE(manager._pHasAllJobsFinished());
}

// Naming an unknown job as a dependency creates a record for it in the null state. That record
// counts as unfinished, so a dependency that is not enabled blocks its dependant and the end of
// the batch until it is unregistered.
TEST(JobManager, ADependencyNeverEnabledStaysNullBlocksItsDependantsAndCounts) {
    JobManager manager(nullptr);
    EventTrace trace(manager);
    FakeJob job("a"), dep("dep");
    manager.RegisterJob(&job, true);
    manager.AddDependency(&job, &dep);
    EXPECT_EQ(manager.GetJobState(&dep), State::NULL_);
    manager.Update();
    manager.Update();
    EXPECT_EQ(job.starts, 0);
    EXPECT_EQ(dep.starts, 0);
    EXPECT_FALSE(manager._pHasAllJobsFinished());
    EXPECT_TRUE(trace.lines.empty());

    // Unregistering it releases the dependant; that pass brings the count to zero.
    manager.UnregisterJob(&dep);
    manager.Update();
    EXPECT_THAT(trace.lines, ElementsAre("starting:a", "started:a", "finished:a", "all"));
    EXPECT_FALSE(manager.GetJobState(&dep).has_value());
}

// Registration without enabling does not touch the count; the next pass recounts and includes the
// job. Until then the finished flag still reads true.
TEST(JobManager, AJobRegisteredWithoutEnablingIsCountedFromTheNextPass) {
    JobManager manager(nullptr);
    FakeJob job("a");
    manager.RegisterJob(&job, false);
    EXPECT_TRUE(manager._pHasAllJobsFinished());
    manager.Update();
    EXPECT_FALSE(manager._pHasAllJobsFinished());
    EXPECT_EQ(job.starts, 0);
    manager.EnableJob(&job);
    manager.Update();
    EXPECT_TRUE(manager._pHasAllJobsFinished());
    // Registering again keeps the record and its state.
    manager.RegisterJob(&job, true);
    EXPECT_EQ(manager.GetJobState(&job), State::FINISHED);
}

// A job may start in the pass in which its dependency finishes, provided it is visited later.
// Registered as 1, 2, 3 the chain is done in one pass; as 3, 2, 1 each pass completes one link,
// which takes three.
TEST(JobManager, AChainInDependencyOrderCompletesInOnePassAndReversedItTakesAPassPerLink) {
    struct Case {
        bool registeredInOrder;
        int passesToFinish;
    };
    for (Case c : {Case{true, 1}, Case{false, 3}}) {
        SCOPED_TRACE(c.registeredInOrder ? "in order" : "reversed");
        JobManager manager(nullptr);
        FakeJob first("1"), second("2"), third("3");
        std::vector<FakeJob*> order = {&first, &second, &third};
        if (!c.registeredInOrder) std::reverse(order.begin(), order.end());
        for (FakeJob* j : order) manager.RegisterJob(j, true);
        manager.AddDependency(&second, &first);
        manager.AddDependency(&third, &second);
        manager.AddDependency(&third, &second);  // no repeats
        int passes = 0;
        // The limit of ten passes turns a chain that never finishes into a failed check instead of
        // an endless loop.
        while (!manager._pHasAllJobsFinished() && passes < 10) {
            manager.Update();
            ++passes;
        }
        EXPECT_EQ(passes, c.passesToFinish);
        EXPECT_EQ(third.starts, 1);
    }
}

// The owner's refusal affects only the step from waiting to running. The running job had one
// update in the pass that started it and gets its second while starts are refused, and it can
// still finish.
TEST(JobManager, WhileTheOwnerRefusesNothingStartsButRunningJobsStillFinish) {
    FakeOwner owner;
    JobManager manager(&owner);
    FakeJob running("running", false), waiting("waiting");
    manager.RegisterJob(&running, true);
    manager.Update();
    EXPECT_EQ(manager.GetJobState(&running), State::RUNNING);

    owner.canStart = false;
    manager.RegisterJob(&waiting, true);
    manager.Update();
    EXPECT_EQ(waiting.starts, 0);
    EXPECT_EQ(running.updates, 2);
    running.finished = true;
    manager.Update();
    EXPECT_EQ(manager.GetJobState(&running), State::FINISHED);
    EXPECT_EQ(manager.GetJobState(&waiting), State::WAITING_TO_START);

    owner.canStart = true;
    manager.Update();
    EXPECT_TRUE(manager._pHasAllJobsFinished());
}

// A dependency added to a running job can no longer delay its start, but it does delay its finish.
// Once the job has reported itself finished it gets no more updates; later passes only look at its
// dependencies.
TEST(JobManager, AJobFinishingBeforeALaterDependencyWaitsWithoutBeingAskedAgain) {
    JobManager manager(nullptr);
    FakeJob job("a", false), dep("dep", false);
    manager.RegisterJob(&job, true);
    manager.Update();
    manager.RegisterJob(&dep, true);
    manager.AddDependency(&job, &dep);
    job.finished = true;
    manager.Update();
    EXPECT_EQ(manager.GetJobState(&job), State::WAITING_TO_FINISH);
    const int updatesBefore = job.updates;
    manager.Update();
    EXPECT_EQ(job.updates, updatesBefore);
    dep.finished = true;
    manager.Update();  // dep lies after the job: it finishes in this pass, the job in the next
    EXPECT_EQ(manager.GetJobState(&job), State::WAITING_TO_FINISH);
    manager.Update();
    EXPECT_EQ(manager.GetJobState(&job), State::FINISHED);
    EXPECT_EQ(job.updates, updatesBefore);
}

// The event marks each fall of the count to zero, not just the first. The second job stays running
// for one pass, then finishes and brings the second event.
TEST(JobManager, JobsAddedAfterAllFinishedRaiseTheEventAgain) {
    JobManager manager(nullptr);
    EventTrace trace(manager);
    FakeJob first("1"), later("2", false);
    manager.RegisterJob(&first, true);
    manager.Update();
    EXPECT_EQ(trace.AllCount(), 1);
    manager.RegisterJob(&later, true);
    manager.Update();
    EXPECT_FALSE(manager._pHasAllJobsFinished());
    later.finished = true;
    manager.Update();
    EXPECT_EQ(trace.AllCount(), 2);
    EXPECT_TRUE(manager._pHasAllJobsFinished());
}

// The handler adds a job while the pass is walking the list, so the walk must cope with a list
// that grows and must reach the new entry. The batch then ends with the added job, still in the
// same pass.
TEST(JobManager, AJobRegisteredDuringAPassIsVisitedByThatPass) {
    JobManager manager(nullptr);
    FakeJob first("1"), added("added");
    manager._pOnJobStarted().Subscribe(Delegate<void(JobManager::IJob*)>::Keyed(1, [&](JobManager::IJob* j) {
        if (j == &first) manager.RegisterJob(&added, true);
    }));
    manager.RegisterJob(&first, true);
    manager.Update();
    EXPECT_EQ(added.starts, 1);
    EXPECT_TRUE(manager._pHasAllJobsFinished());
}

// A component that serves as a job without any start-up base.
class ComponentJob : public Component, public JobManager::IJob {
    KELMO_OBJECT(ComponentJob, Component, "Tests.ComponentJob")
public:
    int starts = 0;
    std::string _pName() const override { return name(); }
    bool Start() override { return ++starts > 0; }
    void Update() override {}
    // This job does not finish by itself, so its dependants can proceed only when it is dropped.
    bool _pIsFinished() const override { return false; }
};

// An object that has not woken gets no destroy callback and cannot unregister itself. The manager
// must notice the dead object and drop the record, or the dependant would wait forever.
TEST(JobManager, AJobWhoseObjectIsDestroyedIsDroppedAndReleasesItsDependants) {
    kelmo::test::EngineHarness h;
    JobManager manager(nullptr);
    EventTrace trace(manager);
    auto sleeping = SceneObject::Create("Sleeping");
    sleeping->SetActive(false);  // never wakes, so no destroy callback tells anyone
    auto blocker = sleeping->AddComponent<ComponentJob>();
    FakeJob dependant("dependant");
    manager.RegisterJob(&dependant, true);
    // The blocker is not registered, so this call alone creates its record, and the dependant
    // waits for it.
    manager.AddDependency(&dependant, blocker.Get());
    manager.Update();
    EXPECT_EQ(dependant.starts, 0);

    DestroyNow(Ref<Object>(sleeping));
    manager.Update();
    // One pass both drops the dead blocker and starts the dependant, although the dependant was
    // registered first.
    EXPECT_EQ(dependant.starts, 1);
    EXPECT_TRUE(manager._pHasAllJobsFinished());
    EXPECT_EQ(trace.AllCount(), 1);
}

}  // namespace
