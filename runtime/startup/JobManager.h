#pragma once
// JobManager: runs a set of jobs with dependencies between them. It starts each enabled job
// once its dependencies have finished (and its owner, if any, allows starts), updates it while
// it runs, finishes it once it reports itself finished and its dependencies are done, and
// raises `_pOnAllJobsFinished` at the end of every pass that sees the count of unfinished jobs
// fall from above zero to zero. It does nothing on its own: the owner calls `Update` once per
// frame. It logs nothing; null arguments and unregistered jobs are ignored.
//
// Jobs are not owned. A job that is an engine object is held through a `Ref`: once that object
// is destroyed the manager drops the job as if it had been unregistered (so a destroyed job
// never holds back the jobs that wait for it, and is never called again). A job that is not an
// engine object must be unregistered before it goes away.
//
// Callbacks (jobs' Start/Update and the events) may register, enable, unregister jobs and add
// dependencies while a pass runs: the pass walks the job list by position and re-reads its
// length at every step, so a job appended during the pass is visited by it, and removing an
// earlier entry may pass over one job until the next pass.

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"

class JobManager {
public:
    enum class EJobState {
        NULL_ = 0,              // registered but not enabled; never started
        WAITING_TO_START = 1,   // enabled; waits for its dependencies and the owner
        RUNNING = 2,            // started; updated on every pass
        WAITING_TO_FINISH = 3,  // reported finished while a dependency was unfinished
        FINISHED = 4,           // done; skipped by every later pass
    };

    class IJob {
    public:
        virtual ~IJob() = default;
        virtual std::string _pName() const = 0;
        /// Begins the job; true when it has started, false to be tried again next pass.
        virtual bool Start() = 0;
        /// One step of a running job.
        virtual void Update() = 0;
        virtual bool _pIsFinished() const = 0;
    };

    class IOwner {
    public:
        virtual ~IOwner() = default;
        virtual std::string _pName() const = 0;
        /// Whether jobs may start now; running jobs are updated and finished regardless.
        virtual bool _pCanStartJobs() const = 0;
    };

    /// The manager's record of one registered job.
    class JobData {
    public:
        EJobState _state = EJobState::NULL_;
        /// The records of the jobs this job waits for, in the order added, without repeats.
        std::vector<JobData*> _dependencies;
        /// Some dependency is not FINISHED; false for an empty list.
        bool _pHasUnfinishedDependencies() const;

    private:
        friend class JobManager;
        platform::Ref<platform::Object> _object;  // set when the job is an engine object
    };

    static constexpr const char* LOG_TAG = "[JobManager] ";

    /// `owner` may be null; it is not owned and must outlive the manager.
    explicit JobManager(IOwner* owner);
    JobManager(const JobManager&) = delete;
    JobManager& operator=(const JobManager&) = delete;

    /// Appends the job (state NULL) unless it is registered already, then enables it when asked.
    /// Registering twice keeps the record and its dependencies.
    void RegisterJob(IJob* job, bool enable);
    /// NULL → WAITING_TO_START, counting one more unfinished job; other states are left alone.
    void EnableJob(IJob* job);
    /// Forgets the job and removes it from every dependency list; the count follows next pass.
    void UnregisterJob(IJob* job);
    /// Makes `job` wait for `dep`; an unregistered `dep` is registered without being enabled.
    void AddDependency(IJob* job, IJob* dep);
    void RemoveDependency(IJob* job, IJob* dep);

    /// One pass over the jobs in registration order.
    void Update();

    bool _pHasAllJobsFinished() const { return _numUnfinishedJobs == 0; }
    /// The job's current state, or empty when it is not registered.
    std::optional<EJobState> GetJobState(IJob* job) const;

    platform::Event<IJob*>& _pOnJobStarting() { return _onJobStarting; }
    platform::Event<IJob*>& _pOnJobStarted() { return _onJobStarted; }
    platform::Event<IJob*>& _pOnJobFinished() { return _onJobFinished; }
    platform::Event<>& _pOnAllJobsFinished() { return _onAllJobsFinished; }

    /// The owner's name, or "[no owner]".
    std::string _pOwnerName() const;
    /// "[JobManager:" + owner name + "] ".
    std::string _pLogTag() const;

private:
    /// The live record of `job`; a record whose engine object died is dropped first.
    JobData* Find(IJob* job);
    /// Removes the job and its record, and the record from every dependency list.
    void Drop(IJob* job);
    static bool IsGone(const JobData& data) { return data._object.IsSet() && !data._object; }
    void Advance(IJob* job);
    void FinishCheck(IJob* job, JobData& data);

    IOwner* _owner = nullptr;
    std::vector<IJob*> _jobs;
    std::unordered_map<IJob*, std::unique_ptr<JobData>> _jobDataDict;
    platform::Event<IJob*> _onJobStarting, _onJobStarted, _onJobFinished;
    platform::Event<> _onAllJobsFinished;
    int _numUnfinishedJobs = 0;
};
