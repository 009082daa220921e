/*
 * Passes this component to the scenes' survivor marking at wake.
 */
#include "runtime/startup/SurviveSceneLoads.h"

#include "platform/scene/Scene.h"

KELMO_REGISTER_TYPE(SurviveSceneLoads)

void SurviveSceneLoads::OnWake() { platform::Scenes::MarkSurvivor(platform::Ref<platform::Object>(this)); }
