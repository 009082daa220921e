/*
 * Registers the job's type, marks its object on waking to outlive scene loads, and finishes on
 * start.
 */
#include "runtime/startup/WebGLBootParams.h"

#include "platform/scene/Scene.h"

KELMO_REGISTER_TYPE(WebGLBootParams)

void WebGLBootParams::OnWake() {
    InitialisationObject::OnWake();
    platform::Scenes::MarkSurvivor(platform::Ref<platform::Object>(this));
}

void WebGLBootParams::startInitialising() { _currentState = InitialisationState::FINISHED; }
