#pragma once
// InitialisationObject: the base of start-up jobs. Every one enqueues itself with the one
// InitialisationFacade when it wakes, wherever it lies (creating the facade when none exists),
// and dequeues itself when destroyed; the facade's job manager starts it once its dependencies
// have finished and the facade has started.
//
// What a subclass must do:
// - `startInitialising()` moves `_currentState` away from WAITING_TO_START before it returns:
//   to INITIALISING while work goes on, or to FINISHED when done at once. A job left at
//   WAITING_TO_START is started again every frame and holds back the facade's finished event
//   (the base class itself never leaves WAITING_TO_START).
// - A job that finishes later sets `_currentState` to FINISHED when its work ends, or overrides
//   `updateInitialisation()` to return its state (called every frame while it runs).
// - Overrides of OnWake and OnDestroy call the base first; they queue and dequeue the job.
// A start-up object that never wakes is queued only when it is a direct child of the facade.

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/reflect/Reflection.h"
#include "platform/scene/Component.h"
#include "runtime/startup/InitialisationState.h"
#include "runtime/startup/JobManager.h"

class InitialisationObject : public platform::Component, public JobManager::IJob {
    KELMO_OBJECT(InitialisationObject, platform::Component, "InitialisationObject")
public:
    InitialisationObject() = default;

    InitialisationState _pInitialisationState() const { return _currentState; }

    /// Appends `newDep` to the dependency list unless it is there (warning when this job has
    /// finished already). The facade reads the list when this object is queued, so a dependency
    /// added later reaches the job manager only if the object is queued again.
    void AddInitialisationDependency(const platform::Ref<InitialisationObject>& newDep);

    virtual void startInitialising() {}
    virtual InitialisationState updateInitialisation() { return _currentState; }

    // As a job: named after the scene object; Start runs startInitialising and reports whether
    // the state left WAITING_TO_START; Update stores updateInitialisation's result.
    std::string _pName() const final;
    bool Start() final;
    void Update() final;
    bool _pIsFinished() const final { return _currentState == InitialisationState::FINISHED; }

    static void Reflect(platform::TypeBuilder<InitialisationObject>& t) {
        t.Field("_initDepends", &InitialisationObject::_initDepends, platform::kSerialized);
    }

    /// The jobs this one waits for (designer list; the facade's number ordering appends to it).
    std::vector<platform::Ref<InitialisationObject>> _initDepends;

protected:
    void OnWake() override;
    void OnDestroy() override;

    InitialisationState _currentState = InitialisationState::WAITING_TO_START;

private:
    static constexpr const char* LOG_TAG = "[InitialisationObject] ";
};
