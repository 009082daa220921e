/*
 * Forwards each frame to a delegate tested anew every time, so it may change between frames.
 */
#include "runtime/scheduling/UpdateForwarder.h"

#include "platform/scene/Scene.h"

KELMO_REGISTER_TYPE(UpdateForwarder)

void UpdateForwarder::OnWake() { platform::Scenes::MarkSurvivor(platform::Ref<platform::Object>(this)); }

void UpdateForwarder::OnFrame() {
    if (OnUpdateFunction.IsCallable()) OnUpdateFunction();
}
