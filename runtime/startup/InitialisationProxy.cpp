/*
 * Lets the job manager run a component through ITarget as though it were a start-up job. OnWake
 * casts `_targetScript` once and keeps the result in `_target`, which the later steps use. The
 * target's answers are copied into `_currentState`, from which the base class tells the manager
 * whether the job has started or finished.
 */
#include "runtime/startup/InitialisationProxy.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"

KELMO_REGISTER_TYPE(InitialisationProxy)

bool InitialisationProxy::IsProxied(const platform::Ref<platform::Component>& component) {
    if (!component) return false;
    for (const auto& proxy : component->sceneObject().FindComponents<InitialisationProxy>()) {
        if (proxy->_targetScript == component) return true;
    }
    return false;
}

void InitialisationProxy::OnWake() {
    if (_targetScript) {
        _target = platform::RefCast<ITarget>(_targetScript);
        if (!_target) {
            platform::Log::Error(std::string(LOG_TAG) + "Target script '" + _targetScript->ToString() +
                                 "' does not implement ITarget interface");
            _targetRejected = true;
            return;
        }
        _target->_pInitialisationState(InitialisationState::WAITING_TO_START);
    }
    InitialisationObject::OnWake();
}

void InitialisationProxy::OnDestroy() {
    if (_target) _target->_pInitialisationState(InitialisationState::FINISHED);
    InitialisationObject::OnDestroy();
}

void InitialisationProxy::startInitialising() {
    if (!_target) return;
    _target->OnStartInitialising();
    // A target still at WAITING_TO_START here makes Start report false, so OnStartInitialising is
    // called on it again next pass.
    _currentState = _target->_pInitialisationState();
}

InitialisationState InitialisationProxy::updateInitialisation() {
    if (!_target) return _currentState;
    _currentState = _target->OnUpdateInitialising();
    return _currentState;
}
