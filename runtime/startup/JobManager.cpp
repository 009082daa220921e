#include "runtime/startup/JobManager.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/Log.h"

bool JobManager::JobData::_pHasUnfinishedDependencies() const {
    // A destroyed job counts as finished for those that wait for it, even before a pass drops it.
    return std::any_of(_dependencies.begin(), _dependencies.end(), [](const JobData* dep) {
        return dep->_state != EJobState::FINISHED && !IsGone(*dep);
    });
}

JobManager::JobManager(IOwner* owner) : _owner(owner) {}

JobManager::JobData* JobManager::Find(IJob* job) {
    if (!job)
        return nullptr;
    auto it = _jobDataDict.find(job);
    if (it == _jobDataDict.end())
        return nullptr;
    if (IsGone(*it->second)) {
        Drop(job);
        return nullptr;
    }
    return it->second.get();
}

void JobManager::Drop(IJob* job) {
    auto it = _jobDataDict.find(job);
    if (it == _jobDataDict.end())
        return;
    JobData* data = it->second.get();
    for (auto& [other, otherData] : _jobDataDict) {
        std::erase(otherData->_dependencies, data);
    }
    std::erase(_jobs, job);
    _jobDataDict.erase(it);
}

void JobManager::RegisterJob(IJob* job, bool enable) {
    if (!job)
        return;
    if (!Find(job)) {
        auto data = std::make_shared<JobData>();
        data->_object = platform::Ref<platform::Object>(dynamic_cast<platform::Object*>(job));
        _jobs.push_back(job);
        _jobDataDict.emplace(job, std::move(data));
    }
    if (enable)
        EnableJob(job);
}

void JobManager::EnableJob(IJob* job) {
    JobData* data = Find(job);
    if (!data || data->_state != EJobState::NULL_)
        return;
    data->_state = EJobState::WAITING_TO_START;
    ++_numUnfinishedJobs;
}

void JobManager::UnregisterJob(IJob* job) {
    if (job)
        Drop(job);
}

void JobManager::AddDependency(IJob* job, IJob* dep) {
    if (!job || !dep || !Find(job))
        return;
    if (!Find(dep))
        RegisterJob(dep, false);
    JobData* jobData = Find(job);
    JobData* depData = Find(dep);
    if (!jobData || !depData)
        return;
    auto& deps = jobData->_dependencies;
    if (std::find(deps.begin(), deps.end(), depData) == deps.end()) {
        deps.push_back(depData);
        _dependencyAdded = true;
    }
}

void JobManager::RemoveDependency(IJob* job, IJob* dep) {
    if (!job || !dep)
        return;
    JobData* jobData = Find(job);
    JobData* depData = Find(dep);
    if (!jobData || !depData)
        return;
    std::erase(jobData->_dependencies, depData);
}

std::optional<JobManager::EJobState> JobManager::GetJobState(IJob* job) const {
    auto it = _jobDataDict.find(job);
    if (it == _jobDataDict.end() || IsGone(*it->second))
        return std::nullopt;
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
            if (i < _jobs.size() && _jobs[i] == job)
                ++i;
            continue;
        }
        if (data->_state != EJobState::FINISHED) {
            // The record looked up before the advance is the one counted, even if the advance
            // unregistered the job.
            const std::shared_ptr<JobData> record = _jobDataDict.at(job);
            Advance(job);
            if (record->_state != EJobState::FINISHED)
                ++newCount;
        }
        ++i;
    }
    _numUnfinishedJobs = newCount;
    // Only a new dependency can close a cycle, so the graph is searched only after one.
    if (_dependencyAdded) {
        _dependencyAdded = false;
        ReportCycles();
    }
    if (oldCount != 0 && newCount == 0)
        _onAllJobsFinished.Raise();
}

void JobManager::ReportCycles() {
    auto waits = [](const JobData* data) { return data->_state != EJobState::FINISHED && !IsGone(*data); };
    std::unordered_map<const JobData*, IJob*> jobOf;
    for (IJob* job : _jobs) {
        auto it = _jobDataDict.find(job);
        if (it != _jobDataDict.end())
            jobOf.emplace(it->second.get(), job);
    }
    // Depth-first over the dependency edges between unfinished jobs; an edge back to a job on
    // the current path closes a cycle.
    enum class Mark { New, OnPath, Done };
    std::unordered_map<const JobData*, Mark> marks;
    struct Step {
        JobData* data;
        std::size_t next;
    };
    std::vector<Step> path;
    std::vector<std::string> cycles;
    for (IJob* start : _jobs) {
        auto found = _jobDataDict.find(start);
        if (found == _jobDataDict.end() || !waits(found->second.get()) ||
            marks[found->second.get()] != Mark::New) {
            continue;
        }
        marks[found->second.get()] = Mark::OnPath;
        path.push_back(Step{found->second.get(), 0});
        while (!path.empty()) {
            Step& top = path.back();
            if (top.next == top.data->_dependencies.size()) {
                marks[top.data] = Mark::Done;
                path.pop_back();
                continue;
            }
            JobData* dep = top.data->_dependencies[top.next++];
            if (!waits(dep) || !jobOf.contains(dep))
                continue;
            Mark& mark = marks[dep];
            if (mark == Mark::New) {
                mark = Mark::OnPath;
                path.push_back(Step{dep, 0});
            } else if (mark == Mark::OnPath) {
                auto first =
                    std::find_if(path.begin(), path.end(), [dep](const Step& s) { return s.data == dep; });
                const bool reported =
                    std::all_of(first, path.end(), [](const Step& s) { return s.data->_cycleReported; });
                if (reported)
                    continue;
                std::string names;
                for (auto it = first; it != path.end(); ++it) {
                    it->data->_cycleReported = true;
                    names += jobOf[it->data]->_pName() + " -> ";
                }
                cycles.push_back(names + jobOf[dep]->_pName());
            }
        }
    }
    // Logged after the walk: a log listener may change the jobs.
    for (const std::string& cycle : cycles) {
        platform::Log::Error(_pLogTag() +
                             "Jobs wait for each other in a cycle and will never finish: " + cycle);
    }
}

// Every call out (to the job or an event) may unregister or destroy the job, so its record is
// looked up again after each one.
void JobManager::Advance(IJob* job) {
    JobData* data = Find(job);
    if (!data)
        return;
    const bool mayStart = !_owner || _owner->_pCanStartJobs();
    if (mayStart && data->_state == EJobState::WAITING_TO_START && !data->_pHasUnfinishedDependencies()) {
        _onJobStarting.Raise(job);
        if (!Find(job))
            return;
        const bool started = job->Start();
        data = Find(job);
        if (!data)
            return;
        if (started) {
            data->_state = EJobState::RUNNING;
            _onJobStarted.Raise(job);
            data = Find(job);
            if (!data)
                return;
        }
    }
    if (data->_state == EJobState::RUNNING) {
        job->Update();
        data = Find(job);
        if (!data)
            return;
        if (job->_pIsFinished())
            FinishCheck(job, *data);
    } else if (data->_state == EJobState::WAITING_TO_FINISH) {
        FinishCheck(job, *data);
    }
}

void JobManager::FinishCheck(IJob* job, JobData& data) {
    if (data._pHasUnfinishedDependencies()) {
        data._state = EJobState::WAITING_TO_FINISH;
        return;
    }
    data._state = EJobState::FINISHED;
    _onJobFinished.Raise(job);
}

std::string JobManager::_pOwnerName() const {
    return _owner ? _owner->_pName() : "[no owner]";
}

std::string JobManager::_pLogTag() const {
    return "[JobManager:" + _pOwnerName() + "] ";
}
