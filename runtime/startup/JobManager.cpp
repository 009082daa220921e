/*
 * Moves registered jobs through their states, one pass per Update. `_jobs` gives the visiting
 * order and `_jobDataDict` owns the records, whose dependency lists hold plain pointers to other
 * records; RegisterJob and Drop change both containers together. Update hands each unfinished job
 * to Advance, which starts and updates it, and FinishCheck closes it. Registration order affects
 * timing: if A waits for B and B was registered first, both can finish in one pass, otherwise A
 * starts a pass later.
 */
#include "runtime/startup/JobManager.h"

#include <algorithm>

bool JobManager::JobData::_pHasUnfinishedDependencies() const {
    // A destroyed job counts as finished for those that wait for it, even before a pass drops it.
    return std::any_of(_dependencies.begin(), _dependencies.end(), [](const JobData* dep) {
        return dep->_state != EJobState::FINISHED && !IsGone(*dep);
    });
}

JobManager::JobManager(IOwner* owner) : _owner(owner) {}

// A lookup can erase: a dead job's record goes at once, so record pointers and list positions
// taken before a call may be stale.
JobManager::JobData* JobManager::Find(IJob* job) {
    if (!job) return nullptr;
    auto it = _jobDataDict.find(job);
    if (it == _jobDataDict.end()) return nullptr;
    if (IsGone(*it->second)) {
        Drop(job);
        return nullptr;
    }
    return it->second.get();
}

void JobManager::Drop(IJob* job) {
    auto it = _jobDataDict.find(job);
    if (it == _jobDataDict.end()) return;
    JobData* data = it->second.get();
    // Dependency lists hold raw record pointers, so this one is taken out of them before the erase
    // below frees it.
    for (auto& [other, otherData] : _jobDataDict) {
        std::erase(otherData->_dependencies, data);
    }
    std::erase(_jobs, job);
    _jobDataDict.erase(it);
}

void JobManager::RegisterJob(IJob* job, bool enable) {
    if (!job) return;
    if (!Find(job)) {
        auto data = std::make_unique<JobData>();
        // The cast gives null for a job that is not an engine object; its Ref stays unset, so
        // IsGone is false for it.
        data->_object = platform::Ref<platform::Object>(dynamic_cast<platform::Object*>(job));
        _jobs.push_back(job);
        _jobDataDict.emplace(job, std::move(data));
    }
    if (enable) EnableJob(job);
}

void JobManager::EnableJob(IJob* job) {
    JobData* data = Find(job);
    if (!data || data->_state != EJobState::NULL_) return;
    data->_state = EJobState::WAITING_TO_START;
    ++_numUnfinishedJobs;
}

void JobManager::UnregisterJob(IJob* job) {
    if (job) Drop(job);
}

void JobManager::AddDependency(IJob* job, IJob* dep) {
    if (!job || !dep || !Find(job)) return;
    // A dependency registered here stays NULL_ and holds `job` back until it is enabled and
    // finishes, or is dropped.
    if (!Find(dep)) RegisterJob(dep, false);
    JobData* jobData = Find(job);
    JobData* depData = Find(dep);
    if (!jobData || !depData) return;
    auto& deps = jobData->_dependencies;
    if (std::find(deps.begin(), deps.end(), depData) == deps.end()) deps.push_back(depData);
}

void JobManager::RemoveDependency(IJob* job, IJob* dep) {
    if (!job || !dep) return;
    JobData* jobData = Find(job);
    JobData* depData = Find(dep);
    if (!jobData || !depData) return;
    std::erase(jobData->_dependencies, depData);
}

std::optional<JobManager::EJobState> JobManager::GetJobState(IJob* job) const {
    auto it = _jobDataDict.find(job);
    if (it == _jobDataDict.end() || IsGone(*it->second)) return std::nullopt;
    return it->second->_state;
}

void JobManager::Update() {
    const int oldCount = _numUnfinishedJobs;
    int newCount = 0;
    std::size_t i = 0;
    while (i < _jobs.size()) {
        IJob* job = _jobs[i];
        JobData* data = Find(job);
        if (!data) {
            // A dropped job's place is taken by the next one, which is visited now.
            if (i < _jobs.size() && _jobs[i] == job) ++i;
            continue;
        }
        if (data->_state != EJobState::FINISHED) {
            Advance(job);
            const JobData* after = Find(job);
            // NULL_ jobs count here too, so one that is never enabled keeps the all-finished event
            // from being raised.
            if (after && after->_state != EJobState::FINISHED) ++newCount;
        }
        ++i;
    }
    _numUnfinishedJobs = newCount;
    // The new count is stored first, so a job enabled by a handler counts towards the next pass.
    if (oldCount != 0 && newCount == 0) _onAllJobsFinished.Raise();
}

// Every call out (to the job or an event) may unregister or destroy the job, so its record is
// looked up again after each one.
void JobManager::Advance(IJob* job) {
    JobData* data = Find(job);
    if (!data) return;
    const bool mayStart = !_owner || _owner->_pCanStartJobs();
    if (mayStart && data->_state == EJobState::WAITING_TO_START && !data->_pHasUnfinishedDependencies()) {
        _onJobStarting.Raise(job);
        if (!Find(job)) return;
        const bool started = job->Start();
        data = Find(job);
        if (!data) return;
        if (started) {
            data->_state = EJobState::RUNNING;
            _onJobStarted.Raise(job);
            data = Find(job);
            if (!data) return;
        }
    }
    // A job started above is updated in the same pass, so one that completes inside Start can
    // reach FINISHED at once.
    if (data->_state == EJobState::RUNNING) {
        job->Update();
        data = Find(job);
        if (!data) return;
        if (job->_pIsFinished()) FinishCheck(job, *data);
    } else if (data->_state == EJobState::WAITING_TO_FINISH) {
        FinishCheck(job, *data);
    }
}

void JobManager::FinishCheck(IJob* job, JobData& data) {
    // Tested again because dependencies can be added while the job runs.
    if (data._pHasUnfinishedDependencies()) {
        data._state = EJobState::WAITING_TO_FINISH;
        return;
    }
    // Set before the event, whose handlers may free `data`.
    data._state = EJobState::FINISHED;
    _onJobFinished.Raise(job);
}

std::string JobManager::_pOwnerName() const { return _owner ? _owner->_pName() : "[no owner]"; }

std::string JobManager::_pLogTag() const { return "[JobManager:" + _pOwnerName() + "] "; }
