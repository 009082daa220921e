/*
 * Ties an object's life to the start-up queue: waking enqueues it and destruction dequeues it,
 * while Start and Update drive its state through startInitialising and updateInitialisation.
 */
#include "runtime/startup/InitialisationObject.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "runtime/startup/InitialisationFacade.h"

KELMO_REGISTER_TYPE(InitialisationObject)

void InitialisationObject::AddInitialisationDependency(const platform::Ref<InitialisationObject>& newDep) {
    if (_currentState == InitialisationState::FINISHED) {
        platform::Log::Warning(std::string(LOG_TAG) +
                               "Adding dependency: New dependency will have no effect because initialisaion has "
                               "already finished");
    }
    // The facade hands this list to the job manager in addToQueue, so an entry added after
    // queueing counts only once the object is queued again.
    if (std::find(_initDepends.begin(), _initDepends.end(), newDep) == _initDepends.end()) {
        _initDepends.push_back(newDep);
    }
}

std::string InitialisationObject::_pName() const { return sceneObject().name(); }

bool InitialisationObject::Start() {
    startInitialising();
    // True only if startInitialising moved the state on from WAITING_TO_START.
    return _currentState != InitialisationState::WAITING_TO_START;
}

void InitialisationObject::Update() { _currentState = updateInitialisation(); }

void InitialisationObject::OnWake() {
    if (auto facade = VeskaMonoSingleton<InitialisationFacade>::_pInstance()) {
        facade->addToQueue(platform::Ref<InitialisationObject>(this));
    }
    _currentState = InitialisationState::WAITING_TO_START;
}

void InitialisationObject::OnDestroy() {
    _currentState = InitialisationState::FINISHED;
    // Existence is tested first, so destruction without a facade skips the removal.
    if (VeskaMonoSingleton<InitialisationFacade>::_pExists()) {
        VeskaMonoSingleton<InitialisationFacade>::_pInstance()->removeFromQueue(
            platform::Ref<InitialisationObject>(this));
    }
}
