#pragma once
// InitialisationFacade: the one start-up facade (a scene singleton). It owns the JobManager
// (created when the facade initialises), feeds it every queued InitialisationObject with its
// dependencies, pumps it each frame and calls its finished subscribers when every job is done.
//
// - No job starts before the facade's own start step, which also queues the start-up objects
//   on the facade object's direct children (inactive ones included, since they never woke).
// - With `_orderByNumberPrefix` set, queued objects whose names begin with a decimal digit are
//   ordered by their dotted numbers (2.9 before 2.10; unnumbered names first, in queue order)
//   and each group of equal numbers waits for the whole group before it; objects in one group
//   never wait for each other. The chain entries are appended to the objects' dependency
//   lists, which the job manager learns when each object is (re)queued.
// - `_pOnFinished` subscribers are called once, the next time the count of unfinished jobs
//   falls from above zero to zero, and then dropped (subscriptions made during that call are
//   dropped with them). With no start-up job at all it never comes and `_pHasFinished` reads
//   true, so read the flag before subscribing.
// With its debug trace off (always, in this build) the facade logs nothing.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "runtime/startup/InitialisationObject.h"
#include "runtime/startup/JobManager.h"
#include "runtime/startup/VeskaMonoSingleton.h"

class InitialisationFacade : public VeskaMonoSingleton<InitialisationFacade>, public JobManager::IOwner {
    KELMO_OBJECT(InitialisationFacade, VeskaMonoSingleton<InitialisationFacade>, "InitialisationFacade")
public:
    InitialisationFacade() = default;

    static constexpr bool DO_DEBUG = false;

    platform::Event<>& _pOnFinished() { return _onFinished; }
    /// True without a job manager yet, or when it has no unfinished job.
    bool _pHasFinished() const { return !_jobManager || _jobManager->_pHasAllJobsFinished(); }
    /// The job manager, or null before the facade has initialised.
    JobManager* _pJobManager() const { return _jobManager.get(); }

    /// Queues `obj` (once in the list; its dependency list is re-applied on every call) and,
    /// with a job manager, registers and enables it as a job. Absent objects are ignored.
    void addToQueue(const platform::Ref<InitialisationObject>& obj);
    /// Unregisters `obj` (releasing the jobs that waited for it) and drops it from the queue.
    void removeFromQueue(const platform::Ref<InitialisationObject>& obj);

    // As the job manager's owner.
    std::string _pName() const override { return "InitialisationFacade"; }
    /// True once the facade's start step has run.
    bool _pCanStartJobs() const override { return _queueStarted; }

    /// The debug trace; it does nothing while DO_DEBUG is off.
    static void Log(const std::string& message, const platform::Object* context);

    /// The order of two names under the number-prefix option: negative when `a` comes first,
    /// positive when `b` does, 0 when they are equal. Unnumbered names come first and are equal
    /// to each other; numbered ones compare their dotted numbers segment by segment (a missing
    /// segment reads 0; any character but "." after a segment ends the comparison).
    static int CompareNumberPrefix(std::string_view a, std::string_view b);

    static void Reflect(platform::TypeBuilder<InitialisationFacade>& t) {
        t.Field("_orderByNumberPrefix", &InitialisationFacade::_orderByNumberPrefix, platform::kSerialized);
    }

    /// Chain queued objects by the number at the start of their names.
    bool _orderByNumberPrefix = false;

protected:
    void OnInitialise() override;
    void OnStart() override;
    void OnFrame() override;

private:
    void OrderByNumberPrefix();
    void OnAllJobsFinished();

    float _queueStartTime = 0.0f;
    bool _queueStarted = false;
    std::unique_ptr<JobManager> _jobManager;
    std::vector<platform::Ref<InitialisationObject>> _objects;
    platform::Event<> _onFinished;
};
