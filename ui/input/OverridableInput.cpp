/*
 * Routes touch reads through replaceable callbacks and falls back to the base input source for
 * whichever callback is empty. The module creates the component on waking, and other code reaches
 * it through the shared instance to set the callbacks.
 */
#include "ui/input/OverridableInput.h"

#include "platform/scene/SceneObject.h"

KELMO_REGISTER_TYPE(VeskaEngine::OverridableInput)
KELMO_REGISTER_TYPE(VeskaEngine::OverridableInputModule)

namespace VeskaEngine {

platform::Ref<OverridableInput> OverridableInput::_instance;

void OverridableInput::OnWake() {
    InputSource::OnWake();
    if (!_instance)
        _instance = this;
}

void OverridableInput::OnDestroy() {
    // Destroying a later instance must not unregister the first one.
    if (_instance == platform::Ref<OverridableInput>(this))
        _instance = nullptr;
    InputSource::OnDestroy();
}

int OverridableInput::touchCount() const {
    // A copy: the callback may replace or remove the overrides while it runs.
    const TouchCountOverride f = _touchCountOverride;
    return f ? f() : InputSource::touchCount();
}

platform::TouchRecord OverridableInput::GetTouch(int index) const {
    // Copied as in touchCount: a callback that clears its own override would otherwise destroy the
    // function while it runs.
    const TouchOverride f = _touchOverride;
    return f ? f(index) : InputSource::GetTouch(index);
}

void OverridableInputModule::OnWake() {
    UiInputModule::OnWake();
    SetInputOverride(sceneObject().AddComponent<OverridableInput>());
}

}  // namespace VeskaEngine
